// Every timed action and ease at its start, middle and end, and the composites' timing.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "kernel_support.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// One row of the catalogue: how to prepare the node, how to build the action, which property to
// read, and its value at 0, 0.5 and 1 second. make is a factory, so the action is created inside
// the running test and not when the table is built.
struct ActionCase {
    const char* name;
    std::function<void(eng::Node*)> setUp;
    std::function<eng::Action*()> make;
    std::function<float(const eng::Node*)> read;
    float start;
    float middle;
    float end;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name on
// failure; without it a type that has no stream operator is printed as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

float x(const eng::Node* n) {
    return n->getPositionX();
}
float y(const eng::Node* n) {
    return n->getPositionY();
}
float scaleX(const eng::Node* n) {
    return n->getScaleX();
}
float scaleY(const eng::Node* n) {
    return n->getScaleY();
}
float rotation(const eng::Node* n) {
    return n->getRotation();
}
float rotationY(const eng::Node* n) {
    return n->getRotation3D().y;
}
float skewY(const eng::Node* n) {
    return n->getSkewY();
}
float opacity(const eng::Node* n) {
    return n->getOpacity();
}
// For rows that need no preparation. The test calls setUp without a check, and an empty
// std::function would throw.
void nothing(eng::Node*) {}

class ActionAtStartMiddleAndEnd : public KernelTest,
                                  public ::testing::WithParamInterface<ActionCase> {};

// Every case lasts one second.
TEST_P(ActionAtStartMiddleAndEnd, TakesTheExpectedValues) {
    const ActionCase& c = GetParam();
    auto* node = eng::Node::create();
    c.setUp(node);
    scene->addChild(node);
    node->runAction(c.make());
    // A step of zero starts the action and applies its first value without using up time. The two
    // steps of 0.5 that follow add up to exactly 1 second, so the end is reached and not just
    // approached.
    director->step(0.0f);
    EXPECT_NEAR(c.read(node), c.start, 1e-3f) << "start";
    director->step(0.5f);
    EXPECT_NEAR(c.read(node), c.middle, 1e-3f) << "middle";
    director->step(0.5f);
    EXPECT_NEAR(c.read(node), c.end, 1e-3f) << "end";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Values follow from the start state and the curve at half time. RotateTo from 10 to 350 turns
// back by 20 degrees, through 0 to -10. ScaleBy 2 on a scale of 1.5 ends at 3 and passes 2.25.
// Opacity is rounded to whole numbers: halfway from 255 to 90 is 172.5, read as 173. The lambda at
// the end makes each row's name part of the test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ActionAtStartMiddleAndEnd,
    ::testing::Values(
        ActionCase{"MoveTo", nothing, [] { return eng::MoveTo::create(1, Vec2(100, 50)); }, x, 0,
                   50, 100},
        ActionCase{"MoveBy", [](eng::Node* n) { n->setPosition(10, 0); },
                   [] { return eng::MoveBy::create(1, Vec2(100, 0)); }, x, 10, 60, 110},
        ActionCase{"JumpToRisesToItsHeightHalfway", nothing,
                   [] { return eng::JumpTo::create(1, Vec2(100, 0), 40, 1); }, y, 0, 40, 0},
        ActionCase{"BezierTo", nothing,
                   [] {
                       // The end point comes last. With heights 0, 100, 100 and 0 a cubic curve is
                       // at 3/8 * 100 + 3/8 * 100 = 75 at half time.
                       return eng::BezierTo::create(
                           1, eng::BezierConfig{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)});
                   },
                   y, 0, 75, 0},
        ActionCase{"ScaleToUniform", nothing, [] { return eng::ScaleTo::create(1, 3); }, scaleX, 1,
                   2, 3},
        ActionCase{"ScaleToXY", nothing, [] { return eng::ScaleTo::create(1, 2, 4); }, scaleY, 1,
                   2.5f, 4},
        ActionCase{"ScaleByMultipliesTheStartingScale", [](eng::Node* n) { n->setScale(1.5f); },
                   [] { return eng::ScaleBy::create(1, 2); }, scaleX, 1.5f, 2.25f, 3},
        ActionCase{"ScaleByReverseUndoesIt", [](eng::Node* n) { n->setScale(3); },
                   [] { return eng::ScaleBy::create(1, 2)->reverse(); }, scaleX, 3, 2.25f, 1.5f},
        ActionCase{"RotateTo", nothing, [] { return eng::RotateTo::create(1, 90); }, rotation, 0,
                   45, 90},
        ActionCase{"RotateToTakesTheShortWay", [](eng::Node* n) { n->setRotation(10); },
                   [] { return eng::RotateTo::create(1, 350); }, rotation, 10, 0, -10},
        ActionCase{"RotateBy", nothing, [] { return eng::RotateBy::create(1, 360); }, rotation, 0,
                   180, 360},
        ActionCase{"RotateBy3D", nothing,
                   [] { return eng::RotateBy::create(1, Vec3(0, 840, 0)); }, rotationY, 0, 420,
                   840},
        ActionCase{"RotateTo3D",
                   [](eng::Node* n) { n->setRotation3D(Vec3(0, 300, 0)); },
                   [] { return eng::RotateTo::create(1, Vec3(0, 360, 0)); }, rotationY, 300, 330,
                   360},
        ActionCase{"SkewTo", nothing, [] { return eng::SkewTo::create(1, 0, 6); }, skewY, 0, 3, 6},
        ActionCase{"SkewBy", [](eng::Node* n) { n->setSkewY(2); },
                   [] { return eng::SkewBy::create(1, 0, -6); }, skewY, 2, -1, -4},
        ActionCase{"FadeIn", [](eng::Node* n) { n->setOpacity(0); },
                   [] { return eng::FadeIn::create(1); }, opacity, 0, 128, 255},
        ActionCase{"FadeOut", nothing, [] { return eng::FadeOut::create(1); }, opacity, 255, 128,
                   0},
        ActionCase{"FadeTo", nothing, [] { return eng::FadeTo::create(1, 90); }, opacity, 255,
                   173, 90},
        ActionCase{"Spawn", nothing,
                   [] {
                       // A spawn lasts as long as its longest member, so the fade that ends at 0.5
                       // s does not cut the move short: x is 50 at the middle and 100 at the end.
                       return eng::Spawn::create({eng::MoveBy::create(1, Vec2(100, 0)),
                                                  eng::FadeOut::create(0.5f)});
                   },
                   x, 0, 50, 100},
        ActionCase{"Repeat", nothing,
                   [] { return eng::Repeat::create(eng::MoveBy::create(0.5f, Vec2(10, 0)), 2); },
                   x, 0, 10, 20},
        ActionCase{"Sequence", nothing,
                   [] {
                       return eng::Sequence::create({eng::MoveBy::create(0.5f, Vec2(10, 0)),
                                                     eng::MoveBy::create(0.5f, Vec2(0, 10))});
                   },
                   x, 0, 10, 10},
        ActionCase{"EasedMove", nothing,
                   [] {
                       return eng::EaseExponentialOut::create(
                           eng::MoveBy::create(1, Vec2(100, 0)));
                   },
                   x, 0, 96.875f, 100}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

struct TweenCase {
    const char* name;
    eng::TweenType type;
    float t;
    float expected;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenCurve : public ::testing::TestWithParam<TweenCase> {};

TEST_P(TweenCurve, GivesTheCurveValueAndStartsAndEndsOnTheLine) {
    const TweenCase& c = GetParam();
    EXPECT_NEAR(eng::tween(c.type, c.t), c.expected, 1e-5f);
    // The plain exponential formula gives 2^-10, about 0.001, at the start, far outside this
    // tolerance, so such a curve has to treat its ends separately. An eased action relies on that
    // to begin and finish on its exact values.
    EXPECT_NEAR(eng::tween(c.type, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(eng::tween(c.type, 1.0f), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TweenCurve,
    ::testing::Values(
        TweenCase{"Linear", eng::TweenType::LINEAR, 0.5f, 0.5f},
        TweenCase{"ExponentialIn", eng::TweenType::EXPONENTIAL_IN, 0.5f, 0.03125f},
        TweenCase{"ExponentialOut", eng::TweenType::EXPONENTIAL_OUT, 0.5f, 0.96875f},
        TweenCase{"ExponentialInOutQuarter", eng::TweenType::EXPONENTIAL_IN_OUT, 0.25f, 0.015625f},
        TweenCase{"ExponentialInOutHalf", eng::TweenType::EXPONENTIAL_IN_OUT, 0.5f, 0.5f},
        TweenCase{"SineIn", eng::TweenType::SINE_IN, 0.5f, 0.29289322f},
        TweenCase{"SineOut", eng::TweenType::SINE_OUT, 0.5f, 0.70710678f},
        TweenCase{"CubicIn", eng::TweenType::CUBIC_IN, 0.5f, 0.125f},
        TweenCase{"CubicOut", eng::TweenType::CUBIC_OUT, 0.5f, 0.875f},
        TweenCase{"BackInDipsBelowZero", eng::TweenType::BACK_IN, 0.5f, -0.0876975f},
        TweenCase{"BackOutOvershoots", eng::TweenType::BACK_OUT, 0.5f, 1.0876975f},
        TweenCase{"BackInOutQuarter", eng::TweenType::BACK_IN_OUT, 0.25f, -0.0996818f},
        TweenCase{"ElasticOut", eng::TweenType::ELASTIC_OUT, 0.5f, 1.015625f},
        TweenCase{"BounceOutHalf", eng::TweenType::BOUNCE_OUT, 0.5f, 0.765625f},
        TweenCase{"BounceOutLastHop", eng::TweenType::BOUNCE_OUT, 0.9f, 0.988125f},
        TweenCase{"QuinticOut", eng::TweenType::QUINTIC_OUT, 0.5f, 0.96875f},
        TweenCase{"CircleOut", eng::TweenType::CIRCLE_OUT, 0.5f, 0.8660254f}),
    [](const ::testing::TestParamInfo<TweenCase>& info) { return info.param.name; });

// Pairs an ease action with the curve it must follow. wrap receives the inner action, and
// parameter goes to eng::tween as the third argument, so it has to match what wrap passes on, as
// 0.45 does for ElasticOutWithPeriod.
struct EaseCase {
    const char* name;
    std::function<eng::ActionInterval*(eng::ActionInterval*)> wrap;
    eng::TweenType type;
    float parameter;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EasedAction : public KernelTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EasedAction, FollowsItsCurveAndEndsOnTarget) {
    const EaseCase& c = GetParam();
    auto* node = eng::Node::create();
    scene->addChild(node);
    node->runAction(c.wrap(eng::MoveBy::create(1, Vec2(100, 0))));
    director->step(0.25f);
    // The expected place comes from eng::tween itself; TweenCurve checks that function against
    // fixed numbers, so the two suites together pin the eased motion.
    EXPECT_NEAR(node->getPositionX(), 100 * eng::tween(c.type, 0.25f, c.parameter), 1e-3f);
    director->step(0.75f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Eases, EasedAction,
    ::testing::Values(
        EaseCase{"ExponentialIn", [](auto* a) { return eng::EaseExponentialIn::create(a); },
                 eng::TweenType::EXPONENTIAL_IN, 0.3f},
        EaseCase{"ExponentialOut", [](auto* a) { return eng::EaseExponentialOut::create(a); },
                 eng::TweenType::EXPONENTIAL_OUT, 0.3f},
        EaseCase{"ExponentialInOut", [](auto* a) { return eng::EaseExponentialInOut::create(a); },
                 eng::TweenType::EXPONENTIAL_IN_OUT, 0.3f},
        EaseCase{"SineIn", [](auto* a) { return eng::EaseSineIn::create(a); },
                 eng::TweenType::SINE_IN, 0.3f},
        EaseCase{"SineOut", [](auto* a) { return eng::EaseSineOut::create(a); },
                 eng::TweenType::SINE_OUT, 0.3f},
        EaseCase{"CubicIn", [](auto* a) { return eng::EaseCubicIn::create(a); },
                 eng::TweenType::CUBIC_IN, 0.3f},
        EaseCase{"CubicOut", [](auto* a) { return eng::EaseCubicOut::create(a); },
                 eng::TweenType::CUBIC_OUT, 0.3f},
        EaseCase{"BackIn", [](auto* a) { return eng::EaseBackIn::create(a); },
                 eng::TweenType::BACK_IN, 0.3f},
        EaseCase{"BackOut", [](auto* a) { return eng::EaseBackOut::create(a); },
                 eng::TweenType::BACK_OUT, 0.3f},
        EaseCase{"BackInOut", [](auto* a) { return eng::EaseBackInOut::create(a); },
                 eng::TweenType::BACK_IN_OUT, 0.3f},
        EaseCase{"ElasticOutWithPeriod",
                 [](auto* a) { return eng::EaseElasticOut::create(a, 0.45f); },
                 eng::TweenType::ELASTIC_OUT, 0.45f},
        EaseCase{"BounceOut", [](auto* a) { return eng::EaseBounceOut::create(a); },
                 eng::TweenType::BOUNCE_OUT, 0.3f},
        EaseCase{"QuinticOut", [](auto* a) { return eng::EaseQuinticOut::create(a); },
                 eng::TweenType::QUINTIC_OUT, 0.3f},
        EaseCase{"CircleOut", [](auto* a) { return eng::EaseCircleOut::create(a); },
                 eng::TweenType::CIRCLE_OUT, 0.3f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

using CompositeTest = KernelTest;

// Records the frame number of each call. The action keeps a reference to calls, so the vector must
// live as long as the action can run.
eng::CallFunc* mark(std::vector<std::uint64_t>& calls, eng::Director* director) {
    return eng::CallFunc::create(
        [&calls, director] { calls.push_back(director->getTotalFrames()); });
}

TEST_F(CompositeTest, RepeatRunsBackToBackWithTheLeftOverTime) {
    std::vector<std::uint64_t> calls;
    auto* repeat = eng::Repeat::create(
        eng::Sequence::create({mark(calls, director), eng::DelayTime::create(0.1f)}), 3);
    repeat->setTag(5);
    scene->runAction(repeat);
    // At 60 frames a second 17 frames are 0.283 s, short of the 0.3 s that three runs take, so the
    // repeat is still there; frame 18 ends it.
    director->stepFrames(17);
    EXPECT_EQ(scene->getActionByTag(5), repeat);
    director->stepFrames(1);
    // Each run's call comes in the frame the previous run's 0.1 s ends.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 6, 12}));
    EXPECT_EQ(scene->getActionByTag(5), nullptr);

    auto* node = eng::Node::create();
    scene->addChild(node);
    node->runAction(eng::RepeatForever::create(eng::MoveBy::create(0.5f, Vec2(10, 0))));
    // Steps of 0.2 s do not divide a run of 0.5 s: the third step reaches 0.6 s, and its extra 0.1
    // s must go into the second run. After 1.0 s two runs have moved the node by 20; another 0.35
    // s adds 7.
    for (int i = 0; i < 5; ++i) {
        director->step(0.2f);
    }
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    director->step(0.35f);
    EXPECT_NEAR(node->getPositionX(), 27.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeTest, ForeverOfAnInstantActionRunsOnceAFrame) {
    int calls = 0;
    // The call has no duration, so a loop that repeats until the frame's time is used up would
    // never end; one call a frame is the rule.
    scene->runAction(eng::RepeatForever::create(eng::CallFunc::create([&] { ++calls; })));
    director->stepFrames(4);
    EXPECT_EQ(calls, 4);
}

TEST_F(CompositeTest, SpawnsAndEasesInsideSequencesKeepTheirTiming) {
    std::vector<std::uint64_t> inner, outer;
    auto* node = eng::Node::create();
    scene->addChild(node);
    // The mark inside the spawn comes after 0.05 s, which is frame 3, and the outer one after the
    // spawn's 0.1 s, which is frame 6. Nesting must not delay either by a frame.
    node->runAction(eng::Sequence::create(
        {eng::Spawn::create(
             {eng::MoveBy::create(0.1f, Vec2(6, 0)),
              eng::Sequence::create({eng::DelayTime::create(0.05f), mark(inner, director)})}),
         mark(outer, director)}));
    director->stepFrames(10);
    EXPECT_EQ(inner, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(outer, (std::vector<std::uint64_t>{6}));
    EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-4f);

    // An overshooting ease over a sequence: the call in the middle runs once.
    int calls = 0;
    node->setPosition(0, 0);
    // The eased time rises past 1 and comes back to it, but does not fall below the half at which
    // the call sits, so the call must not be repeated on the way back.
    node->runAction(eng::EaseBackOut::create(eng::Sequence::create(
        {eng::MoveBy::create(0.5f, Vec2(10, 0)), eng::CallFunc::create([&] { ++calls; }),
         eng::MoveBy::create(0.5f, Vec2(10, 0))})));
    director->stepFrames(70);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
}

TEST_F(CompositeTest, CallBacksMayStopOrDestroyOtherNodesMidFrame) {
    bool destroyed = false;
    auto* victim = TrackedNode::create(&destroyed);
    auto* stopped = eng::Node::create();
    scene->addChild(victim);
    scene->addChild(stopped);
    director->stepFrames(1);  // only the tree holds them now
    // This action is added first, so it runs before the two moves in the next frame. It stops one
    // and destroys the other's node while the frame is still working through the actions, hence x
    // must be exactly 0.
    scene->runAction(eng::CallFunc::create([&] {
        stopped->stopAllActions();
        victim->removeFromParent();
    }));
    stopped->runAction(eng::MoveBy::create(1.0f, Vec2(100, 0)));
    victim->runAction(eng::MoveBy::create(1.0f, Vec2(100, 0)));
    director->stepFrames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(stopped->getPositionX(), 0.0f);
    EXPECT_EQ(stopped->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, ShowHideAndRemoveSelf) {
    bool destroyed = false;
    auto* node = TrackedNode::create(&destroyed);
    scene->addChild(node);
    int after = 0;
    node->runAction(eng::Sequence::create({eng::Hide::create()}));
    director->stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    node->runAction(eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(0.1f),
                                           eng::RemoveSelf::create(),
                                           eng::CallFunc::create([&] { ++after; })}));
    director->stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    // Eleven frames in all are past the delay of 0.1 s, which ends after six, so the removal has
    // taken place.
    director->stepFrames(10);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);  // removal with cleanup ended the sequence
}

}  // namespace
