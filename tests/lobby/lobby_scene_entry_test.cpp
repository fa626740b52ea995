// The lobby's entry against the real offline server: the requests it sends when it enters, the
// replies that come back in the next frame and what the screen makes of them; and leaving.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/pending_notices.h"
#include "client/scene_manager.h"
#include "client/user_data.h"
#include "engine/ui/helper.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

class LobbyEntryTest : public LobbySceneTest {
  protected:
    // The first start: the lobby opens on a fresh record and reads the first answers.
    LobbyScene* enterFirstTime() {
        startServer();
        LobbyScene* scene = openLobby();
        frame();
        return scene;
    }
};

TEST_F(LobbyEntryTest, TheFirstEntryAsksForItsDataInOneFrameAndNoRatingCheck) {
    startServer();
    ASSERT_NE(openLobby(), nullptr);
    EXPECT_THAT(pendingRequestIds(), ElementsAre(3, 26, 28, 46));
    EXPECT_EQ(pendingRequests()[0], R"({"message_id":3,"version_code":0,"where":"lobby"})");
    frame();
    // The server answers in the requests' order, with its hourly state before the profile.
    EXPECT_THAT(takeReplyIds(), ElementsAre(33, 4, 27, 33, 29, 47));
    EXPECT_TRUE(pendingRequestIds().empty());
}

TEST_F(LobbyEntryTest, TheProfileFillsThePlayerCitiesAndBadges) {
    LobbyScene* scene = enterFirstTime();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(textOf(widget("TextBMNameUser")), "You");  // the unnamed player, in English
    EXPECT_EQ(textOf(widget("TextLevel")), "Lv. 1");
    EXPECT_EQ(dynamic_cast<eng::ui::Slider*>(widget("LevelSlider"))->getPercent(), 0);
    EXPECT_EQ(UserData::getInstance()->getAvatarLink(), "BotAvatar/54.png");
    EXPECT_NE(widget("PanelAvatar")->getChildByTag(0), nullptr);

    // Cities 1, 3 and 4 have panels (2 has none); every city is unlocked on the first run.
    std::vector<int> ids;
    for (LobbyPlace* place : scene->getPlaces()) {
        ids.push_back(place->getID());
        EXPECT_EQ(place->getState(), LobbyPlace::State::UNLOCKED);
    }
    EXPECT_THAT(ids, ElementsAre(1, 3, 4));
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(3), scene->getPlaces()[1]);
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(2), nullptr);
    EXPECT_EQ(textOf(widget("PanelRoom4")->getChildByName("TextTitle")), "4-player tables");

    // The panels grow one after the other, 0.5 s, 0.625 s and 0.75 s after the reply.
    eng::Node* rooms[] = {widget("PanelRoom2"), widget("PanelRoom4"), widget("PanelRoomJackpot")};
    for (eng::Node* room : rooms) {
        EXPECT_TRUE(room->isVisible());
        EXPECT_FLOAT_EQ(room->getScaleX(), 0.0f);
    }
    runFor(0.55);
    EXPECT_GT(rooms[0]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(rooms[1]->getScaleX(), 0.0f);
    runFor(0.1);
    EXPECT_GT(rooms[1]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(rooms[2]->getScaleX(), 0.0f);
    runFor(2.0);
    for (eng::Node* room : rooms) {
        EXPECT_FLOAT_EQ(room->getScaleX(), 1.0f);
    }

    // No table is affordable with no money; the welcome gift is a reward mail.
    EXPECT_FALSE(widget("ButtonShop")->getChildByName("ImageNotify")->isVisible());
    EXPECT_TRUE(widget("ButtonMail")->getChildByName("ImageNotify")->isVisible());
    EXPECT_FALSE(scene->getTablesData().empty());
    EXPECT_EQ(scene->getMailboxData().rfind(R"([{"mailbox_id":"welcome_gift",)", 0), 0u);
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLuckyValue(), 5.0f);
    EXPECT_EQ(textOf(widget("TextBMFreeGold")), "+50.000");
}

