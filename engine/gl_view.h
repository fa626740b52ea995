#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {

// How the design resolution is fitted to the frame.
enum class ResolutionPolicy {
    // The design height fills the frame; the width follows the frame's aspect ratio.
    FIXED_HEIGHT,
    // The design width fills the frame; the height follows the frame's aspect ratio.
    FIXED_WIDTH,
};

// The view the game is shown in: the frame (the window or screen, in pixels) and the design
// resolution the scenes are laid out in. The window layer sets the frame size; until a design
// resolution is set the design size is the frame size.
class GLView : public Ref {
  public:
    static constexpr float kDefaultFrameWidth = 960.0f;
    static constexpr float kDefaultFrameHeight = 640.0f;

    // A view with the default frame size.
    static GLView* create(const std::string& viewName);

    const std::string& getViewName() const { return viewName_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size with the policy applied: the size of the scene in design units.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // With both policies the whole design area is visible.
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Frame pixels per design unit.
    float getScale() const;

  private:
    GLView() = default;

    std::string viewName_;
    Size frameSize_{kDefaultFrameWidth, kDefaultFrameHeight};
    Size designSize_;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
};

}  // namespace eng
