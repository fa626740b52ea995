// The gameplay scene's replies and notifications between matches (the money rescue, the profile
// badge, the rating prompt, the jackpot checks, the ticket refusals, the help view, the way out)
// and messages the scene cannot trust: none of them may crash it, before the deal, during a match
// or after the result.

#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/notify_popup.h"
#include "client/rating_popup_thank.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/page_view.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/rule_details.h"
#include "gameplay/support/scene_fixture.h"
#include "gameplay/tutorial_view.h"
#include "lobby/continue_to_play_confirm_popup.h"

namespace gameplay_test {
namespace {

// Checks how a seated scene reacts to replies and notifications that arrive around the play
// itself. A test seats the player with seated(), posts a reply or a notification, lets time run
// where the reaction is deferred, and then looks for popups among the scene's children or for
// requests sent to the server. The match count and the force-continue flag are static and the
// language is shared, so the order in which a test sets and reads them matters. One test sends a
// table of malformed messages at three stages of a match and requires that the same scene keeps
// running.
class SceneRepliesTest : public SceneTest {
  protected:
    // Null means that the scene is gone, no child has the tag, or the child found has another
    // type, so a non-null result confirms presence and type together.
    template <typename T>
    T* popupOf(int tag) const {
        return game() ? dynamic_cast<T*>(game()->getChildByTag(tag)) : nullptr;
    }
    // Looks at direct children only and counts subclasses of T too. It catches a second notice
    // that popupOf could not tell apart, and it needs a game scene to be running.
    template <typename T>
    int countChildren() const {
        int count = 0;
        for (eng::Node* child : game()->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }
    // The texts shown anywhere in a node.
    static bool showsText(const eng::Node* node, const std::string& text) {
        // A missing popup ends as a failed expectation instead of a null dereference.
        if (!node) {
            return false;
        }
        // The match is on the whole text of a node, searched depth first. Visibility is not
        // consulted, so a hidden label counts as well.
        if (widget_helper::getText(node) == text) {
            return true;
        }
        for (const eng::Node* child : node->getChildren()) {
            if (showsText(child, text)) {
                return true;
            }
        }
        return false;
    }
    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }
    GPTienLenScene* seated() {
        setMoney(200000);
        GPTienLenScene* scene = join(1, 1, 1000, 0);
        EXPECT_NE(scene, nullptr);
        return scene;
    }
};

TEST_F(SceneRepliesTest, TheRescueOffersGoldAndItsCreditReopensTheChooserThatCannotBeDismissed) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    // Money drops below the bet of 1000 only after seating, so that the first start, about a
    // second in, finds too little and asks for the rescue popup.
    setMoney(500);
    runFor(1.2);
    ASSERT_TRUE(hasRequest(REQUEST_GOLD_BONUS_POPUP));
    auto* popup = popupOf<GetMoneyToPlayPopup>(BoardID::GET_MONEY_TO_PLAY_POPUP);
    ASSERT_NE(popup, nullptr);

    // The popup takes the free gold (request 21); the credit comes back as 22.
    takeRequests();
    MessageSender::requestGoldBonus();
    runFor(0.1);
    EXPECT_TRUE(GPTienLenScene::_forceContinue);
    EXPECT_TRUE(hasRequest(REQUEST_OPEN_TICKET));
    EXPECT_GE(UserData::getInstance()->getMoney(), 1000.0);
    EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(),
                     UserData::getInstance()->getMoney());
    runFor(0.2);
    auto* chooser = popupOf<ContinueToPlayConfirmPopup>(BoardID::CONTINUE_TO_PLAY_CONFIRM_POPUP);
    ASSERT_NE(chooser, nullptr);
    eng::Node* close = chooser->getDescendantByName("ButtonClose");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisible());
    // The choose-bet button clears the forced state again.
    scene->onChooseBet();
    EXPECT_FALSE(GPTienLenScene::_forceContinue);
    // The chooser's quit leaves between matches.
    takeRequests();
    tapButton(dynamic_cast<eng::ui::Button*>(chooser->getDescendantByName("ButtonQuit")));
    runFor(0.2);
    EXPECT_TRUE(hasRequest(REQUEST_TL_QUIT_GAME));
}

