/*
 * Draws a slider from three sprites and turns touches into an integer percent. The bar alone
 * decides the widget's measured size; layoutRenderers places the progress strip and the ball from
 * percent_. A press or drag goes through the Widget handler first, then percentAt, setPercent and
 * tell, so the listener already reads the new percent. percent_ stays within 0..maxPercent_, and
 * maxPercent_ is at least 1.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/touch.h"

namespace eng::ui {

Slider* Slider::create() {
    return createNode<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ball_ = Sprite::create();
    addProtectedChild(bar_, -3);
    addProtectedChild(progress_, -2);
    addProtectedChild(ball_, -1);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    barFile_ = {name, type};
    loadRendererTexture(bar_, barFile_);
    updateContentSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    progressFile_ = {name, type};
    loadRendererTexture(progress_, progressFile_);
    layoutRenderers();
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    ballFile_ = {name, type};
    loadRendererTexture(ball_, ballFile_);
    layoutRenderers();
}

Size Slider::getVirtualRendererSize() const {
    return bar_ ? bar_->getContentSize() : Size::ZERO;
}

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because layoutRenderers divides by it. The setPercent call then brings the old
    // percent into range: 80 becomes 50 when the maximum drops from 100 to 50.
    maxPercent_ = std::max(1, maxPercent);
    setPercent(percent_);
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
    layoutRenderers();
}

void Slider::layoutRenderers() {
    if (!bar_) {
        return;  // not initialised yet
    }
    const Size size = getContentSize();
    fitRenderer(bar_, bar_->getContentSize(), true);
    // At 25 of 100 on a bar 200 wide the fraction is 0.25: the ball sits at x = 50, and a progress
    // texture 100 wide is scaled by 200 * 0.25 / 100 = 0.5.
    const float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    // The progress bar fills the bar from the left up to the ball.
    const Size own = progress_->getContentSize();
    progress_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    progress_->setPosition(0.0f, size.height * 0.5f);
    progress_->setScale(own.width > 0.0f ? size.width * fraction / own.width : 0.0f,
                        own.height > 0.0f ? size.height / own.height : 1.0f);
    ball_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    ball_->setPosition(size.width * fraction, size.height * 0.5f);
}

// Inverse of the placement in layoutRenderers: with width 200 and maximum 100, x = 51 gives 25.5,
// rounded to 26, and x = -10 is clamped to 0.
int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    if (width <= 0.0f) {
        return 0;
    }
    const float x = convertToNodeSpace(worldPoint).x;
    const float percent = x / width * static_cast<float>(maxPercent_);
    return std::clamp(static_cast<int>(std::lround(percent)), 0, maxPercent_);
}

void Slider::tell(EventType type) {
    if (callback_) {
        // The callback may drop the last other reference to the slider; this one keeps it alive
        // until the call returns.
        retain();
        callback_(this, type);
        release();
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    setPercent(percentAt(touch->getLocation()));
    tell(EventType::ON_SLIDEBALL_DOWN);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    const int percent = percentAt(touch->getLocation());
    // Whole percents are compared, so a drag that stays within one percent tells nothing.
    if (percent != percent_) {
        setPercent(percent);
        tell(EventType::ON_PERCENTAGE_CHANGED);
    }
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    // The lift position is not read here; percent_ stays as the press or the last move left it.
    tell(EventType::ON_PERCENTAGE_CHANGED);
    tell(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    tell(EventType::ON_SLIDEBALL_CANCEL);
}

Node* Slider::createCloneInstance() const {
    return Slider::create();
}

void Slider::copyProperties(const Node& source) {
    const auto& other = static_cast<const Slider&>(source);
    loadBarTexture(other.barFile_.file, other.barFile_.type);
    loadProgressBarTexture(other.progressFile_.file, other.progressFile_.type);
    loadSlidBallTextureNormal(other.ballFile_.file, other.ballFile_.type);
    // Set before setPercent, which clamps to it: 150 of 200 would otherwise be cut to 100 in a new
    // slider.
    maxPercent_ = other.maxPercent_;
    Widget::copyProperties(source);
    setPercent(other.percent_);
}

}  // namespace eng::ui
