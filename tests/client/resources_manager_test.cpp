// Resource loading: the start-up list, the kinds and sheet textures, the unique-list rule, the two
// halves of a load and their call-backs, sheets whose texture arrives late or never, and the
// unloading that this program's lists never trigger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/resources_manager.h"
#include "client/scene_manager.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "engine/media/support/media_test_support.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

using client_test::ClientTest;
using Type = ResourcesDefine::LoadingType;
using Kind = ResourcesDefine::Kind;

// The order is part of the checks: the splash list must start with these five in this order, and
// tests pick single sheets by index.
const std::vector<std::string> kSheets = {
    "ui/SpriteSheetCommon.plist", "ui/SpriteSheetNewLobbyScene.plist",
    "ui/SpritesheetTLGameplayScene.plist", "plist/SpriteSheetCard2.plist",
    "ui/SpriteSheetGameIcon.plist"};

// Fixture that writes small sheets, makes a scene id current and hands over textures on demand, so
// a test can look at a load before and after its background half.
class ResourcesManagerTest : public ClientTest {
  protected:
    // A sheet of one frame named after the sheet, with its texture.
    void writeSheet(const std::string& sheet) {
        // The sheet cache itself derives the texture's name, so the file lies where the cache will
        // look for it.
        writeAsset(eng::SpriteFrameCache::getTextureFileNameForSheet(sheet),
                   media_test::pngBytes(8, 8));
        // The frame is named after its sheet, so hasFrame() can tell which of several sheets was
        // registered.
        writeAsset(sheet, "{\"frames\": {\"" + frameOf(sheet) + "\": {\"rect\": [0, 0, 8, 8]}}}");
    }
    static std::string frameOf(const std::string& sheet) { return sheet + "/frame.png"; }
    static bool hasFrame(const std::string& sheet) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameOf(sheet)) !=
               nullptr;
    }
    // Opens a scene id for the loader (the current id is all it reads).
    static void makeCurrent(SceneID id) {
        // The scene is a bare one without a screen in it, so entering it starts no load and the
        // test makes the call itself. The builder is taken out again once the id is set.
        SceneManager::setSceneBuilder(id, [] { return eng::Scene::create(); });
        SceneManager::getInstance()->openScene(id, eng::Value());
        SceneManager::setSceneBuilder(id, nullptr);
    }
    // Lets the texture worker finish and hands its textures over.
    void deliverTextures() {
        // Waiting alone is not enough: the worker finishes the files, and the frame after it hands
        // the textures over and runs what depends on them.
        director->getTextureCache()->waitForAsyncLoads();
        frame();
    }
    // Keeps order and repeats, so a comparison of paths checks both.
    static std::vector<std::string> paths(const ResourcesManager::ResourceList& list) {
        std::vector<std::string> out;
        for (const ResourcesDefine* entry : list) {
            out.push_back(entry->getPath());
        }
        return out;
    }
    // Each entry starts with one reference that belongs to the test; releaseList() gives it back.
    // Equal names still make separate entries.
    static ResourcesManager::ResourceList makeList(const std::vector<std::string>& names) {
        ResourcesManager::ResourceList list;
        for (const std::string& name : names) {
            list.push_back(new ResourcesDefine(name, Type::SYNC));
        }
        return list;
    }
    // Clears the list after releasing, so no pointer to a released entry stays in it.
    static void releaseList(ResourcesManager::ResourceList& list) {
        for (ResourcesDefine* entry : list) {
            entry->release();
        }
        list.clear();
    }
};

TEST_F(ResourcesManagerTest, OnlyTheStartUpSceneHasAListTheFiveSheetsThenEverySoundEffect) {
    ResourcesManager* loader = ResourcesManager::getInstance();
    EXPECT_EQ(loader->getResources(SceneID::NONE), nullptr);
    EXPECT_EQ(loader->getResources(SceneID::LOBBY), nullptr);
    EXPECT_EQ(loader->getResources(SceneID::TIENLEN_GAME), nullptr);
    const ResourcesManager::ResourceList* list = loader->getResources(SceneID::SPLASH);
    ASSERT_NE(list, nullptr);
    // Five sheets and 31 sound entries.
    ASSERT_EQ(list->size(), 36u);
    std::vector<std::string> expected = kSheets;
    // Follows the map's own order, so the sounds must be listed in that order as well.
    for (const auto& [event, file] : SoundManager::getInstance()->getMaps()) {
        expected.push_back(file);  // one per event, shared files included
    }
    EXPECT_EQ(paths(*list), expected);
    // The list splits at index 5: sheets load in the background, sounds at once.
    for (std::size_t i = 0; i < list->size(); ++i) {
        EXPECT_EQ((*list)[i]->getLoadingType(), i < 5 ? Type::ASYNC : Type::SYNC) << i;
        EXPECT_EQ((*list)[i]->getKind(), i < 5 ? Kind::SHEET : Kind::SOUND) << i;
    }
}