TEST_F(SceneRepliesTest, TheQuitBadgeWaitsForTheSixthDealOfTheRun) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    // Both cities have status 0 and cost 100 and 50, far below the player's 200000, so a lack of
    // money cannot be what hides the badge.
    const std::string profile =
        R"({"list_cities":[{"city_status":0,"city_price":100},{"city_status":0,"city_price":50}],)"
        R"("list_tables":[],"mailbox_list":[]})";
    eng::Node* badge = eng::ui::Helper::seekWidgetByName(
        dynamic_cast<eng::ui::Widget*>(scene->getInterfaceLayer()->getRoot()), "ImageNotify");
    ASSERT_NE(badge, nullptr);
    // The same profile is posted at 5 and then at 6, which leaves the match count as the only
    // difference between hidden and shown.
    s_startMatchCount = 5;
    post(RESPONSE_USER_PROFILE, profile);
    runFor(0.1);
    EXPECT_FALSE(badge->isVisible());
    s_startMatchCount = 6;
    post(RESPONSE_USER_PROFILE, profile);
    runFor(0.1);
    EXPECT_TRUE(badge->isVisible());
    // The count is still 6, so it is the profile that turns the badge off: its one city has status
    // 1.
    post(RESPONSE_USER_PROFILE, R"({"list_cities":[{"city_status":1,"city_price":1}]})");
    runFor(0.1);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(SceneRepliesTest, APendingRatingPromptOpensBetweenMatches) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    post(RESPONSE_CHECK_RATING_POPUP,
         R"({"result":1,"rating_state":3,"rating_condition":"win_streak"})");
    EXPECT_EQ(scene->getRatingState(), 3);
    EXPECT_EQ(scene->getRatingCondition(), "win_streak");
    // Preparing the match uses up the stored condition, which is checked at once; the popup is
    // looked for 0.1 s later.
    scene->prepareNewMatch();
    EXPECT_TRUE(scene->getRatingCondition().empty());
    runFor(0.1);
    EXPECT_NE(popupOf<InterfacePopupBoard>(BoardID::RATING_POPUP), nullptr);

    // With result 0 the rating_state of 3 in the same reply is disregarded and the stored state
    // becomes 0.
    post(RESPONSE_CHECK_RATING_POPUP, R"({"result":0,"rating_state":3})");
    EXPECT_EQ(scene->getRatingState(), 0);

    NotificationManager::getInstance()->postNotification(NotificationID::COMPLETED_APP_REVIEW,
                                                         eng::Value());
    auto* thanks = popupOf<RatingPopupThank>(BoardID::RATING_POPUP_THANK);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->getType(), RatingPopupThank::Type::STORE_REVIEW);
}

TEST_F(SceneRepliesTest, RefusedTicketsAndJackpotChecksShowTheRequirement) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    const std::string expected =
        GameUtils::formatTemplate(text(140), {GameUtils::MoneyFormatShortCut(12000000, "$")});
    post(RESPONSE_OPEN_TICKET, R"({"result":-1,"require":12000000})");
    auto* notice = popupOf<NotifyPopup>(BoardID::NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(showsText(notice, expected));

    // 125 with -1 first closes the open question and notice.
    auto* question = BoardManager::createYesNoConfirmPopup();
    question->attach(scene, 300);
    post(TL_CHECK_MONEY_JACKPOT, R"({"result":-1,"require":12000000})");
    EXPECT_EQ(popupOf<YesNoConfirmPopup>(BoardID::YES_NO_CONFIRM_POPUP), nullptr);
    // The ticket's notice had the same text, so only the count of 1 shows that it was closed and
    // not covered by a second one.
    EXPECT_EQ(countChildren<NotifyPopup>(), 1);
    EXPECT_TRUE(showsText(popupOf<NotifyPopup>(BoardID::NOTIFY_POPUP), expected));
}

