// Layout files (the screens' node and widget trees with their timelines): any text loads as a
// tree or as nothing, and a loaded tree lays out, draws and runs its timeline in a scene.
//
// Invariants: no crash and no memory error or leak; a loaded tree is no deeper than the loader's
// limit; it can be added to the running scene, stepped through frames (layout, draw list, the
// timeline's actions) and removed, after which the scene holds what it held before.

#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/layout_loader.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"

namespace {

int depthOf(const eng::Node* node) {
    int deepest = 0;
    for (const eng::Node* child : node->getChildren()) {
        const int depth = depthOf(child);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useRepositoryAssets();
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    // The shared sheet, so that widgets of the shipped layouts find their frames.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/SpriteSheetCommon.plist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::Director* director = eng::Director::getInstance();
    eng::Node* scene = director->getRunningScene();
    const std::size_t children = scene->getChildrenCount();

    eng::Node* top = eng::ui::LayoutLoader::createNodeFromText(text, "fuzz input");
    eng::ui::ActionTimeline* timeline =
        eng::ui::LayoutLoader::createTimelineFromText(text, "fuzz input");
    if (top) {
        TL_FUZZ_CHECK(depthOf(top) <= eng::ui::LayoutLoader::kMaxDepth + 1,
                      "a tree " + std::to_string(depthOf(top)) + " deep");
        scene->addChild(top);
        if (timeline) {
            top->runAction(timeline);
        }
        director->stepFrames(3);
        director->step(0.5f);
        top->removeFromParent();
    }
    eng::AutoreleasePool::drain();
    director->stepFrames(1);
    TL_FUZZ_CHECK(scene->getChildrenCount() == children, "the scene kept a node of the layout");
    return 0;
}