TEST_F(LobbyEntryTest, TheFirstStartGiftIsCollectedThenTheAvatarBoardOpens) {
    LobbyScene* scene = enterFirstTime();
    eng::Node* reward = popup(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(textIn(reward, "TextContent"), "Welcome to Velmora! Here is a gift for you.");
    EXPECT_EQ(textIn(eng::ui::Helper::seekWidgetByName(reward, "ButtonGetGold"), "Label"),
              "+100.000");
    claim(reward);
    EXPECT_THAT(pendingRequestIds(), ElementsAre(13));
    frame();  // reply 14 counts the money on the label
    runFor(1.1);
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), "100.000");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 100000.0);
    // The money now reaches table 2's price: the shop badge lights.
    EXPECT_TRUE(widget("ButtonShop")->getChildByName("ImageNotify")->isVisible());
    // One second after the claim the avatar board opens on the engine scene.
    eng::Node* board = scene->getParent()->getChildByTag(CHANGE_AVATAR_POPUP);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(dynamic_cast<ChangeAvatarPopup*>(board), nullptr);
    EXPECT_EQ(board->getLocalZOrder(), 300);
}

TEST_F(LobbyEntryTest, TheHourlyButtonCountsDownToTheNextClaimAndTheVideoLadderPulses) {
    enterFirstTime();
    // The first hourly claim is 15 minutes away.
    auto* button = widget("ButtonHourlyBonus");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(textOf(widget("BMLabelCountDown")), "00:15:00");
    EXPECT_EQ(textOf(widget("BMLabelMoney")), "+50.000");
    EXPECT_TRUE(widget("BMLabelTitle")->isVisible());
    EXPECT_FALSE(widget("ImgGet")->isVisible());
    runFor(61.0);
    EXPECT_EQ(textOf(widget("BMLabelCountDown")), "00:13:59");
    // The ladder is enabled and its gift is due now: the free-gold button gives way to it.
    EXPECT_FALSE(widget("ButtonFreeGold")->isVisible());
    EXPECT_TRUE(widget("ButtonVideoBonusReward")->isVisible());
    EXPECT_TRUE(widget("ImageGlow0")->isVisible());
    EXPECT_GT(widget("ImageBox")->getNumberOfRunningActions(), 0u);
}

TEST_F(LobbyEntryTest, LeavingTheScreenStopsTheRepliesAndNotifications) {
    LobbyScene* scene = enterFirstTime();
    scene->retain();
    SceneManager::getInstance()->openScene(SceneID::TIENLEN_GAME,
                                           eng::Value(eng::ValueMapIntKey{}));
    runFor(0.5);  // the fade lets the lobby go
    EXPECT_EQ(lobby(), nullptr);
    EXPECT_FALSE(scene->isRunning());
    const std::string before = scene->getMailboxData();
    deliver(R"({"message_id":43,"mailbox_list":[]})");
    EXPECT_EQ(scene->getMailboxData(), before);
    eng::Node* badge = eng::ui::Helper::seekWidgetByName(scene->getRootNode(), "ButtonShop")
                           ->getChildByName("ImageNotify");
    ASSERT_FALSE(badge->isVisible());
    UserData::getInstance()->setMoney(1e9);  // notification 101 no longer reaches the lobby
    EXPECT_FALSE(badge->isVisible());
    scene->release();
}

TEST_F(LobbyEntryTest, ANoticeLeftForTheLobbyIsShownOnceWhenItOpens) {
    startServer();
    PendingNotices::post("You left a match before it ended, so $6.000 was taken.");
    openLobby();
    frame();
    ASSERT_EQ(popups(NOTIFY_POPUP).size(), 1u);
    EXPECT_EQ(textIn(popup(NOTIFY_POPUP), "TextContent"),
              "You left a match before it ended, so $6.000 was taken.");
    EXPECT_FALSE(PendingNotices::hasAny());
    closePopups();

    // The next entry shows it no more.
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
    runFor(0.5);
    ASSERT_NE(lobby(), nullptr);
    EXPECT_EQ(popup(NOTIFY_POPUP), nullptr);
}

TEST_F(LobbyEntryTest, EveryEntryAfterAMatchSendsTheRatingCheckOnlyWhenTheSwitchAllows) {
    // Without a host the rating prompt is off, so even after a match no check goes out.
    startServer();
    LobbyScene::_backFromGameScene = true;
    openLobby();
    EXPECT_THAT(pendingRequestIds(), ElementsAre(3, 26, 28, 46));
}

}  // namespace
