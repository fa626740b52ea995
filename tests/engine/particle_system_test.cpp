// The particle system node: effects from particle files stepped on the director's clock, where
// their particles live, removal once finished, and files or pictures that cannot be had.

#include "engine/particle_system.h"

#include <string>
#include <vector>

#include "asset_scene_support.h"
#include "engine/base/random.h"
#include "engine/draw_list.h"
#include "engine/texture_2d.h"

namespace {

using eng::ParticleSystem;
using eng::Vec2;
using PositionType = eng::ParticleSystem::PositionType;
using Type = eng::DrawCommand::Type;

// Still particles (no speed), born 60 a second, living 10 s, red at birth.
const char* kStill = R"({"totalParticles": 100, "emissionRate": 60, "life": 10,
    "startSize": 8, "startColor": {"r": 1, "g": 0, "b": 0, "a": 1},
    "endColor": {"r": 1, "g": 0, "b": 0, "a": 1}})";

// Gives each test a fixed random seed and the still effect's file. `list` is shared: frame() fills
// it, and tests read it again afterwards through the member.
struct ParticleSystemTest : AssetSceneTest {
    eng::DrawList list;

    void SetUp() override {
        AssetSceneTest::SetUp();
        eng::seedSharedRandomEngine(5);
        writeAsset("particle/still.plist", kStill);
    }
    // Draws the scene as it stands without stepping the clock, replacing what `list` held. The
    // reference returned is to that member, so the next call changes what an earlier result shows.
    const eng::DrawList& frame() {
        director->drawScene(list);
        return list;
    }
    // The world centre of each particle drawn.
    std::vector<Vec2> centres() {
        // A command's rect is in the particle's own coordinates and its transform leads to the
        // world. A rect of (-4, -4, 8, 8) has its centre at (0, 0), so the result is then the
        // transform's translation.
        std::vector<Vec2> out;
        for (const eng::DrawCommand& c : frame().getCommands()) {
            out.push_back(c.transform.apply(Vec2(c.rect.getMidX(), c.rect.getMidY())));
        }
        return out;
    }
};

TEST_F(ParticleSystemTest, AnEffectRunsOnTheDirectorsClockOnlyWhileItIsRunning) {
    ParticleSystem* effect = ParticleSystem::create("particle/still.plist");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isLoaded());
    EXPECT_TRUE(effect->isActive());
    EXPECT_EQ(effect->getFile(), "particle/still.plist");
    // The effect spends frames outside the tree twice in this test, and the pool's reference is
    // gone after the first of them.
    effect->retain();
    director->stepFrames(10);
    EXPECT_EQ(effect->getParticleCount(), 0u);  // not in the running scene

    scene->addChild(effect);
    director->stepFrames(6);
    // Sixty births a second over 6 frames of 1/60 s give 6 particles. The ten frames before it was
    // added count for nothing, and a life of 10 s means none has died.
    EXPECT_EQ(effect->getParticleCount(), 6u);
    effect->pause();
    director->stepFrames(6);
    EXPECT_EQ(effect->getParticleCount(), 6u);
    effect->resume();

    // Taken out with clean-up and added elsewhere, as the table's special effect is, it goes on.
    effect->removeFromParent();
    // Outside the tree the effect neither emits nor loses its particles. Once added again it goes
    // on from 6, so four more frames make 10.
    director->stepFrames(3);
    EXPECT_EQ(effect->getParticleCount(), 6u);
    eng::Node* group = eng::Node::create();
    scene->addChild(group);
    group->addChild(effect);
    director->stepFrames(4);
    EXPECT_EQ(effect->getParticleCount(), 10u);

    // Restarting empties it and emits again; stopping lets the live ones run out.
    effect->resetSystem();
    // The particles go at once, before any frame is stepped.
    EXPECT_EQ(effect->getParticleCount(), 0u);
    director->stepFrames(2);
    EXPECT_EQ(effect->getParticleCount(), 2u);
    effect->stopSystem();
    EXPECT_FALSE(effect->isActive());
    // Nothing is born after the stop, and the two particles are far from the end of their 10 s, so
    // the count holds at 2.
    director->stepFrames(2);
    EXPECT_EQ(effect->getParticleCount(), 2u);

    // With no picture named, each particle is a square of its colour and size.
    ASSERT_EQ(frame().size(), 2u);
    for (const eng::DrawCommand& c : list.getCommands()) {
        EXPECT_EQ(c.type, Type::RECT);
        EXPECT_EQ(c.rect, eng::Rect(-4, -4, 8, 8));
        EXPECT_EQ(c.color, eng::Color4B(255, 0, 0, 255));
    }
    effect->release();
}

struct PlaceCase {
    PositionType type;
    const char* name;
    // Where the particles born at the start are drawn after the parent moved by (100, 0) and
    // the node by (0, 50); both start at (200, 100) and (10, 20).
    Vec2 expected;
};

