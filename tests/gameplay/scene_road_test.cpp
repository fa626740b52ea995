// The gameplay scene on the whole road with the real offline server and match engine: the lobby's
// join opening the scene, the start request, the deal and ready, the player's turns through the
// hand controls, the bots' plays on the table, the result show and the after-match panel, the
// two ways to continue, quitting armed during a match and the jackpot table.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "gameplay/card.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "server/svr_jackpot.h"

namespace gameplay_test {
namespace {

class SceneRoadTest : public SceneTest {
  protected:
    // The scene's popup of that tag, as T.
    template <typename T>
    T* popupOf(int tag) const {
        return game() ? dynamic_cast<T*>(game()->getChildByTag(tag)) : nullptr;
    }
    eng::ui::Widget* interfaceWidget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(
            dynamic_cast<eng::ui::Widget*>(game()->getInterfaceLayer()->getRoot()), name);
    }
    static bool shown(const eng::Node* node) {
        for (const eng::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return node != nullptr;
    }
    static std::vector<int> indexesOf(const std::vector<Card*>& cards) {
        std::vector<int> indexes;
        for (const Card* card : cards) {
            indexes.push_back(card->getCardIndex());
        }
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }
    // Up to the dealt hand on screen and the ready request.
    void toReady() {
        ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 10.0));
    }
    // Up to the after-match panel.
    void toAfterMatchPanel() {
        ASSERT_TRUE(runUntil(
            [this] {
                return hasRequest(REQUEST_VIDEO_REWARD_ENABLE) && game()->isBetweenMatches();
            },
            40.0));
        runFor(0.2);
    }
};

TEST_F(SceneRoadTest, TheLobbysJoinOpensTheTableAndTheStartFollowsOneSecondAfterEntry) {
    setMoney(200000);
    GPTienLenScene* scene = join(2, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCityType(), 2);
    EXPECT_EQ(scene->getTableType(), 1);
    EXPECT_DOUBLE_EQ(scene->getBetMoney(), 1000.0);
    EXPECT_EQ(scene->getRule(), 0);
    EXPECT_FALSE(scene->isJackpot());
    EXPECT_EQ(SlotManager::getInstance()->getNumSlot(), 3);

    // The layers exist before the start: interface and table shown, hand and deal hidden.
    ASSERT_NE(scene->getInterfaceLayer(), nullptr);
    EXPECT_TRUE(scene->getInterfaceLayer()->isVisible());
    EXPECT_TRUE(scene->getCardLayer()->isVisible());
    EXPECT_FALSE(scene->getControlCardLayer()->isVisible());
    EXPECT_FALSE(scene->getDealCardLayer()->isVisible());
    EXPECT_TRUE(hasRequest(REQUEST_VIDEO_ADS_MONEY));
    EXPECT_FALSE(hasRequest(REQUEST_TL_START_GAME));

    // 26 goes out at entry, 100 one second after it.
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_START_GAME); }, 1.0));
    const std::vector<int> ids = takeRequestIds();
    const auto ads = std::find(ids.begin(), ids.end(), REQUEST_VIDEO_ADS_MONEY);
    const auto start = std::find(ids.begin(), ids.end(), REQUEST_TL_START_GAME);
    EXPECT_LT(ads, start);
}

TEST_F(SceneRoadTest, ANormalTableWithTooLittleMoneyAsksForTheRescueInsteadOfStarting) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 500, 0);
    ASSERT_NE(scene, nullptr);
    setMoney(999);
    runFor(1.1);
    EXPECT_FALSE(hasRequest(REQUEST_TL_START_GAME));
    EXPECT_TRUE(hasRequest(REQUEST_GOLD_BONUS_POPUP));
    // The server offers the rescue: the out-of-money popup is on the scene.
    runFor(0.1);
    EXPECT_NE(popupOf<InterfacePopupBoard>(BoardID::GET_MONEY_TO_PLAY_POPUP), nullptr);
}

