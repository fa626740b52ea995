/*
 * Builds timed actions that carry a node from the state it has when they start to an end state,
 * and combinators that run other actions together or in a row. The create functions only store
 * settings; startWithTarget records the target's current values, so it has to run before update.
 * For the plain actions update maps progress, 0 at the start and 1 at the end, onto those values.
 * The combinators pass frame time on through step to the actions they retain, and check target_
 * around those calls because a call-back may have stopped them meanwhile.
 */
#include "engine/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace eng {

namespace {

// Last step of the create functions for finite actions. The reference from `new` goes to the
// autorelease pool, so whoever keeps the action must retain it, as Spawn and Repeat do.
template <typename T>
T* made(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Time left from a budget once an interval action has used what it needed to finish.
float usedTime(const FiniteTimeAction* action, float before, float budget) {
    // The part of the step the action consumed. With a duration of 1, 0.9 already elapsed and a
    // budget of 0.25 this gives 0.1, and the caller carries the other 0.15 into the next run.
    return std::min(budget, std::max(0.0f, action->getDuration() - before));
}

float elapsedOf(FiniteTimeAction* action) {
    auto* interval = dynamic_cast<ActionInterval*>(action);
    return interval ? interval->getElapsed() : 0.0f;
}

// The curve starts at the origin, so the cubic's term for the first point is zero and left out. At
// t = 0 the result is (0, 0), at t = 1 endPosition, and at 0.5 the weights are 0.375, 0.375 and
// 0.125.
Vec2 bezierAt(const BezierConfig& c, float t) {
    const float u = 1.0f - t;
    const float a = 3.0f * u * u * t, b = 3.0f * u * t * t, d = t * t * t;
    return c.controlPoint1 * a + c.controlPoint2 * b + c.endPosition * d;
}

// From 350 to 10 the difference is -340, corrected to 20, so the turn crosses zero instead of
// going back almost a full circle. At most one turn is corrected, and exactly 180 keeps its sign.
float shortestDiff(float start, float end) {
    float diff = end - start;
    if (diff > 180.0f) {
        diff -= 360.0f;
    }
    if (diff < -180.0f) {
        diff += 360.0f;
    }
    return diff;
}

}  // namespace

// ---- Spawn ------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Null entries are dropped; the others stay retained until the destructor. An empty list gives a
// spawn of duration 0 that is done at once.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            action->retain();
            spawn->actions_.push_back(action);
            duration = std::max(duration, action->getDuration());
        }
    }
    return made(spawn, duration);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) {
        action->release();
    }
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    elapsed_ = 0.0f;
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* action : actions_) {
        if (action->getTarget()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

// Asks the parts rather than the clock, so a part of no duration that has not run yet still keeps
// the spawn open.
bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(),
                       [](const FiniteTimeAction* action) { return action->isDone(); });
}

void Spawn::step(float dt) {
    const float frame = std::max(0.0f, dt);
    elapsed_ = std::min(getDuration(), elapsed_ + frame);
    // The tolerance grows with the duration, 1e-6 up to one second and 1e-5 for ten, as rounding
    // errors in a float sum do.
    const bool atEnd = getDuration() - elapsed_ <= 1e-6f * std::max(1.0f, getDuration());
    for (FiniteTimeAction* action : actions_) {
        if (!target_) {
            return;  // stopped by a call-back
        }
        if (!action->isDone()) {
            action->step(frame);
        }
        // Accumulated frame times may leave a part a hair short when the whole is over.
        if (target_ && atEnd && !action->isDone()) {
            action->step(action->getDuration());
        }
    }
    if (atEnd) {
        elapsed_ = getDuration();
    }
}

// Turns the common progress into each part's own. Halfway through a 2 second spawn, time is 1: a
// part of 0.5 seconds gets min(1, 2) = 1 and holds its end state, while a 2 second part gets 0.5.
void Spawn::update(float progress) {
    const float time = progress * getDuration();
    elapsed_ = std::clamp(time, 0.0f, getDuration());
    for (FiniteTimeAction* action : actions_) {
        if (!target_) {
            return;
        }
        const float duration = action->getDuration();
        // Dividing by this duration is impossible, so the part is stepped instead, and isDone
        // keeps it from running again on later updates.
        if (duration <= 0.0f) {
            if (!action->isDone()) {
                action->step(0.0f);
            }
        } else {
            action->update(std::min(1.0f, time / duration));
        }
    }
}