// A particle is born at (200 + 10, 100 + 20) = (210, 120). A free one stays there, a relative one
// takes the parent's move of 100 to the right, and a grouped one also takes the node's own move of
// 50 up, which gives (310, 170).
TEST_F(ParticleSystemTest, FreeParticlesStayBehindRelativeOnesFollowTheParentGroupedTheNode) {
    const PlaceCase cases[] = {
        {PositionType::FREE, "free", Vec2(210, 120)},
        {PositionType::RELATIVE, "relative", Vec2(310, 120)},
        {PositionType::GROUPED, "grouped", Vec2(310, 170)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's effect must go, or its particles would be counted among this one's.
        scene->removeAllChildren();
        eng::Node* parent = eng::Node::create();
        parent->setPosition(200, 100);
        scene->addChild(parent);
        ParticleSystem* effect = ParticleSystem::create("particle/still.plist");
        effect->setPositionType(c.type);
        EXPECT_EQ(effect->getPositionType(), c.type);
        effect->setPosition(10, 20);
        parent->addChild(effect);
        director->stepFrames(3);
        // Stopping before the moves keeps any particle from being born at the new place, so the
        // three drawn all date from the old one.
        effect->stopSystem();
        parent->setPosition(300, 100);
        effect->setPosition(10, 70);
        director->stepFrames(1);
        const std::vector<Vec2> drawn = centres();
        ASSERT_EQ(drawn.size(), 3u);
        for (const Vec2& at : drawn) {
            EXPECT_TRUE(near(at, c.expected)) << at.x << ", " << at.y;
        }
    }
}

TEST_F(ParticleSystemTest, TheNodesScaleRotationAndTintApplyToEveryParticle) {
    writePng("particle/star.png", 16, 16);
    writeAsset("particle/star.plist", R"({"texture": "particle/star.png", "emissionRate": 60,
        "life": 10, "speed": 30, "angle": 0, "startSize": 10,
        "startColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "endColor": {"r": 1, "g": 1, "b": 1, "a": 1}})");
    ParticleSystem* effect = ParticleSystem::create("particle/star.plist");
    ASSERT_NE(effect->getTexture(), nullptr);
    effect->setPositionType(PositionType::GROUPED);
    effect->setPosition(100, 100);
    effect->setScale(2.0f);
    effect->setRotation(90);  // clockwise: +x of the node points down the screen
    effect->setColor(eng::Color3B(255, 0, 128));
    // The particles are white at birth and at death, so the colour drawn is the node's tint with
    // its opacity as alpha.
    effect->setOpacity(128);
    scene->addChild(effect);
    // One second at 60 births a second with a 10 s life leaves all 60 alive. The first has
    // travelled for nearly the whole second, hence the loose tolerance on its place below.
    director->stepFrames(60);
    ASSERT_EQ(frame().size(), 60u);
    // Particles are drawn in the order of their birth, so the first command is the one that has
    // moved furthest.
    const eng::DrawCommand& oldest = list[0];
    EXPECT_EQ(oldest.type, Type::QUAD);
    EXPECT_EQ(oldest.image, effect->getTexture()->getImage());
    EXPECT_EQ(oldest.source, eng::Rect(0, 0, 16, 16));
    // The rect keeps the particle's own size of 10 around its centre. The node's scale of 2 is
    // carried by the transform alone.
    EXPECT_EQ(oldest.rect, eng::Rect(-5, -5, 10, 10));
    EXPECT_EQ(oldest.color, eng::Color4B(255, 0, 128, 128));
    // One second at 30 units a second along the node's x: 60 world units down the screen.
    EXPECT_TRUE(near(oldest.transform.apply(Vec2::ZERO), Vec2(100, 40), 1.5f));
    // The quad is scaled and turned with the node.
    EXPECT_TRUE(
        near(oldest.transform.apply(Vec2(1, 0)) - oldest.transform.apply(Vec2::ZERO), Vec2(0, -2)));
}

TEST_F(ParticleSystemTest, AFinishedEffectWithAutoRemoveTakesItselfOut) {
    writeAsset("particle/burst.plist",
               R"({"duration": 0.1, "emissionRate": 100, "life": 0.2, "speed": 50})");
    ParticleSystem* kept = ParticleSystem::create("particle/burst.plist");
    ParticleSystem* removed = ParticleSystem::create("particle/burst.plist");
    removed->setAutoRemoveOnFinish(true);
    EXPECT_TRUE(removed->isAutoRemoveOnFinish());
    // The parent is tracked to show that the effect takes out itself and nothing above it.
    bool gone = false;
    auto* watched = TrackedNode::create(&gone);
    watched->addChild(removed);
    scene->addChild(kept);
    scene->addChild(watched);
    // Emission ends at 0.1 s, but a particle born just before that lives until about 0.3 s. At 0.2
    // s the effect is therefore still in place, and by 0.4 s it is finished.
    director->stepSeconds(0.2);
    EXPECT_EQ(removed->getParent(), watched);
    EXPECT_GT(removed->getParticleCount(), 0u);
    director->stepSeconds(0.2);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(watched->getChildrenCount(), 0u);
    EXPECT_FALSE(gone);
}

TEST_F(ParticleSystemTest, FilesAndPicturesThatCannotBeHadLoadAsNothing) {
    writeAsset("particle/not_json.plist", "<plist>binary</plist>");
    writeAsset("particle/wrong.plist", R"({"life": "long"})");
    writeAsset("particle/no_picture.plist",
               R"({"texture": "particle/none.png", "emissionRate": 60, "life": 1})");
    const struct {
        const char* file;
        bool loaded;
        const char* logged;
    } cases[] = {
        {"particle/missing.plist", false, "no such file"},
        {"particle/not_json.plist", false, "not a JSON object"},
        {"particle/wrong.plist", false, "\"life\" must be a number"},
        {"particle/no_picture.plist", true, "its picture \"particle/none.png\" cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        scene->removeAllChildren();
        // Only the loading is captured, so the lines searched below come from create().
        media_test::LogCapture log;
        // A file that cannot be loaded still gives a node, so callers learn of the failure from
        // isLoaded() and not from a null pointer.
        ParticleSystem* effect = ParticleSystem::create(c.file);
        const std::string lines = log.take();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->isLoaded(), c.loaded);
        EXPECT_NE(lines.find("[media] particle file \"" + std::string(c.file) + "\""),
                  std::string::npos)
            << lines;
        EXPECT_NE(lines.find(c.logged), std::string::npos) << lines;
        scene->addChild(effect);
        director->stepFrames(30);
        // With its picture missing the effect still emits, 30 particles in half a second, but
        // draws none of them. The plain coloured square is for effects that name no picture at
        // all.
        EXPECT_EQ(effect->getParticleCount(), c.loaded ? 30u : 0u);
        EXPECT_TRUE(frame().empty());
        effect->resetSystem();
        director->stepFrames(2);
        EXPECT_TRUE(frame().empty());
    }
}

// The clone takes over the configuration and the settings but not the live particles: the original
// has 5 when it is copied and the copy has 0, then counts its own births once added.
TEST_F(ParticleSystemTest, AClonedEffectIsTheSameEffectStartedAfresh) {
    ParticleSystem* effect = ParticleSystem::create("particle/still.plist");
    effect->setPositionType(PositionType::RELATIVE);
    effect->setAutoRemoveOnFinish(true);
    scene->addChild(effect);
    director->stepFrames(5);
    auto* copy = static_cast<ParticleSystem*>(effect->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLoaded());
    EXPECT_EQ(copy->getPositionType(), PositionType::RELATIVE);
    EXPECT_TRUE(copy->isAutoRemoveOnFinish());
    EXPECT_EQ(copy->getConfig().emissionRate, 60.0f);
    EXPECT_EQ(copy->getParticleCount(), 0u);
    scene->addChild(copy);
    director->stepFrames(2);
    EXPECT_EQ(copy->getParticleCount(), 2u);
}

// Seeded runs of a burst drawn every frame: each particle is drawn once a frame, within the
// effect's bounds, and a run seeded alike draws the same frames.
TEST_F(ParticleSystemTest, SeededRunsDrawTheSameFramesAndEveryParticleOnce) {
    // At 200 a second for 0.3 s the effect would make 60 particles, so the limit of 40 is reached.
    // The longest life is 0.7 s, so all are gone by about 1 s, within the 70 frames stepped. The
    // largest size is 12 + 4 = 16.
    writeAsset("particle/burst.plist", R"({"totalParticles": 40, "duration": 0.3,
        "emissionRate": 200, "life": 0.5, "lifeVariance": 0.2, "speed": 150,
        "speedVariance": 50, "angleVariance": 180, "gravity": {"x": 0, "y": -200},
        "startSize": 12, "startSizeVariance": 4, "endSize": 2})");
    // The seed is set before the effect is created, so every random draw the effect makes comes
    // after it. The old effect is removed so that the list holds one effect's particles.
    auto run = [&](std::uint32_t seed) {
        eng::seedSharedRandomEngine(seed);
        scene->removeAllChildren();
        ParticleSystem* effect = ParticleSystem::create("particle/burst.plist");
        effect->setPosition(480, 320);
        scene->addChild(effect);
        std::vector<float> trace;
        for (int i = 0; i < 70; ++i) {
            director->stepFrames(1);
            frame();
            EXPECT_EQ(list.size(), effect->getParticleCount());
            EXPECT_LE(list.size(), 40u);
            for (const eng::DrawCommand& c : list.getCommands()) {
                EXPECT_LE(c.rect.size.width, 16.0f);
                trace.push_back(c.transform.tx);
                trace.push_back(c.transform.ty);
                trace.push_back(c.color.a);
            }
        }
        EXPECT_TRUE(effect->isFinished());
        return trace;
    };
    for (std::uint32_t seed : {1u, 77u, 4096u}) {
        SCOPED_TRACE(seed);
        const std::vector<float> first = run(seed);
        // Two empty traces would also be equal, so this keeps the comparison below from passing on
        // nothing.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, run(seed));
    }
}

}  // namespace
