#pragma once

#include <vector>

#include "engine/action.h"
#include "engine/ref.h"

namespace eng {

class SpriteFrame;

// A frame animation: sprite frames shown one after the other, each for its number of delay
// units times the delay per unit, the whole played `loops` times.
class Animation : public Ref {
  public:
    struct Frame {
        SpriteFrame* spriteFrame;  // retained
        float delayUnits;
    };

    static Animation* create();
    // One unit per frame; null entries (a name the cache did not have) are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    const std::vector<Frame>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay > 0.0f ? delay : 0.0f; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite shows its frame from before the animation when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getTotalDelayUnits() const;
    // One loop's duration.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

  private:
    Animation() = default;

    std::vector<Frame> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite (a target of another kind is left alone).
class Animate : public ActionInterval {
  public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animation* getAnimation() const { return animation_; }
    // The index of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

  private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int current_ = -1;
};

}  // namespace eng
