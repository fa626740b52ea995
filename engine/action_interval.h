#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/base/geometry.h"

namespace eng {

// Timed actions beyond the kernel's delay and sequence. Each `create` returns an autoreleased
// action; positions, scales, angles and opacities are read from the target when the action
// starts, so an action may be built before its target is known.

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float progress) override;
    float getElapsed() const override { return elapsed_; }

  private:
    std::vector<FiniteTimeAction*> actions_;
    float elapsed_ = 0.0f;
};

// Runs its action `times` times in a row; time left over at the end of one run goes to the next.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return count_ >= times_; }
    void step(float dt) override;
    void update(float progress) override;
    float getElapsed() const override { return elapsed_; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned count_ = 0;
    float elapsed_ = 0.0f;
};

// Runs its action again and again until stopped. An action of no duration runs once a frame.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteTimeAction* reverse() const override;

  protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

// Hops `jumps` times of the given height while moving by `delta`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    Vec2 delta_;
    Vec2 start_;
    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

// A cubic Bézier curve from the start point through two control points to the end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves along the curve with the points taken relative to the start.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    BezierConfig config_;
    Vec2 start_;
};

// Moves along the curve with the points given in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

  private:
    BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    // A scale by the inverse factors (a factor of 0 stays 0).
    FiniteTimeAction* reverse() const override;

  private:
    float byX_ = 1.0f;
    float byY_ = 1.0f;
};

// Turns to the given angles by the shortest way (at most half a turn per axis). The plain
// form turns about z only.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, const Vec3& angles);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    Vec3 end_;
    Vec3 start_;
    Vec3 diff_;
    bool is3D_ = false;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, const Vec3& angles);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteTimeAction* reverse() const override;

  private:
    Vec3 delta_;
    Vec3 start_;
    bool is3D_ = false;
};

class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    Vec2 end_;
    Vec2 start_;
    Vec2 diff_;
};

class SkewBy : public SkewTo {
  public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

  private:
    Vec2 delta_;
};

// Fades the target's own opacity to a value (rounded to the nearest step).
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

// Fades to full opacity from the opacity the target has.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
};

// Fades to transparent from the opacity the target has.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
};

}  // namespace eng