TEST_F(SceneRepliesTest, TheHelpButtonOpensTheTutorialWithTheRulesPage) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    scene->showTutorial(false, 3);
    // This call must not open a view, otherwise the count of 1 after the tap would prove nothing
    // about the button.
    EXPECT_EQ(countChildren<TutorialView>(), 0);
    runFor(0.5);
    auto* help = dynamic_cast<eng::ui::Button*>(eng::ui::Helper::seekWidgetByName(
        dynamic_cast<eng::ui::Widget*>(scene->getInterfaceLayer()->getRoot()), "ButtonHelp"));
    ASSERT_NE(help, nullptr);
    tapButton(help);
    ASSERT_EQ(countChildren<TutorialView>(), 1);
    TutorialView* view = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        // Keeps the first match. The count of 1 asserted above guarantees that view is not null
        // after the loop.
        view = view ? view : dynamic_cast<TutorialView*>(child);
    }
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->getLocalZOrder(), 300);
    // Its only page is the rules, captioned with the page's name on the one page button.
    ASSERT_NE(view->getPageView(), nullptr);
    const std::vector<eng::ui::Widget*>& pages = view->getPageView()->getItems();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(dynamic_cast<RuleDetails*>(pages[0]), nullptr);
    EXPECT_EQ(pages[0]->getName(), text(194));
    ASSERT_EQ(view->getPageButtons().size(), 1u);
    EXPECT_EQ(widget_helper::getText(view->getPageButtons()[0]->getChildByName("Label")),
              text(194));
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

TEST_F(SceneRepliesTest, TheExitInterstitialOpensTheLobbyOnceAndTheScenesSubscriptionsEnd) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    int lobbies = 0;
    // Replaces the lobby with an empty scene and counts how often it is built. The counter is
    // captured by reference, so it has to outlive the builder's use.
    SceneManager::setSceneBuilder(SceneID::LOBBY, [&lobbies] {
        ++lobbies;
        return eng::Scene::create();
    });
    eng::ValueMap closed{{"name_function", eng::Value("exitingame")}, {"closed", eng::Value(true)}};
    NotificationManager::getInstance()->postNotification(NotificationID::INTERSTITIAL_HIDE,
                                                         eng::Value(closed));
    // A repeated hide must not build a second lobby; the scene is already leaving by then.
    NotificationManager::getInstance()->postNotification(NotificationID::INTERSTITIAL_HIDE,
                                                         eng::Value(closed));
    EXPECT_EQ(lobbies, 1);
    EXPECT_TRUE(scene->isExitingGame());
    runFor(0.6);
    EXPECT_EQ(game(), nullptr);
    // Only the test's own listener still hears the match messages.
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(TL_DEAL_CARDS), 1u);
}

TEST_F(SceneRepliesTest, BackDuringAJackpotRoundAsksFirstAndNoLeavesTheQuitStateCleared) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    post(TL_JACKPOT,
         R"({"round_jackpot":40000,"round_index":1,"win_slot_index":-2,"consecutive":0})");
    // The precondition of the test: if the message did not start a round, what Back does would say
    // nothing about jackpot rounds.
    ASSERT_TRUE(scene->inRound());
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    auto* question = popupOf<YesNoConfirmPopup>(BoardID::YES_NO_CONFIRM_POPUP);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(showsText(question, text(139)));
    // Asking does not yet arm quitting; the state has to be clear while the question is open as
    // well as after No.
    EXPECT_FALSE(scene->getInterfaceLayer()->getQuitState());
    runFor(0.5);  // the question opens
    tapButton(dynamic_cast<eng::ui::Button*>(question->getDescendantByName("ButtonNo")));
    runFor(0.3);
    EXPECT_FALSE(scene->getInterfaceLayer()->getQuitState());
}