TEST_F(SceneRoadTest, OneMatchFromTheDealToTheAfterMatchPanel) {
    setMoney(200000);
    GPTienLenScene* scene = join(3, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);

    // Every bot play is on the table as it arrives.
    int botPlays = 0;
    BusTarget checker;
    MessageHandler::getInstance()->registerHandleMessage(
        &checker, TL_BOT_PLAY_CARD, [&](MessageID, const MessageDocument& document) {
            if (JsonHelper::getInt(document, "result", -1) != 1) {
                return;
            }
            std::vector<int> played;
            for (const PoolValue& card : document["played_card"].GetArray()) {
                played.push_back(card.GetInt());
            }
            std::sort(played.begin(), played.end());
            EXPECT_EQ(indexesOf(scene->getCardLayer()->getLastPlayedCards()), played);
            EXPECT_EQ(scene->getListCardBotThrowDown().size(), played.size());
            ++botPlays;
        });

    ASSERT_TRUE(runUntil([this] { return hasReply(TL_DEAL_CARDS); }, 8.0));
    EXPECT_TRUE(hasReply(BOT_DATA));
    EXPECT_TRUE(hasReply(MATCH_INFO));
    EXPECT_FALSE(scene->isBetweenMatches());
    EXPECT_EQ(scene->getDealCount(), 1);
    EXPECT_EQ(s_startMatchCount, 1);
    EXPECT_EQ(SlotManager::getInstance()->getSlotInfo().size(), 4u);
    EXPECT_TRUE(scene->getDealCardLayer()->isVisible());
    EXPECT_FALSE(hasRequest(REQUEST_TL_READY_GAME));

    toReady();
    // The dealt hand is on the hand layer, the deal layer is gone.
    EXPECT_TRUE(scene->getControlCardLayer()->isVisible());
    EXPECT_FALSE(scene->getDealCardLayer()->isVisible());
    std::vector<int> dealt = scene->getHandCards();
    std::vector<int> shownHand = handCards();
    std::sort(dealt.begin(), dealt.end());
    std::sort(shownHand.begin(), shownHand.end());
    EXPECT_EQ(dealt.size(), 13u);
    EXPECT_EQ(shownHand, dealt);

    ASSERT_TRUE(playMatch(240.0));
    MessageHandler::unregisterHandleMessage(&checker);
    EXPECT_GT(botPlays, 0);

    // The player's plays went out through the hand controls and were accepted.
    int plays = 0;
    for (const Logged& logged : requests()) {
        if (logged.id == REQUEST_TL_PLAY_CARD &&
            JsonHelper::getInt(logged.document(), "result", -1) == 1) {
            ++plays;
        }
    }
    EXPECT_GT(plays, 0);

    // The result: records for every bot, the show, then the panel.
    ASSERT_GE(scene->getListResultInfo().size(), 3u);
    toAfterMatchPanel();
    EXPECT_TRUE(hasRequest(REQUEST_USER_PROFILE));
    EXPECT_TRUE(shown(interfaceWidget("LayoutContinue")));
    EXPECT_EQ(s_countShowInterstitial, 1);
}

TEST_F(SceneRoadTest, PassingThroughTheHandControlsSendsAPassAndMarksTheSeat) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    toReady();
    bool passed = false;
    for (int i = 0; i < 200 * 60 && !passed && !hasReply(TL_RESULT); ++i) {
        if (playerOnTurn() && hand()->getButtonPass()->isVisible() &&
            hand()->getButtonPass()->isEnabled()) {
            const std::vector<int> held = handCards();
            takeRequests();
            takeReplies();
            playTurn(true);
            const std::vector<Logged> sent = takeRequests();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back().id, REQUEST_TL_PLAY_CARD);
            EXPECT_EQ(JsonHelper::getInt(sent.back().document(), "result", -1), 0);
            // The match engine took it as a pass: the turn ends passed, the hand keeps its cards.
            ASSERT_TRUE(runUntil([this] { return hasReply(TL_END_TURN); }, 2.0));
            for (const Logged& reply : replies()) {
                if (reply.id == TL_END_TURN) {
                    EXPECT_EQ(JsonHelper::getInt(reply.document(), "result", -1), 0);
                    break;
                }
            }
            EXPECT_FALSE(hand()->isMainUserOnTurn());
            EXPECT_EQ(handCards(), held);
            EXPECT_NE(scene->getCardLayer()->getPassNodes()[0]->getParent(), nullptr);
            passed = true;
        } else if (playerOnTurn()) {
            playTurn();
        }
        frame();
    }
    EXPECT_TRUE(passed) << "the match ended before the player had a turn to pass";
}

TEST_F(SceneRoadTest, ContinueAtTheSameBetStartsTheNextMatchAtOnce) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playMatch(240.0));
    toAfterMatchPanel();
    takeRequests();
    takeReplies();
    tapButton(dynamic_cast<eng::ui::Button*>(interfaceWidget("ButtonContinue")));
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_START_GAME));
    EXPECT_FALSE(shown(interfaceWidget("LayoutContinue")));
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_DEAL_CARDS); }, 8.0));
    EXPECT_EQ(scene->getDealCount(), 2);
}

TEST_F(SceneRoadTest, ChoosingAnotherBetLeavesTheMatchAndJoinsAgainAtTheSameTable) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playMatch(240.0));
    toAfterMatchPanel();
    takeRequests();

    // The choose-bet button asks for the ticket; its reply opens the chooser.
    tapButton(dynamic_cast<eng::ui::Button*>(interfaceWidget("ButtonChooseBet")));
    runFor(0.2);
    EXPECT_TRUE(hasRequest(REQUEST_OPEN_TICKET));
    EXPECT_NE(popupOf<ContinueToPlayConfirmPopup>(BoardID::CONTINUE_TO_PLAY_CONFIRM_POPUP),
              nullptr);

    // The chooser's continue with another bet.
    takeRequests();
    takeReplies();
    scene->onContinue2(2000, 0);
    runFor(0.2);
    const std::vector<int> ids = takeRequestIds();
    const auto quit = std::find(ids.begin(), ids.end(), REQUEST_TL_QUIT_GAME);
    const auto fly = std::find(ids.begin(), ids.end(), REQUEST_FLIGHT_NOW);
    ASSERT_NE(quit, ids.end());
    ASSERT_NE(fly, ids.end());
    EXPECT_LT(quit, fly);
    // The quit reply of the bet change keeps the player at the table.
    EXPECT_TRUE(hasReply(RESPONSE_TL_QUIT_GAME));
    EXPECT_TRUE(hasReply(RESPONSE_JOIN_GAME));
    EXPECT_EQ(game(), scene);
    EXPECT_FALSE(LobbyScene::_backFromGameScene);
    EXPECT_DOUBLE_EQ(scene->getBetMoney(), 2000.0);
    EXPECT_TRUE(scene->isJackpotExplainPending());
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_START_GAME); }, 1.1));
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_DEAL_CARDS); }, 8.0));
}

