/*
 * Holds lists of timed sprite frames and plays them on a sprite. An Animation retains its frames,
 * and an Animate retains the Animation and turns progress into a loop position, then into a frame
 * index. current_ remembers the last index, so the sprite is touched only when the frame changes.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace eng {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (Frame& frame : frames_) {
        frame.spriteFrame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        return;
    }
    frame->retain();
    frames_.push_back(Frame{frame, std::max(0.0f, delayUnits)});
}

float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const Frame& frame : frames_) {
        total += frame.delayUnits;
    }
    return total;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* action = new Animate();
    animation->retain();
    action->animation_ = animation;
    // The length is fixed here, while update reads frames and loops afresh, so set the animation
    // up before creating the action.
    action->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    action->autorelease();
    return action;
}

Animate::~Animate() {
    if (animation_) {
        animation_->release();
    }
    if (original_) {
        original_->release();
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    if (original_) {
        original_->release();
        original_ = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target);
        sprite && animation_->getRestoreOriginalFrame() && sprite->getSpriteFrame()) {
        // Retained separately, so that stop can still put it back after the sprite has been given
        // other frames.
        original_ = sprite->getSpriteFrame();
        original_->retain();
    }
}

void Animate::stop() {
    // Has to come before the base stop, while target_ still names the sprite.
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && original_) {
        sprite->setSpriteFrame(original_);
    }
    ActionInterval::stop();
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    const float total = animation_->getTotalDelayUnits();
    if (!sprite || frames.empty()) {
        return;
    }
    // Position within the current loop, in delay units.
    const unsigned loops = std::max(1u, animation_->getLoops());
    float within = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(loops);
    // With 3 loops, progress 0.5 gives 1.5 and so 0.5 within the second loop. At the very end the
    // fraction would be 0 and show the first frame again, hence the fixed 1.
    within = within >= static_cast<float>(loops) ? 1.0f : within - std::floor(within);
    const float units = within * total;
    int index = static_cast<int>(frames.size()) - 1;
    float start = 0.0f;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The small margin sends a time on a boundary to the next frame: with four one-unit
        // frames, 2 units pick index 2. Frames of no delay are passed over, except a last one
        // reached as the fallback.
        if (units < start + frames[i].delayUnits - 1e-6f) {
            index = static_cast<int>(i);
            break;
        }
        start += frames[i].delayUnits;
    }
    if (index != current_) {
        current_ = index;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].spriteFrame);
    }
}

}  // namespace eng
