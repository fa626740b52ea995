// The lobby tells the player, once, what became of their record: repaired after damage (the
// progress kept, no second welcome gift), started anew when nothing of it could be read, or not
// saved while the folder cannot be written; in the language chosen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/text_manager.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "support/raw_file.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::StartsWith;

class LobbyStoreNoticeTest : public LobbySceneTest {
  protected:
    // The game keeps its record in the store file of the writable folder (the common ground
    // gives it one in memory).
    static std::string useStoreFile() {
        eng::KeyValueStore::destroyInstance();
        return eng::FileUtils::getInstance()->getWritablePath() +
               eng::KeyValueStore::DEFAULT_FILE_NAME;
    }
    // The game ends (its record closed), the damage is done to the file, and a new start
    // enters the lobby.
    LobbyScene* restartAfter(const std::function<void()>& damage) {
        closePopups();
        frame();
        TienLenGameMatchManager::destroyInstance();
        ServerOffline::setMatchEngineProvider({});
        ServerOffline::destroyInstance();
        eng::KeyValueStore::destroyInstance();
        damage();
        startServer();
        LobbyScene* scene = openLobby();
        frame();
        return scene;
    }
    std::vector<NotifyPopup*> notices() const { return childrenOf<NotifyPopup>(lobby()); }
};

TEST_F(LobbyStoreNoticeTest, ARepairedRecordKeepsTheProgressAndSaysSoOnce) {
    const std::string path = useStoreFile();
    ASSERT_NE(enterWithGift(), nullptr);
    ASSERT_EQ(textOf(widget("TextBMMoneyUser")), "100.000");
    EXPECT_TRUE(notices().empty());

    // The file's header destroyed: SQLite refuses it whole, every row is still readable.
    restartAfter([&path] {
        std::string bytes = test_support::readRaw(path);
        std::fill_n(bytes.begin(), 100, '\0');
        test_support::writeRaw(path, bytes);
    });
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_THAT(noticeOf(notices()[0]), StartsWith(text(340) + "|"));
    EXPECT_EQ(text(340),
              "Your saved game was damaged and has been repaired. Everything that could still be "
              "read has been kept.");
    // The progress is there: the money, and no second welcome gift.
    runFor(3.0);
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), "100.000");
    EXPECT_EQ(popup(REWARD_POPUP), nullptr);
    pressOk(notices()[0]);
    runFor(1.0);
    EXPECT_TRUE(notices().empty());

    // Told once: entering the lobby again says nothing, nor does the next start.
    openLobby();
    frame();
    EXPECT_TRUE(notices().empty());
    runFor(3.0);
    restartAfter([] {});
    EXPECT_TRUE(notices().empty());
    runFor(3.0);  // the money label counts up to the balance
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), "100.000");
}

TEST_F(LobbyStoreNoticeTest, ARecordThatCannotBeReadStartsAnewAndSaysSo) {
    const std::string path = useStoreFile();
    ASSERT_NE(enterWithGift(), nullptr);
    restartAfter([&path] { test_support::writeRaw(path, std::string(4096, 'B')); });
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_THAT(noticeOf(notices()[0]), StartsWith(text(341) + "|"));
    EXPECT_EQ(text(341),
              "Your saved game was damaged and could not be read. The game starts anew.");
    // A first start again: the welcome gift comes, under the notice, and stays when the notice
    // is answered.
    eng::Node* gift = popup(REWARD_POPUP);
    ASSERT_NE(gift, nullptr);
    EXPECT_GT(notices()[0]->getLocalZOrder(), gift->getLocalZOrder());
    runFor(1.0);  // the notice opens
    pressOk(notices()[0]);
    runFor(1.0);
    EXPECT_TRUE(notices().empty());
    EXPECT_NE(popup(REWARD_POPUP), nullptr);
}

// No folder to write in (its place is taken by a file): the game runs on, and says once, in the
// language chosen, that nothing will be saved.
TEST_F(LobbyStoreNoticeTest, ARecordThatCannotBeSavedSaysSoOnceInTheChosenLanguage) {
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath();
    test_support::writeRaw(folder + "plain", "x");
    eng::FileUtils::getInstance()->setWritablePath(folder + "plain/data");
    const struct {
        Language language;
        const char* text;
    } cases[] = {
        {Language::ENGLISH,
         "The game's folder cannot be written. Your saved progress is shown, but new progress "
         "will not be saved until the folder can be written."},
        {Language::VIETNAMESE,
         "Kh\xC3\xB4ng th\xE1\xBB\x83 ghi v\xC3\xA0o th\xC6\xB0 m\xE1\xBB\xA5"
         "c c\xE1\xBB\xA7"
         "a tr\xC3\xB2 ch\xC6\xA1i."},
    };
    for (const auto& c : cases) {
        TextManager::getInstance()->setLanguageType(c.language);
        restartAfter([] {});
        EXPECT_EQ(eng::KeyValueStore::getInstance()->condition(),
                  eng::KeyValueStore::Condition::NotSaved);
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_THAT(noticeOf(notices()[0]), StartsWith(c.text));
        EXPECT_THAT(noticeOf(notices()[0]), StartsWith(text(342) + "|"));
        closePopups();
        openLobby();
        frame();
        EXPECT_TRUE(notices().empty());
    }
}

}  // namespace
