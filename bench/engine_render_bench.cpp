// One frame of a 2,000-sprite scene (40 groups of 50 card-sized sprites from four pictures, a
// tenth of them turned, every group fading and tinting its sprites): the draw list built from
// the node tree, and that list drawn headless at 960 x 640 by the software renderer; the same
// with every sprite upright (copied as rectangles only); each with and without the renderer's
// fast paths, still and moving. Times are per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/media/image.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace {

constexpr int kGroups = 40;
constexpr int kPerGroup = 50;

eng::Image picture(int width, int height, unsigned char shade) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            p[2] = shade;
            p[3] = (x + y) % 7 == 0 ? 160 : 255;
        }
    }
    eng::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), width, height);
    return image;
}

struct SpriteScene {
    eng::DrawList list;
    eng::Renderer renderer;

    explicit SpriteScene(bool turned) {
        eng::Director::destroyInstance();
        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        std::vector<eng::Texture2D*> textures;
        for (int i = 0; i < 4; ++i) {
            textures.push_back(director->getTextureCache()->addImage(
                picture(32, 44, static_cast<unsigned char>(60 * i)), "card" + std::to_string(i)));
        }
        for (int g = 0; g < kGroups; ++g) {
            eng::Node* group = eng::Node::create();
            group->setCascadeOpacityEnabled(true);
            group->setCascadeColorEnabled(true);
            group->setOpacity(static_cast<std::uint8_t>(160 + g));
            group->setPosition(static_cast<float>(g % 8) * 120.0f,
                               static_cast<float>(g / 8) * 128.0f);
            scene->addChild(group, g % 3);
            for (int i = 0; i < kPerGroup; ++i) {
                eng::Sprite* sprite = eng::Sprite::createWithTexture(textures[(g + i) % 4]);
                sprite->setPosition(static_cast<float>(i % 10) * 11.0f + 16.0f,
                                    static_cast<float>(i / 10) * 22.0f + 22.0f);
                if (turned && i % 10 == 0) {
                    sprite->setRotation(static_cast<float>(i * 7 % 90));
                }
                group->addChild(sprite, i % 2);
            }
        }
        renderer.setOutputSize(960, 640);
        director->stepFrames(1);
        director->drawScene(list);
        renderer.render(list);  // pictures uploaded once
    }
    ~SpriteScene() { eng::Director::destroyInstance(); }
};

void BM_DrawListBuild(benchmark::State& state) {
    SpriteScene scene(true);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        director->drawScene(scene.list);
        benchmark::DoNotOptimize(scene.list.size());
    }
    state.counters["commands"] = static_cast<double>(scene.list.size());
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

// The same frame drawn again (a still frame: with the fast paths, the kept picture of its
// unchanged commands), and without the fast paths (the renderer as it was before them).
void BM_HeadlessRender(benchmark::State& state) {
    SpriteScene scene(state.range(0) != 0);
    scene.renderer.setFastPaths(state.range(1) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.renderer.render(scene.list));
    }
}
BENCHMARK(BM_HeadlessRender)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"turned", "fast"})
    ->Unit(benchmark::kMicrosecond);

// Every frame different: the scene's groups move by a fraction of a pixel each frame, so
// nothing is kept of the whole frame but the pictures themselves.
void BM_HeadlessRenderMoving(benchmark::State& state) {
    SpriteScene scene(true);
    scene.renderer.setFastPaths(state.range(0) != 0);
    eng::Director* director = eng::Director::getInstance();
    const std::vector<eng::Node*> groups = director->getRunningScene()->getChildren();
    float shift = 0.0f;
    for (auto _ : state) {
        shift += 0.37f;
        for (eng::Node* group : groups) {
            group->setPositionX(group->getPositionX() + (shift > 10.0f ? -10.0f : 0.37f));
        }
        if (shift > 10.0f) {
            shift = 0.0f;
        }
        director->drawScene(scene.list);
        benchmark::DoNotOptimize(scene.renderer.render(scene.list));
    }
}
BENCHMARK(BM_HeadlessRenderMoving)->Arg(1)->Arg(0)->ArgName("fast")->Unit(benchmark::kMicrosecond);

void BM_FrameBuildAndRender(benchmark::State& state) {
    SpriteScene scene(true);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        director->drawScene(scene.list);
        benchmark::DoNotOptimize(scene.renderer.render(scene.list));
    }
}
BENCHMARK(BM_FrameBuildAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