TEST_F(SceneRepliesTest, ALanguageChangeReachesTheLayersAndOddPayloadsDoNothing) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    eng::Node* hud = scene->getInterfaceLayer()->getRoot();
    EXPECT_TRUE(showsText(hud, text(5)));
    // The manager is switched before the notification goes out, so that a layer reading its texts
    // on the notification gets the English ones.
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    NotificationManager::getInstance()->postNotification(
        NotificationID::CHANGE_LANGUAGE,
        eng::Value(eng::ValueMap{{"language_type", eng::Value(1)}}));
    EXPECT_TRUE(showsText(hud, "Bet:"));

    NotificationManager* bus = NotificationManager::getInstance();
    // The payloads go wrong in different ways: a string, a number or a list where a map belongs,
    // and maps whose member has the wrong type. The scene must neither crash nor take one for a
    // request to leave.
    bus->postNotification(NotificationID::CHANGE_LANGUAGE, eng::Value("english"));
    bus->postNotification(NotificationID::INTERSTITIAL_HIDE, eng::Value(7));
    bus->postNotification(NotificationID::INTERSTITIAL_HIDE,
                          eng::Value(eng::ValueMap{{"name_function", eng::Value(5)}}));
    bus->postNotification(NotificationID::SHOW_RATING_AND_REVIEW, eng::Value(eng::ValueVector{}));
    bus->postNotification(NotificationID::SHOW_RATING_AND_REVIEW,
                          eng::Value(eng::ValueMap{{"state", eng::Value("s")}}));
    runFor(0.2);
    EXPECT_EQ(game(), scene);
    EXPECT_FALSE(scene->isExitingGame());
}

// ----- Messages the scene cannot trust -----

struct BadMessage {
    int id;
    const char* text;
};

// The rows are well-formed JSON, so what they try is the handlers and not the parser. They drop
// members, swap types, or name bots and cards out of range, such as bot_id 40 or card 200. They
// share one running scene, so a row meets whatever state the ones before it left. The loop below
// picks up a new row without other changes.
const BadMessage kBadMessages[] = {
    {BOT_DATA, R"({"list_bot":5})"},
    {BOT_DATA,
     R"({"list_bot":[{"index":"x"},{},{"index":7},{"index":-3},{"index":1,"money":"m"}]})"},
    {MATCH_INFO, R"({"bonus_multi":"a"})"},
    {TL_DEAL_CARDS, R"({})"},
    {TL_DEAL_CARDS, R"({"hand_cards":[1,"a",99,-5,3.5],"play_first_index":100})"},
    {TL_START_TURN, R"({"can_pass":1,"has_card_to_play":"x"})"},
    {TL_END_TURN, R"({})"},
    {TL_BOT_BEGIN_TURN, R"({"bot_id":9})"},
    {TL_BOT_BEGIN_TURN, R"({"bot_id":-7})"},
    {TL_BOT_DONE, R"({"win_order":0})"},
    {TL_BOT_DONE, R"({"win_order":3,"bot_id":40})"},
    {TL_BOT_PLAY_CARD, R"({"bot_id":0,"result":1})"},
    {TL_BOT_PLAY_CARD, R"({"bot_id":0,"result":1,"played_card":[200,-4,"q"],"remain_card":-9})"},
    {TL_BOT_PLAY_CARD, R"({"bot_id":12,"result":0})"},
    {TL_USER_WIN_RESULT, R"({"win_order":9})"},
    {TL_CLEAR_TABLE, R"({})"},
    {TL_BOMB_RESULT, R"({})"},
    {TL_BOMB_RESULT, R"({"win_data":3,"lose_data":{"lose_index":"z"}})"},
    {TL_IN_BOMB_MODE, R"({})"},
    {TL_BOT_HAND_CARD, R"({"bot_id":30,"hand_cards":[1,2,600]})"},
    {TL_HISTORY, R"({"list_history_data":[{},{"table_played_id":-1,"table_played_cards":[3]}]})"},
    {TL_HISTORY, R"({"list_history_data":[{"table_played_id":55,"table_played_cards":"c"}]})"},
    {TL_BOT_BANNED, R"({})"},
    {TL_BOT_BANNED, R"({"bot_id":8})"},
    {TL_MAIN_USER_BANNED, R"({})"},
    {RESPONSE_TL_PLAY_CARD, R"({})"},
    {RESPONSE_TL_PLAY_CARD, R"({"result":1})"},
    {RESPONSE_TL_PLAY_CARD, R"({"result":1,"played_card":[99,12]})"},
    {RESPONSE_TL_PLAY_CARD, R"({"result":7})"},
    {TL_JACKPOT, R"({})"},
    {TL_GIVE_JACKPOT, R"({"players":"x"})"},
    {TL_GIVE_JACKPOT, R"({"players":[{"slot_index":5,"money":1},{"slot_index":-1}]})"},
    {TL_ROUND_JACKPOT, R"({})"},
    {TL_CLAIM_JACKPOT, R"({})"},
    {TL_CLAIM_JACKPOT, R"({"players":[{"slot_index":-1},{"slot_index":77}],"round_jackpot":"p"})"},
    {TL_CHECK_MONEY_JACKPOT, R"({"result":-2})"},
    {TL_RESULT, R"({"list_user_data":5})"},
    {TL_RESULT,
     R"({"list_user_data":{"money":-50,"hand_cards":[77,-1,4],"user_reward":[{"penalty_card":"x"},{"reward_type":"t"}]},)"
     R"("list_bot_data":[{"bot_id":9,"bot_reward":[{}]},5,{"hand_cards":[1,1,1]}]})"},
    {RESPONSE_USER_PROFILE, R"({"list_cities":"x","list_tables":[5],"mailbox_list":3})"},
    {RESPONSE_OPEN_TICKET, R"({"result":-2})"},
    {RESPONSE_JOIN_GAME, R"({"result":"1"})"},
    {RESPONSE_USER_DATA, R"({"money":"lots"})"},
    {RESPONSE_BONUS_MONEY_WATCH_VIDEO, R"({})"},
    {RESPONSE_GOLD_BONUS_POPUP,
     R"({"result":1,"savior_list":[{"savior_type":1,"video_reward_enable":true},7]})"},
    {RESPONSE_GOLD_BONUS_POPUP, R"({"result":"1"})"},
    {RESPONSE_VIDEO_ADS_MONEY, R"({})"},
    {RESPONSE_HOURLY_BONUS, R"({"count_down_time":"soon"})"},
    {RESPONSE_CHECK_RATING_POPUP, R"({"result":1})"},
    {RESPONSE_VIDEO_REWARD_ENABLE, R"({"result":"yes"})"},
    {RESPONSE_VIDEO_REWARD_INFO, R"({})"},
    {RESPONSE_LOCAL_NOTIFICATION_DATA, R"({"result":1,"notifications":"x"})"},
    {RESPONSE_CHEAT_CARDS, R"({"anything":1})"},
};