// ---- Repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    // Without an action times_ stays 0, so the repeat is done from the start and the null inner_
    // is never used.
    if (action) {
        action->retain();
        repeat->inner_ = action;
        repeat->times_ = times;
    }
    return made(repeat, action ? action->getDuration() * static_cast<float>(times) : 0.0f);
}

Repeat::~Repeat() {
    if (inner_) {
        inner_->release();
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    elapsed_ = 0.0f;
    if (inner_ && times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (inner_ && inner_->getTarget()) {
        inner_->stop();
    }
    count_ = times_;
    ActionInterval::stop();
}

// Spends dt across as many runs as it covers. With three runs of 0.5 seconds and a dt of 1.2, two
// runs finish and the third is left 0.2 seconds in. An inner action of no duration uses up no
// budget, so its runs can all happen in one call.
void Repeat::step(float dt) {
    float budget = std::max(0.0f, dt);
    while (target_ && count_ < times_) {
        const float before = elapsedOf(inner_);
        inner_->step(budget);
        if (!inner_->isDone()) {
            elapsed_ += budget;
            return;
        }
        const float used = usedTime(inner_, before, budget);
        elapsed_ += used;
        budget -= used;
        if (!target_) {
            return;
        }
        // Stopping and starting again lets the inner action read the target afresh, so repeated
        // MoveBy runs add up.
        inner_->stop();
        ++count_;
        if (count_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
}

// Going forward is left to step, so runs passed over still start and finish in order. Going back
// only moves within the current run: with an inner duration of 1, count_ at 1 and elapsed_ at 1.5,
// a time of 1.2 gives a local time of 0.2.
void Repeat::update(float progress) {
    const float time = progress * getDuration();
    if (time >= elapsed_) {
        step(time - elapsed_);
        return;
    }
    const float duration = inner_ ? inner_->getDuration() : 0.0f;
    if (target_ && count_ < times_ && duration > 0.0f) {
        const float local = time - duration * static_cast<float>(count_);
        inner_->update(std::max(0.0f, local / duration));
    }
}

// ---- RepeatForever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    if (action) {
        action->retain();
        repeat->inner_ = action;
    }
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (inner_) {
        inner_->release();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

// Works like Repeat::step without a count: an inner action of 0.4 seconds and a dt of 1 give two
// complete runs and a third left 0.2 seconds in.
void RepeatForever::step(float dt) {
    if (!inner_) {
        return;
    }
    float budget = std::max(0.0f, dt);
    while (target_) {
        const float before = elapsedOf(inner_);
        inner_->step(budget);
        if (!inner_->isDone()) {
            return;
        }
        budget -= usedTime(inner_, before, budget);
        if (!target_) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        // Such a run uses up no budget, so without this return the loop could go on for ever.
        if (inner_->getDuration() <= 0.0f) {
            return;  // an action of no duration runs once a frame
        }
    }
}

// ---- Moves ------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->delta_ = delta;
    return made(action, duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Works from the recorded start rather than the current position, so rounding does not build up,
// and a position set elsewhere during the move is overwritten.
void MoveBy::update(float progress) {
    if (target_) {
        target_->setPosition(start_ + delta_ * progress);
    }
}

FiniteTimeAction* MoveBy::reverse() const {
    return MoveBy::create(getDuration(), -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->end_ = position;
    return made(action, duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, which the base call has just filled. Working out the delta at each start lets
    // the action run again from another place and still arrive at end_.
    delta_ = end_ - start_;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->delta_ = delta;
    action->height_ = height;
    action->jumps_ = std::max(1, jumps);
    return made(action, duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float progress) {
    if (!target_) {
        return;
    }
    const float hop = std::fmod(progress * static_cast<float>(jumps_), 1.0f);
    // A parabola that is 0 at both ends of a hop and height_ in its middle. With 2 jumps, a
    // progress of 0.25 gives hop 0.5 and the full height; 0.5 gives 0, the landing between hops.
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    if (progress >= 1.0f) {
        lift = 0.0f;
    }
    target_->setPosition(start_ + Vec2(delta_.x * progress, delta_.y * progress + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->end_ = position;
    action->height_ = height;
    action->jumps_ = std::max(1, jumps);
    return made(action, duration);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->config_ = config;
    return made(action, duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float progress) {
    if (target_) {
        target_->setPosition(start_ + bezierAt(config_, progress));
    }
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->absolute_ = config;
    return made(action, duration);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Rebuilt from the untouched absolute_ at each start, so starting again from another place
    // does not subtract an old start point too.
    config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
               absolute_.endPosition - start_};
}

// ---- Scales -----------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return made(action, duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (target_) {
        target_->setScale(startX_ + (endX_ - startX_) * progress,
                          startY_ + (endY_ - startY_) * progress);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    return made(action, duration);
}

// A target at scale 2 with a factor of 1.5 ends at 3. Runs in a row compound: a factor of 2
// applied three times from 1 ends at 8.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

FiniteTimeAction* ScaleBy::reverse() const {
    return ScaleBy::create(getDuration(), byX_ != 0.0f ? 1.0f / byX_ : 0.0f,
                           byY_ != 0.0f ? 1.0f / byY_ : 0.0f);
}

// ---- Rotations --------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->end_ = Vec3(0.0f, 0.0f, angle);
    return made(action, duration);
}

RotateTo* RotateTo::create(float duration, const Vec3& angles) {
    auto* action = new RotateTo();
    action->end_ = angles;
    action->is3D_ = true;
    return made(action, duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec3 now = target->getRotation3D();
    // Reduces 725 to 5, which makes the single correction in shortestDiff enough for end angles
    // from -180 to 180.
    start_ = Vec3(std::fmod(now.x, 360.0f), std::fmod(now.y, 360.0f), std::fmod(now.z, 360.0f));
    // In the plain form update writes x and y back with a diff of 0, so they keep their unreduced
    // values and the target's own angles do not change.
    if (!is3D_) {
        start_.x = now.x;
        start_.y = now.y;
    }
    diff_ = Vec3(is3D_ ? shortestDiff(start_.x, end_.x) : 0.0f,
                 is3D_ ? shortestDiff(start_.y, end_.y) : 0.0f, shortestDiff(start_.z, end_.z));
}

void RotateTo::update(float progress) {
    if (target_) {
        target_->setRotation3D(start_ + diff_ * progress);
    }
}

RotateBy* RotateBy::create(float duration, float angle) {
    auto* action = new RotateBy();
    action->delta_ = Vec3(0.0f, 0.0f, angle);
    return made(action, duration);
}

RotateBy* RotateBy::create(float duration, const Vec3& angles) {
    auto* action = new RotateBy();
    action->delta_ = angles;
    action->is3D_ = true;
    return made(action, duration);
}

// Unlike in RotateTo, no angle is reduced, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateBy::update(float progress) {
    if (target_) {
        target_->setRotation3D(start_ + delta_ * progress);
    }
}

FiniteTimeAction* RotateBy::reverse() const {
    return is3D_ ? RotateBy::create(getDuration(), delta_ * -1.0f)
                 : RotateBy::create(getDuration(), -delta_.z);
}

// ---- Skews ------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* action = new SkewTo();
    action->end_ = Vec2(skewX, skewY);
    return made(action, duration);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = Vec2(target->getSkewX(), target->getSkewY());
    diff_ = end_ - start_;
}

void SkewTo::update(float progress) {
    if (target_) {
        target_->setSkewX(start_.x + diff_.x * progress);
        target_->setSkewY(start_.y + diff_.y * progress);
    }
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    auto* action = new SkewBy();
    action->delta_ = Vec2(deltaX, deltaY);
    return made(action, duration);
}

void SkewBy::startWithTarget(Node* target) {
    // Bypasses SkewTo::startWithTarget, which takes the diff from end_; here the diff is given and
    // the end follows from it.
    ActionInterval::startWithTarget(target);
    start_ = Vec2(target->getSkewX(), target->getSkewY());
    diff_ = delta_;
    end_ = start_ + delta_;
}

FiniteTimeAction* SkewBy::reverse() const {
    return SkewBy::create(getDuration(), -delta_.x, -delta_.y);
}

// ---- Fades ------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->end_ = opacity;
    return made(action, duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_) {
        const float value = static_cast<float>(start_) +
                            (static_cast<float>(end_) - static_cast<float>(start_)) * progress;
        // From 255 to 0 at progress 0.25 the value is 191.25, set as 191. The clamp covers
        // progress outside 0 to 1, where 260 would wrap to 4 in eight bits.
        target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
    }
}

// Sets only the end value; the start and the blending come from FadeTo.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->end_ = 255;
    return made(action, duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->end_ = 0;
    return made(action, duration);
}

}  // namespace eng