TEST_F(ResourcesManagerTest, KindsComeFromTheExtensionAndSheetTexturesFromTheFirstDot) {
    // The kind ignores the case of the extension. The texture name is cut at the first dot of the
    // whole path, so "ui.old/sheet.plist" gives "ui" plus ".png". Kinds other than sheets give an
    // empty name.
    const struct {
        const char* path;
        Kind kind;
        const char* texture;
    } table[] = {
        {"ui/SpriteSheetCommon.plist", Kind::SHEET, "ui/SpriteSheetCommon.png"},
        {"ui.old/sheet.plist", Kind::SHEET, "ui.png"},
        {"a/B.PLIST", Kind::SHEET, "a/B.png"},
        {"bg.png", Kind::IMAGE, ""},
        {"bg.JPG", Kind::IMAGE, ""},
        {"sound/a.mp3", Kind::SOUND, ""},
        {"sound/a.wav", Kind::SOUND, ""},
        {"sound/a.ogg", Kind::NONE, ""},
        {"noextension", Kind::NONE, ""},
    };
    for (const auto& row : table) {
        ResourcesDefine entry(row.path, Type::SYNC);
        EXPECT_EQ(entry.getKind(), row.kind) << row.path;
        EXPECT_EQ(entry.getTextureNameFromPlist(), row.texture) << row.path;
        entry.load();  // an unknown kind, or a missing file, loads nothing and fails nothing
        // Nothing was loaded, so this also covers unloading an entry that has nothing to give
        // back.
        entry.unload();
    }
}

TEST_F(ResourcesManagerTest, TheUniqueListKeepsAsOrderAndRepeatsAndDropsWhatBHas) {
    ResourcesManager* loader = ResourcesManager::getInstance();
    // x.png stands twice, to show that only names in b are dropped and repeats within a stay.
    ResourcesManager::ResourceList a = makeList({"x.png", "y.png", "x.png", "z.mp3"});
    ResourcesManager::ResourceList b = makeList({"y.png", "w.png"});
    EXPECT_EQ(paths(loader->getUniqueResourcesFromList(a, {})),
              (std::vector<std::string>{"x.png", "y.png", "x.png", "z.mp3"}));
    // Only y.png is in both lists; w.png is in b alone and is not added.
    EXPECT_EQ(paths(loader->getUniqueResourcesFromList(a, b)),
              (std::vector<std::string>{"x.png", "x.png", "z.mp3"}));
    // One reference from makeList() and one from the working list. The second x.png is an entry of
    // its own and adds nothing here.
    EXPECT_EQ(a[0]->getReferenceCount(), 2u);  // retained by the working list too
    // Subtracting b from itself replaces the working list with an empty one. That lets go of a's
    // entries, hence the count of 1 on the next check, before the test releases its own
    // references.
    EXPECT_TRUE(loader->getUniqueResourcesFromList(b, b).empty());
    EXPECT_EQ(a[0]->getReferenceCount(), 1u);
    releaseList(a);
    releaseList(b);
}

TEST_F(ResourcesManagerTest, StartUpPreloadsTheSoundsAtOnceAndFinishesAfterTheFifthTexture) {
    for (const std::string& sheet : kSheets) {
        writeSheet(sheet);
    }
    makeCurrent(SceneID::SPLASH);
    std::vector<std::string> log;
    ResourcesManager* loader = ResourcesManager::getInstance();
    loader->loadResources([&log] { log.push_back("sync"); }, [&log] { log.push_back("async"); });
    // No frame has run yet: the synchronous call-back comes from inside loadResources(), the other
    // one waits for the textures.
    EXPECT_EQ(log, std::vector<std::string>{"sync"});
    for (const auto& [event, file] : SoundManager::getInstance()->getMaps()) {
        EXPECT_TRUE(audio()->isEffectPreloaded(file)) << file;
    }
    EXPECT_EQ(loader->getWorkingList().size(), 5u);  // the sounds left the working list
    // One pending load per sheet; the count reaches 0 when the last texture is handed over, and
    // only then is "async" logged.
    EXPECT_EQ(loader->getPendingCount(), 5);

    deliverTextures();
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "async"}));
    EXPECT_EQ(loader->getPendingCount(), 0);
    for (const std::string& sheet : kSheets) {
        EXPECT_TRUE(hasFrame(sheet)) << sheet;
    }
}