TEST_F(SceneRepliesTest, MessagesMissingMembersOrOfTheWrongTypeDoNotCrashTheScene) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    // Before the deal, during the match and after the result.
    for (int stage = 0; stage < 3; ++stage) {
        // Stage 0 begins right after seating, and stage 2 needs no wait because the TL_RESULT rows
        // have been sent by then. Stage 1 waits for the ready request, the sign that the deal is
        // over.
        if (stage == 1) {
            ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 10.0));
        }
        for (const BadMessage& bad : kBadMessages) {
            // Adds the id and payload to a failure inside the loop, which otherwise would not tell
            // the row.
            SCOPED_TRACE(std::to_string(bad.id) + " " + bad.text);
            post(bad.id, bad.text);
            // One frame per message lets work put off by a handler run before the next row
            // arrives.
            frame();
        }
        // Timers started by the rows get 3 s to fire, longer than the 2.5 s a result show waits.
        runFor(3.0);
        ASSERT_EQ(game(), scene);
    }
    runFor(10.0);
    // A quit reply still leaves for the lobby.
    post(RESPONSE_TL_QUIT_GAME, "{}");
    runFor(0.6);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
}

TEST_F(SceneRepliesTest, ATicketReplyWithoutAResultQuitsBetweenMatches) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    takeRequests();
    // Without a result the reply neither accepts the ticket nor refuses it with a requirement, and
    // the scene answers by asking to quit. The requests were emptied first, so this one is the
    // reply's doing.
    post(RESPONSE_OPEN_TICKET, "{}");
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_QUIT_GAME));
}

}  // namespace
}  // namespace gameplay_test
