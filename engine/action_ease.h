#pragma once

#include "engine/action.h"
#include "engine/tween_function.h"

namespace eng {

// Runs a timed action with its progress reshaped by an easing curve (see TweenType). The eased
// action keeps the inner action's duration.
class ActionEase : public ActionInterval {
  public:
    static ActionEase* create(ActionInterval* action, TweenType type,
                              float parameter = kDefaultElasticPeriod);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* getInnerAction() const { return inner_; }
    TweenType getTweenType() const { return type_; }

  protected:
    ActionEase() = default;
    // For the named eases below.
    template <typename T>
    static T* make(ActionInterval* action, TweenType type, float parameter);

  private:
    ActionInterval* inner_ = nullptr;
    TweenType type_ = TweenType::LINEAR;
    float parameter_ = kDefaultElasticPeriod;
};

#define TL_DECLARE_EASE(Name)                        \
    class Name : public ActionEase {                 \
      public:                                        \
        static Name* create(ActionInterval* action); \
    };

TL_DECLARE_EASE(EaseExponentialIn)
TL_DECLARE_EASE(EaseExponentialOut)
TL_DECLARE_EASE(EaseExponentialInOut)
TL_DECLARE_EASE(EaseSineIn)
TL_DECLARE_EASE(EaseSineOut)
TL_DECLARE_EASE(EaseCubicIn)
TL_DECLARE_EASE(EaseCubicOut)
TL_DECLARE_EASE(EaseBackIn)
TL_DECLARE_EASE(EaseBackOut)
TL_DECLARE_EASE(EaseBackInOut)
TL_DECLARE_EASE(EaseBounceOut)
TL_DECLARE_EASE(EaseQuinticOut)
TL_DECLARE_EASE(EaseCircleOut)

#undef TL_DECLARE_EASE

// Elastic ease-out; the period sets how fast it swings (0.3 by default).
class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultElasticPeriod);
};

}  // namespace eng