TEST_F(SceneRoadTest, ARefusedJoinAtAnotherBetTakesThePlayerToTheLobbyAndSaysWhy) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playMatch(240.0));
    toAfterMatchPanel();
    takeRequests();
    takeReplies();
    // A bet the money does not cover: the match is left (102), the join (7) is refused.
    const double money = UserData::getInstance()->getMoney();
    scene->onContinue2(money * 2, 0);
    ASSERT_TRUE(runUntil([this] { return hasReply(RESPONSE_JOIN_GAME); }, 1.0));
    EXPECT_NE(replies().back().text.find(R"("result":0)"), std::string::npos);
    ASSERT_TRUE(runUntil(
        [] { return SceneManager::getInstance()->getCurrentSceneID() == SceneID::LOBBY; }, 2.0));
    runFor(SceneManager::kFadeSeconds + 0.1);
    EXPECT_EQ(game(), nullptr);
    // The lobby tells why.
    eng::Node* lobby = nullptr;
    for (eng::Node* child : director->getRunningScene()->getChildren()) {
        lobby = dynamic_cast<LobbyScene*>(child) ? child : lobby;
    }
    ASSERT_NE(lobby, nullptr);
    std::vector<std::string> notices;
    for (eng::Node* child : lobby->getChildren()) {
        if (child->getTag() == BoardID::NOTIFY_POPUP) {
            notices.push_back(widget_helper::getText(child->getDescendantByName("TextContent")));
        }
    }
    EXPECT_EQ(notices, std::vector<std::string>{TextManager::getInstance()->getTextById(36)});
}

TEST_F(SceneRoadTest, QuittingDuringAMatchIsArmedAndSentWhenTheMatchIsOver) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    toReady();
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    frame();
    // The cannot-quit notice, no quit request.
    auto* notice = popupOf<NotifyPopup>(BoardID::NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(scene->getInterfaceLayer()->getQuitState());
    runFor(0.2);
    EXPECT_FALSE(hasRequest(REQUEST_TL_QUIT_GAME));
    notice->close(true);

    ASSERT_TRUE(playMatch(240.0));
    EXPECT_FALSE(hasRequest(REQUEST_TL_QUIT_GAME));
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_QUIT_GAME); }, 40.0));
    // The quit reply leaves the table for the lobby.
    ASSERT_TRUE(runUntil([this] { return hasReply(RESPONSE_TL_QUIT_GAME); }, 1.0));
    runFor(0.6);
    EXPECT_TRUE(LobbyScene::_backFromGameScene);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(SceneRoadTest, TheQuitButtonBetweenMatchesLeavesAtOnce) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playMatch(240.0));
    toAfterMatchPanel();
    takeRequests();
    scene->onQuit();
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_QUIT_GAME));
    runFor(0.6);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
}

TEST_F(SceneRoadTest, TheJackpotTableExplainsFirstThenPaysInAndShowsTheRound) {
    setMoney(20000000);
    GPTienLenScene* scene = join(4, 1, 10000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->isJackpot());
    runFor(1.1);
    // The explanation stands before the first start.
    auto* notice = popupOf<NotifyPopup>(BoardID::NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(hasRequest(REQUEST_TL_START_GAME));
    EXPECT_FALSE(scene->isJackpotExplainPending());
    ASSERT_TRUE(acceptNotice());
    runFor(0.1);
    ASSERT_TRUE(hasRequest(REQUEST_TL_START_GAME));

    const double before = SvrUserProfile::getMoney();
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_GIVE_JACKPOT); }, 3.0));
    EXPECT_FALSE(scene->isBetweenMatches());
    runFor(0.1);
    EXPECT_TRUE(scene->inRound());
    const PoolDocument round = JsonHelper::parseStringToJson(scene->getRoundJackpotData());
    EXPECT_EQ(JsonHelper::getInt(round, "round_index", 0), 1);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before - s_jackpotRequire.giveMoney);
    EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(),
                     before - s_jackpotRequire.giveMoney);

    ASSERT_TRUE(playMatch(300.0));
    toAfterMatchPanel();
    // A later start at the same table goes without the explanation.
    takeRequests();
    scene->onContinue();
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_START_GAME));
}

}  // namespace
}  // namespace gameplay_test