TEST_F(ResourcesManagerTest, ASheetThatNeverLoadsStillCountsDownSoTheLoadFinishes) {
    // Only the sheets at 0 and 3 get files; the other three have neither sheet nor texture.
    writeSheet(kSheets[0]);
    writeSheet(kSheets[3]);
    makeCurrent(SceneID::SPLASH);
    int done = 0;
    ResourcesManager::getInstance()->loadResources(nullptr, [&done] { ++done; });
    deliverTextures();
    // Exactly one call: the three missing textures count down like the two that arrive, and the
    // call-back does not run per sheet.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(hasFrame(kSheets[0]));
    EXPECT_TRUE(hasFrame(kSheets[3]));
    EXPECT_FALSE(hasFrame(kSheets[1]));
}

TEST_F(ResourcesManagerTest, AScreenWithoutAListGetsBothCallBacksAtOnceSynchronousFirst) {
    makeCurrent(SceneID::LOBBY);
    std::vector<std::string> log;
    ResourcesManager::getInstance()->loadResources([&log] { log.push_back("sync"); },
                                                   [&log] { log.push_back("async"); });
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "async"}));
    // The lobby has no list, so this call reaches both call-backs at once and has to cope with
    // each being unset.
    ResourcesManager::getInstance()->loadResources(nullptr, nullptr);  // unset call-backs
}

TEST_F(ResourcesManagerTest, AListWithNoTextureToWaitForFinishesBothHalvesAtOnce) {
    ResourcesManager* loader = ResourcesManager::getInstance();
    // The lobby starts without a list; adding an entry gives it one.
    loader->addResourceToScene(SceneID::LOBBY, "sound/effect/flush.mp3", Type::SYNC);
    // A sound wrongly listed as ASYNC loads nothing in the background and holds nothing up.
    loader->addResourceToScene(SceneID::LOBBY, "sound/effect/straight.mp3", Type::ASYNC);
    makeCurrent(SceneID::LOBBY);
    std::vector<std::string> log;
    loader->loadResources([&log] { log.push_back("sync"); }, [&log] { log.push_back("async"); });
    // No frame has run, so nothing was pending although one entry is marked ASYNC.
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "async"}));
    EXPECT_TRUE(audio()->isEffectPreloaded("sound/effect/flush.mp3"));
}

TEST_F(ResourcesManagerTest, UnloadingNeedsASharedListAndThenUnloadsWhatTheCurrentOneLacks) {
    for (const std::string& sheet : kSheets) {
        writeSheet(sheet);
    }
    makeCurrent(SceneID::SPLASH);
    ResourcesManager* loader = ResourcesManager::getInstance();
    loader->loadResources(nullptr, nullptr);
    deliverTextures();
    loader->unloadUnusedResources();  // no shared list: everything stays
    EXPECT_TRUE(hasFrame(kSheets[0]));
    EXPECT_TRUE(audio()->isEffectPreloaded("sound/effect/flush.mp3"));

    // The list under NONE serves as the shared list. What gets unloaded is the shared entries that
    // the current scene's list lacks.
    loader->addResourceToScene(SceneID::NONE, kSheets[0], Type::ASYNC);
    loader->addResourceToScene(SceneID::NONE, "sound/effect/flush.mp3", Type::SYNC);
    loader->addResourceToScene(SceneID::NONE, "extra.mp3", Type::SYNC);
    loader->unloadUnusedResources();  // all but extra.mp3 are on the splash list
    EXPECT_TRUE(hasFrame(kSheets[0]));
    makeCurrent(SceneID::LOBBY);  // no list of its own: nothing is unloaded
    loader->unloadUnusedResources();
    EXPECT_TRUE(hasFrame(kSheets[0]));
    // Now the lobby has a list, and it holds none of the three shared entries, so all of them go:
    // the sheet with its frames and texture, and the sound.
    loader->addResourceToScene(SceneID::LOBBY, "other.png", Type::SYNC);
    loader->unloadUnusedResources();
    EXPECT_FALSE(hasFrame(kSheets[0]));
    EXPECT_FALSE(audio()->isEffectPreloaded("sound/effect/flush.mp3"));
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("ui/SpriteSheetCommon.png"), nullptr);
}

TEST_F(ResourcesManagerTest, TexturesStillArrivingForAManagerThatIsGoneDoNothing) {
    for (const std::string& sheet : kSheets) {
        writeSheet(sheet);
    }
    makeCurrent(SceneID::SPLASH);
    int done = 0;
    ResourcesManager::getInstance()->loadResources(nullptr, [&done] { ++done; });
    // The manager goes while its five loads are still under way. A new one is made at once, so a
    // late texture could also be credited to the wrong instance.
    ResourcesManager::destroyInstance();
    ResourcesManager::getInstance();
    deliverTextures();
    EXPECT_EQ(done, 0);
    // The texture files did arrive, yet the sheet is not registered either: the dropped load
    // leaves no trace in the frame cache.
    EXPECT_FALSE(hasFrame(kSheets[0]));
}

}  // namespace
