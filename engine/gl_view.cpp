/*
 * Stores a frame size and a design size and derives the scale between them anew on every query, so
 * a change to either shows in the next result.
 */
#include "engine/gl_view.h"

namespace eng {

GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView();
    view->viewName_ = viewName;
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    // A zero or negative size is ignored and the previous one stays, which keeps the scale from
    // becoming zero.
    if (width > 0.0f && height > 0.0f) {
        frameSize_ = Size(width, height);
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
}

float GLView::getScale() const {
    if (!hasDesign_) {
        return 1.0f;
    }
    return policy_ == ResolutionPolicy::FIXED_HEIGHT ? frameSize_.height / designSize_.height
                                                     : frameSize_.width / designSize_.width;
}

// The axis the policy names keeps its design length and the other is the frame length over the
// scale: a 1280x720 frame with design height 360 under FIXED_HEIGHT has scale 2 and gives 640x360.
Size GLView::getDesignResolutionSize() const {
    if (!hasDesign_) {
        return frameSize_;
    }
    const float scale = getScale();
    return policy_ == ResolutionPolicy::FIXED_HEIGHT
               ? Size(frameSize_.width / scale, designSize_.height)
               : Size(designSize_.width, frameSize_.height / scale);
}

}  // namespace eng
