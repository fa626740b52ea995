#pragma once

// The gameplay scene on the real road: the gameplay fixture's ground (assets, store, silent
// audio, the director on the virtual clock) with the transport, the real offline server and
// match engine, the real lobby (whose join reply opens the scene), the common dialogs and the
// lobby's boards installed as the program installs them. Every message that reaches either end
// of the transport is logged, and helpers drive the player's hand through the engine's touch
// dispatch: tap the cards the hand assistance completes into a play, Fight, or Pass.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/board_manager.h"
#include "client/client_screens.h"
#include "client/interface_popup_board.h"
#include "client/scene_manager.h"
#include "client/user_data.h"
#include "core/adapter_client_server.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "gameplay/gameplay_screens.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_control_card_layer.h"
#include "gameplay/support/gameplay_fixture.h"
#include "gameplay/tl_card.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_screens.h"
#include "match/support/match_fixture.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "server/server_offline.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_user_profile.h"

namespace gameplay_test {

// One message as it crossed the transport.
struct Logged {
    int id = 0;
    std::string text;
    PoolDocument document() const { return JsonHelper::parseStringToJson(text); }
};

class SceneTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stopServer();
        server_test::resetServerRunStatics();
        match_test::resetMatchStatics();
        for (const char* sheet :
             {"ui/SpriteSheetNewLobbyScene.plist", "ui/SpriteSheetGameIcon.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        std::srand(20240612);
        s_startMatchCount = 0;
        s_countShowInterstitial = 0;
        GPTienLenScene::_forceContinue = false;
        LobbyScene::_backFromGameScene = false;

        AdapterClientServer::getInstance();
        installClientScreens();
        installLobbyScreens();
        installGameplayScreens();
        installMatchEngine();
        ServerOffline::getInstance()->resetUserData();

        listener_ = new BusTarget();
        for (int id = BOT_DATA; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
            MessageHandler::getInstance()->registerHandleMessage(
                listener_, static_cast<MessageID>(id),
                [this](MessageID got, const MessageDocument& document) {
                    auto& log = isRequestId(got) ? requests_ : replies_;
                    if (std::getenv("TL_SCENE_TRACE")) {
                        std::fprintf(
                            stderr, "%s %d %s\n", isRequestId(got) ? ">>" : "<<", got,
                            JsonHelper::convertDocumentToString(document).substr(0, 160).c_str());
                    }
                    log.push_back({got, JsonHelper::convertDocumentToString(document)});
                });
        }
    }
    void TearDown() override {
        MessageHandler::unregisterHandleMessage(listener_);
        if (listener_) {
            listener_->release();
        }
        eng::Director::destroyInstance();
        eng::AutoreleasePool::drain();
        stopServer();
        SceneManager::setGameSceneBuilder({});
        SceneManager::setSceneBuilder(SceneID::LOBBY, {});
        SceneManager::setSceneBuilder(SceneID::SPLASH, {});
        GameplayTest::TearDown();
    }
    static void stopServer() {
        TienLenGameMatchManager::destroyInstance();
        ServerOffline::setMatchEngineProvider({});
        ServerOffline::destroyInstance();
    }

    // ----- The road to the table -----

    static void setMoney(double money) {
        SvrUserProfile::setMoney("Test", money - SvrUserProfile::getMoney());
        UserData::getInstance()->setMoney(money);
    }

    // Opens the lobby as the program does and lets its entry run.
    void openLobby() {
        SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
        runFor(1.0);
    }

    // From the lobby, the fly-now request of a table; the lobby's join reply opens the scene.
    // Returns the scene once the fade is over.
    GPTienLenScene* join(int city, int table, double bet, int rule) {
        openLobby();
        // The player takes what the lobby's entry credited (the start bonus).
        UserData::getInstance()->setMoney(SvrUserProfile::getMoney());
        MessageSender::requestFlightNow(city, table, bet, rule);
        runUntil([this] { return game() != nullptr; }, 2.0);
        runFor(SceneManager::kFadeSeconds + 0.1);
        return game();
    }

    // The gameplay screen of the running scene, or null.
    GPTienLenScene* game() const {
        eng::Node* running = director->getRunningScene();
        if (!running) {
            return nullptr;
        }
        for (eng::Node* child : running->getChildren()) {
            if (auto* scene = dynamic_cast<GPTienLenScene*>(child)) {
                return scene;
            }
        }
        return nullptr;
    }

    // Frames until the condition holds or the seconds have passed; whether it holds.
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (condition()) {
                return true;
            }
            frame();
        }
        return condition();
    }

    // Taps the OK button of the scene's notice (the jackpot explanation, a refusal); whether
    // there was one.
    bool acceptNotice() {
        eng::Node* notice = game() ? game()->getChildByTag(BoardID::NOTIFY_POPUP) : nullptr;
        auto* ok = notice ? dynamic_cast<eng::ui::Button*>(notice->getDescendantByName("ButtonOk"))
                          : nullptr;
        if (!ok) {
            return false;
        }
        tapButton(ok);
        return true;
    }

    // ----- The messages -----

    std::vector<Logged> takeRequests() {
        std::vector<Logged> taken;
        taken.swap(requests_);
        return taken;
    }
    std::vector<int> takeRequestIds() {
        std::vector<int> ids;
        for (const Logged& logged : takeRequests()) {
            ids.push_back(logged.id);
        }
        return ids;
    }
    std::vector<Logged> takeReplies() {
        std::vector<Logged> taken;
        taken.swap(replies_);
        return taken;
    }
    const std::vector<Logged>& replies() const { return replies_; }
    const std::vector<Logged>& requests() const { return requests_; }
    bool hasRequest(int id) const {
        for (const Logged& logged : requests_) {
            if (logged.id == id) {
                return true;
            }
        }
        return false;
    }
    bool hasReply(int id) const {
        for (const Logged& logged : replies_) {
            if (logged.id == id) {
                return true;
            }
        }
        return false;
    }
    // Posts a message to the screens' end now, as the transport would.
    static void post(int id, const std::string& text) {
        PoolDocument document = JsonHelper::parseStringToJson(text);
        if (!document.IsObject()) {
            document.SetObject();
        }
        MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id), document);
    }

    // ----- The hand -----

    GPTLControlCardLayer* hand() const { return game() ? game()->getControlCardLayer() : nullptr; }
    std::vector<int> handCards() const {
        std::vector<int> cards;
        if (hand()) {
            for (const TLCard* card : hand()->getListHandCards()) {
                cards.push_back(card->getCardIndex());
            }
        }
        return cards;
    }
    TLCard* cardOf(int index) const {
        for (TLCard* card : hand()->getListHandCards()) {
            if (card->getCardIndex() == index) {
                return card;
            }
        }
        return nullptr;
    }
    // A world point on the card's visible strip: left of the next card, in its upper half.
    static eng::Vec2 pointOn(const TLCard* card) {
        const eng::Size size = const_cast<TLCard*>(card)->getContentSize();
        return card->convertToWorldSpace(eng::Vec2(-size.width * 0.42f, size.height * 0.3f));
    }
    void tapCard(int index) {
        TLCard* card = cardOf(index);
        ASSERT_NE(card, nullptr) << index;
        tap(pointOn(card));
        runFor(0.25);  // the card rises or drops, then Fight is judged
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapButton(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
        frame();
    }
    bool playerOnTurn() const {
        return hand() && hand()->isMainUserOnTurn() && hand()->isHandTouchReady() &&
               !hand()->getListHandCards().empty();
    }
    void clearSelection() {
        for (int card : hand()->getSelectedCardIndex()) {
            tapCard(card);
        }
    }

    // The player's turn through the hand: the weakest card whose completed selection enables
    // Fight is played; without one the player passes. Returns the cards played (empty: a pass).
    std::vector<int> playTurn(bool preferPass = false) {
        runFor(0.3);  // the buttons slide in
        clearSelection();
        eng::ui::Button* pass = hand()->getButtonPass();
        const bool canPass = pass && pass->isVisible() && pass->isEnabled();
        if (preferPass && canPass) {
            tapButton(pass);
            return {};
        }
        for (int card : handCards()) {
            tapCard(card);
            if (hand()->getButtonFighting()->isEnabled()) {
                std::vector<int> chosen = hand()->getSelectedCardIndex();
                tapButton(hand()->getButtonFighting());
                return chosen;
            }
            clearSelection();
        }
        EXPECT_TRUE(canPass) << "no play and no pass";
        if (canPass) {
            tapButton(pass);
        }
        return {};
    }

    // Plays the player's turns until the result (111) has arrived or the seconds have passed.
    // Returns whether the result arrived.
    bool playMatch(double seconds, bool preferPass = false) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (hasReply(TL_RESULT)) {
                return true;
            }
            if (playerOnTurn()) {
                playTurn(preferPass);
                if (HasFailure()) {
                    return false;
                }
                runUntil([this] { return !hand()->isMainUserOnTurn() || hasReply(TL_RESULT); },
                         2.0);
            }
            frame();
        }
        return hasReply(TL_RESULT);
    }

  private:
    BusTarget* listener_ = nullptr;
    std::vector<Logged> requests_;
    std::vector<Logged> replies_;
};

}  // namespace gameplay_test
