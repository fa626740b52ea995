// The lobby's notifications (money, language, closed interstitials, sign-out, the rating flow),
// its badges, and the new-mail rule that the gameplay scene shares.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/rating_popup.h"
#include "client/rating_popup_thank.h"
#include "client/user_data.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "engine/ui/text.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_table_new.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using ::testing::StartsWith;

eng::Value map(std::initializer_list<std::pair<const std::string, eng::Value>> entries) {
    return eng::Value(eng::ValueMap(entries));
}

// The three badge look-ups follow child names without testing for null, so call them only once the
// lobby is open; placeBadge also needs a city that has a panel.
class LobbyNotificationTest : public LobbySceneTest {
  protected:
    bool shopBadge() const {
        return widget("ButtonShop")->getChildByName("ImageNotify")->isVisible();
    }
    bool mailBadge() const {
        return widget("ButtonMail")->getChildByName("ImageNotify")->isVisible();
    }
    static bool placeBadge(int city) {
        eng::Node* lock =
            LobbyPlace::getLobbyPlaceByID(city)->getLayout()->getDescendantByName("PanelLock");
        return lock->getChildByName("ImageNotify")->isVisible();
    }
};

// No frame is run between a money change and the check after it, so setMoney has to reach the
// badges before it returns. The amounts sit exactly on the prices: a comparison with > in place of
// >= would fail at 50,000 and at 10,000,000.
TEST_F(LobbyNotificationTest, AMoneyChangeRefreshesTheShopBadgeTheOpenRowsAndTheCities) {
    LobbyScene* scene = enterWithGift();
    // Exactly the price of the cheapest table for sale lights the badge; a unit less does not.
    UserData::getInstance()->setMoney(50000);
    EXPECT_TRUE(shopBadge());
    UserData::getInstance()->setMoney(49999);
    EXPECT_FALSE(shopBadge());
    // The cities' buy badges follow their prices (city 4 costs 10,000,000).
    EXPECT_FALSE(placeBadge(4));
    UserData::getInstance()->setMoney(10000000);
    EXPECT_TRUE(placeBadge(4));
    // The open shop's rows follow too.
    UserData::getInstance()->setMoney(100);
    tap(widget("ButtonShop"));
    runFor(0.3);
    ASSERT_NE(popup(LOBBY_SHOP_TABLE_BOARD), nullptr);
    // Rows exist only while the shop is open, so this one is looked up after the tap. Its table
    // costs 50,000: with 100 the badge stays dark, and 60,000 lights it without the shop being
    // opened again.
    eng::Node* rowBadge =
        LobbyTableNew::getLobbyTableByID(2)->getLayout()->getDescendantByName("ImageNotify");
    EXPECT_FALSE(rowBadge->isVisible());
    UserData::getInstance()->setMoney(60000);
    EXPECT_TRUE(rowBadge->isVisible());
    // A stored reply without tables: the shop badge goes out and the cities are still refreshed.
    deliver(R"({"message_id":10,"result":1,"city_id":9,"money":20000000})");
    // The new money of 20,000,000 would cover the 50,000 table, but the stored reply lists no
    // tables to offer. City 4 was out of reach at 60,000, so its lit badge shows that the reply's
    // money got to the cities.
    EXPECT_FALSE(shopBadge());
    EXPECT_TRUE(placeBadge(4));
    EXPECT_EQ(scene->getTablesData(),
              R"({"message_id":10,"result":1,"city_id":9,"money":20000000})");
}

