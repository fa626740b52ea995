/*
 * Bends the progress of an interval action along a tween curve. The wrapper keeps the clock: its
 * inherited step produces linear progress, and update sends the tweened value straight to the
 * inner action's update, so the inner action is never stepped from here. The named eases differ
 * only in the curve and parameter they pass to make.
 */
#include "engine/action_ease.h"

namespace eng {

template <typename T>
T* ActionEase::make(ActionInterval* action, TweenType type, float parameter) {
    auto* ease = new T();
    ActionEase* base = ease;
    // A null action gives an ease of duration 0 without an inner action, which the other methods
    // allow for.
    if (action) {
        action->retain();
        base->inner_ = action;
        base->initWithDuration(action->getDuration());
    }
    base->type_ = type;
    base->parameter_ = parameter;
    ease->autorelease();
    return ease;
}

ActionEase* ActionEase::create(ActionInterval* action, TweenType type, float parameter) {
    return make<ActionEase>(action, type, parameter);
}

ActionEase::~ActionEase() {
    if (inner_) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void ActionEase::stop() {
    // An inner action without a target was never started or is already stopped, so it is not
    // stopped again.
    if (inner_ && inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float progress) {
    // The target is null once the ease has been stopped, and the inner action then gets no more
    // progress.
    if (inner_ && target_) {
        inner_->update(tween(type_, progress, parameter_));
    }
}

#define TL_DEFINE_EASE(Name, Type)                              \
    Name* Name::create(ActionInterval* action) {                \
        return make<Name>(action, Type, kDefaultElasticPeriod); \
    }

// A new named ease needs a line here and a matching TL_DECLARE_EASE line in the header.
TL_DEFINE_EASE(EaseExponentialIn, TweenType::EXPONENTIAL_IN)
TL_DEFINE_EASE(EaseExponentialOut, TweenType::EXPONENTIAL_OUT)
TL_DEFINE_EASE(EaseExponentialInOut, TweenType::EXPONENTIAL_IN_OUT)
TL_DEFINE_EASE(EaseSineIn, TweenType::SINE_IN)
TL_DEFINE_EASE(EaseSineOut, TweenType::SINE_OUT)
TL_DEFINE_EASE(EaseCubicIn, TweenType::CUBIC_IN)
TL_DEFINE_EASE(EaseCubicOut, TweenType::CUBIC_OUT)
TL_DEFINE_EASE(EaseBackIn, TweenType::BACK_IN)
TL_DEFINE_EASE(EaseBackOut, TweenType::BACK_OUT)
TL_DEFINE_EASE(EaseBackInOut, TweenType::BACK_IN_OUT)
TL_DEFINE_EASE(EaseBounceOut, TweenType::BOUNCE_OUT)
TL_DEFINE_EASE(EaseQuinticOut, TweenType::QUINTIC_OUT)
TL_DEFINE_EASE(EaseCircleOut, TweenType::CIRCLE_OUT)

#undef TL_DEFINE_EASE

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return make<EaseElasticOut>(action, TweenType::ELASTIC_OUT, period);
}

}  // namespace eng
