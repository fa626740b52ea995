#pragma once

// A running scene over a temporary asset folder, for the tests of textures, sheets, sprites,
// labels, widgets and layout files.

#include <string>

#include "engine/director.h"
#include "engine/media/font_cache.h"
#include "engine/media/support/media_test_support.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "kernel_support.h"

class AssetSceneTest : public media_test::AssetFolderTest {
  protected:
    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;

    void SetUp() override {
        media_test::AssetFolderTest::SetUp();
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        scene = eng::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::destroyInstance();
        media_test::AssetFolderTest::TearDown();
    }

    void writePng(const std::string& path, int width, int height) {
        writeAsset(path, media_test::pngBytes(width, height));
    }
    // A sheet texture and a sheet naming frames of it by the first-dot rule.
    void writeSheet(const std::string& sheet, int width, int height, const std::string& frames) {
        writePng(eng::SpriteFrameCache::getTextureFileNameForSheet(sheet), width, height);
        writeAsset(sheet, "{\"frames\": {" + frames + "}}");
    }

    // The widget pictures of the UI tests, loaded, and the font description they use: button
    // states of 100 x 40, an empty box of 20 x 20, a tick of 16 x 16 and a bar of 100 x 8.
    void loadWidgetPictures() {
        writeSheet("ui/SpriteSheetCommon.plist", 128, 128,
                   "\"btn/normal.png\": {\"rect\": [0, 0, 100, 40]},"
                   "\"btn/pressed.png\": {\"rect\": [0, 40, 100, 40]},"
                   "\"btn/disabled.png\": {\"rect\": [0, 80, 100, 40]},"
                   "\"box/empty.png\": {\"rect\": [100, 0, 20, 20]},"
                   "\"box/tick.png\": {\"rect\": [100, 20, 16, 16]},"
                   "\"bar.png\": {\"rect\": [0, 120, 100, 8]}");
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "ui/SpriteSheetCommon.plist"));
        writeAsset("ui/fonts/font_normal.fnt", "{ \"font\": \"DejaVuSans.ttf\", \"size\": 24 }");
    }
};