TEST_F(LobbyNotificationTest, TheLanguageChangeRereadsTheTexts) {
    enterWithGift();
    auto* hint = dynamic_cast<eng::ui::TextBMFont*>(widget("TextVideoHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "Watch a video for money");
    // The text manager is switched before the notice goes out, because the labels take their new
    // texts from it when the notice arrives. In the other order they would read the old language
    // again.
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    notify(CHANGE_LANGUAGE, map({{"language_type", eng::Value(0)}}));
    EXPECT_EQ(hint->getString(),
              "Xem video nh\xE1\xBA\xAD"
              "n ti\xE1\xBB\x81n");
    auto* title = dynamic_cast<eng::ui::TextBMFont*>(
        LobbyPlace::getLobbyPlaceByID(1)->getLayout()->getDescendantByName("TextTitle"));
    EXPECT_EQ(title->getString(), "B\xC3\xA0n 2 ng\xC6\xB0\xE1\xBB\x9Di");
}

TEST_F(LobbyNotificationTest, AnInterstitialClosedForExitGameAsksToQuitAndYesEndsTheApplication) {
    LobbyScene* scene = enterWithGift();
    // Four payloads that must open nothing: another function's name, no name at all, an empty
    // value instead of a map, and a name that is a number. The last two must be survived as well
    // as ignored.
    for (const eng::Value& other : {map({{"name_function", eng::Value("getmoneybonus")}}),
                                    map({{"closed", eng::Value(true)}}), eng::Value(),
                                    map({{"name_function", eng::Value(7)}})}) {
        notify(INTERSTITIAL_HIDE, other);
        EXPECT_EQ(scene->getParent()->getChildByTag(YES_NO_CONFIRM_POPUP), nullptr);
    }
    notify(INTERSTITIAL_HIDE,
           map({{"name_function", eng::Value("exitgame")}, {"closed", eng::Value(true)}}));
    eng::Node* confirm = scene->getParent()->getChildByTag(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    EXPECT_THAT(questionOf(confirm), StartsWith("Do you want to quit the game?||Quit|No|"));
    EXPECT_EQ(confirm->getLocalZOrder(), 300);
    runFor(0.3);
    answer(confirm, false);
    runFor(0.2);
    EXPECT_EQ(scene->getParent()->getChildByTag(YES_NO_CONFIRM_POPUP), nullptr);
    EXPECT_FALSE(director->isEnded());
    // This payload has no "closed" member and the question opens all the same, so the name alone
    // decides. The popup is looked up anew below because the first one was removed after No.
    notify(INTERSTITIAL_HIDE, map({{"name_function", eng::Value("exitgame")}}));
    runFor(0.3);
    answer(scene->getParent()->getChildByTag(YES_NO_CONFIRM_POPUP), true);
    EXPECT_TRUE(director->isEnded());
}

TEST_F(LobbyNotificationTest, TheSignOutIsStoredAndTheRatingFlowOpensItsDialogs) {
    LobbyScene* scene = enterWithGift();
    EXPECT_FALSE(eng::KeyValueStore::getInstance()->getBoolForKey("pgsignout", false));
    notify(PLAY_GAME_SERVICE_SIGNED_OUT, eng::Value("signout"));
    EXPECT_TRUE(eng::KeyValueStore::getInstance()->getBoolForKey("pgsignout", false));

    notify(SHOW_RATING_AND_REVIEW,
           map({{"state", eng::Value(3)}, {"condition", eng::Value("level_up")}}));
    // The prompt is queued as an action, so it is missing right after the notice and there one
    // frame later. The thanks dialog further down needs no frame: it is open as soon as its notice
    // returns.
    EXPECT_EQ(scene->getChildByTag(RATING_POPUP), nullptr);
    frame();  // the call-back runs at the scene's next action step
    auto* prompt = dynamic_cast<RatingPopup*>(scene->getChildByTag(RATING_POPUP));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getStateRating(), 3);
    EXPECT_EQ(prompt->getConditionOpen(), "level_up");

    notify(COMPLETED_APP_REVIEW, eng::Value());
    eng::Node* thanks = scene->getChildByTag(RATING_POPUP_THANK);
    ASSERT_NE(thanks, nullptr);
    auto* thank = dynamic_cast<RatingPopupThank*>(thanks);
    ASSERT_NE(thank, nullptr);
    EXPECT_EQ(thank->getType(), RatingPopupThank::Type::STORE_REVIEW);
    EXPECT_FALSE(thank->getCallbackOK());
    EXPECT_EQ(thanks->getLocalZOrder(), 300);
}

TEST_F(LobbyNotificationTest, MailIsNewWhileARewardWaitsOrAMailIsUnread) {
    // Nothing counts as new without mail.
    for (const char* none : {"", "null", "[]", "{}", "not json"}) {
        EXPECT_FALSE(LobbyScene::hasNewMail(none)) << none;
    }
    // A mail's key is its type, an underscore and its id: type "read" with id "rules" gives
    // "read_rules", which is in this list, so that mail is not new. The id "rule" gives
    // "read_rule" and a missing id gives "read_"; neither is in the list, so both are new. For a
    // reward mail the list does not count: "reward_gift" is in it and the mail is still new.
    UserData::getInstance()->setMailRead({"read_rules", "reward_gift"});
    EXPECT_FALSE(LobbyScene::hasNewMail(R"([{"mailbox_type":"read","mailbox_id":"rules"}])"));
    EXPECT_TRUE(LobbyScene::hasNewMail(R"([{"mailbox_type":"read","mailbox_id":"news"}])"));
    // A reward mail is new until it is claimed, even when it was read.
    EXPECT_TRUE(LobbyScene::hasNewMail(R"([{"mailbox_type":"reward","mailbox_id":"gift"}])"));
    // Keys compare as whole texts; missing members read as empty.
    EXPECT_TRUE(LobbyScene::hasNewMail(R"([{"mailbox_type":"read","mailbox_id":"rule"}])"));
    EXPECT_TRUE(LobbyScene::hasNewMail(R"([{"mailbox_type":"read"}])"));
    EXPECT_TRUE(LobbyScene::hasNewMail("[1,2]"));  // the key "_" is in no read list

    LobbyScene* scene = enterWithGift();
    EXPECT_TRUE(mailBadge());
    // The read list set at the start of the test still holds, so the one mail in this reply,
    // "read_rules", counts as read and checkNewMail has to put the badge out.
    deliver(R"({"message_id":43,"mailbox_list":[{"mailbox_type":"read","mailbox_id":"rules"}]})");
    scene->checkNewMail();
    EXPECT_FALSE(mailBadge());
}

TEST_F(LobbyNotificationTest, TheBackKeyDoesNothingInTheLobby) {
    LobbyScene* scene = enterWithGift();
    backKey();
    // The key gets 0.2 s to take effect; checked at once, a delayed change of scene or a late
    // request would go unseen.
    runFor(0.2);
    EXPECT_EQ(lobby(), scene);
    EXPECT_FALSE(director->isEnded());
    EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
