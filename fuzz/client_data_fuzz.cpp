// The data files the screens read, and the remote texts that replace them: the screens' texts
// ("localize.json"), the card faces' layers ("card_define.json"), the news pages and their
// showing policy ("news.json") and the window of the seasonal decoration
// ("event_decor_data.json"). One of them (chosen by the first byte) is replaced by the rest of the
// input, written in an overlay folder searched before the shipped one, which reaches the readers
// exactly as a remote text would; then the start-up loads it and the screens read it.
//
// Invariants: no crash and no memory error or leak; the text of every id, formatted as a template
// with arguments, stays within the formatter's bounds; every card index, known or not, gives a
// face and a small face; the news policy and the decoration window read without failing.

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/card_store.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const kFiles[] = {"localize.json", "card_define.json", "news.json",
                              "event_decor_data.json"};

std::string overlay() {
    return fuzz::scratchFolder() + "/overlay";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(overlay());
    fuzz::useRepositoryAssets({overlay(), "data"});
    eng::KeyValueStore::setInstance(eng::KeyValueStore::openInMemory());
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/SpriteSheetCard2.plist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const char* file = kFiles[input.below(4)];
    const int language = static_cast<int>(input.below(3));
    const std::string path = overlay() + "/" + file;
    fuzz::writeFile(path, input.rest());
    eng::KeyValueStore::getInstance()->setIntegerForKey(TextManager::kLanguageKey, language);

    TextManager::destroyInstance();
    TextManager::getInstance()->loadData("localize.json");
    for (int id = -1; id <= 200; ++id) {
        const std::string text = GameUtils::getTextById(id);
        const std::string formatted = GameUtils::formatTemplate(text, {"Minh", "1.000", "3"});
        TL_FUZZ_CHECK(formatted.size() <= text.size() * 10016 + 64,
                      "text " + std::to_string(id) + " formats to " +
                          std::to_string(formatted.size()) + " bytes");
    }

    CardStore::destroyInstance();
    CardStore::getInstance()->loadCardDefine("card_define.json");
    for (int index = -1; index <= 53; ++index) {
        eng::Sprite* face = CardStore::getInstance()->getCardFront(index);
        TL_FUZZ_CHECK(face != nullptr, "no face for card " + std::to_string(index));
        eng::Sprite* small = CardStore::getInstance()->getCardFrontSmall(index);
        TL_FUZZ_CHECK(small != nullptr, "no small face for card " + std::to_string(index));
    }
    CardStore::destroyInstance();

    UserData* user = UserData::getInstance();
    user->shouldShowDailyNews(17);
    user->updateNewsShowCounter(17);
    user->isEventDecorEnabled();
    UserData::destroyInstance();
    TextManager::destroyInstance();
    eng::AutoreleasePool::drain();
    std::remove(path.c_str());
    return 0;
}
