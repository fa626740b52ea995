#pragma once

// The player's hand layer on the running scene, fitted to the 960 x 640 window, with a stand-in
// for the gameplay scene it calls back (the table play it reads, the plays it hands on, the
// passes), and helpers to deal a hand, tap cards and buttons through the engine's dispatch and
// catch the play requests on the real transport.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "gameplay/gptl_control_card_layer.h"
#include "gameplay/support/gameplay_fixture.h"

namespace gameplay_test {

// What the hand layer calls of the scene, recorded.
struct TableScene : GPTLControlCardLayer::GameTL {
    std::vector<int>& getListCardBotThrowDown() override { return table; }
    void showCardsOnTable(const std::vector<TLCardProperty>& poses, const std::vector<int>& cards,
                          int type, int count, int bombFlag) override {
        shown.push_back({poses, cards, type, count, bombFlag});
    }
    void onMainUserPass() override { ++passes; }

    struct Shown {
        std::vector<TLCardProperty> poses;
        std::vector<int> cards;
        int type, count, bombFlag;
    };
    std::vector<int> table;
    std::vector<Shown> shown;
    int passes = 0;
};

// A play request (104) as the server end receives it.
struct PlayRequest {
    int result = -1;
    std::vector<int> cards;
    bool hasCards = false;
};

class HandLayerTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        layer = GPTLControlCardLayer::create();
        layer->setGameTL(&tableScene);
        layer->initLayout(director->getWinSize());
        layer->changeLanguage(Language::VIETNAMESE);
        scene->addChild(layer, 100);
        MessageHandler::getInstance()->registerHandleMessage(
            &server, REQUEST_TL_PLAY_CARD, [this](MessageID, const MessageDocument& document) {
                PlayRequest request;
                request.result = JsonHelper::getInt(document, "result", -1);
                const auto& cards = JsonHelper::getValue(document, "played_card");
                request.hasCards = cards.IsArray();
                if (cards.IsArray()) {
                    for (const auto& card : cards.GetArray()) {
                        request.cards.push_back(card.GetInt());
                    }
                }
                requests.push_back(request);
            });
        runFor(0.5);  // the buttons' opening slide out
        playedEffects();
    }
    void TearDown() override {
        MessageHandler::getInstance()->unregisterHandleMessage(&server);
        GameplayTest::TearDown();
    }

    // Deals the hand as the scene does at the end of the deal and lets the reveal finish.
    void deal(const std::vector<int>& cards, bool settle = true) {
        layer->setVisible(true);
        layer->reset();
        layer->initListHandCards(cards, true);
        if (settle) {
            runFor(0.5);
        }
    }
    std::vector<int> hand() const {
        std::vector<int> cards;
        for (const TLCard* card : layer->getListHandCards()) {
            cards.push_back(card->getCardIndex());
        }
        return cards;
    }
    TLCard* cardOf(int index) const {
        for (TLCard* card : layer->getListHandCards()) {
            if (card->getCardIndex() == index) {
                return card;
            }
        }
        return nullptr;
    }
    // A world point on the card's visible strip: left of the next card, in its upper half.
    eng::Vec2 pointOn(const TLCard* card) const {
        const eng::Size size = const_cast<TLCard*>(card)->getContentSize();
        return card->convertToWorldSpace(eng::Vec2(-size.width * 0.42f, size.height * 0.3f));
    }
    void tapCard(int index) {
        TLCard* card = cardOf(index);
        ASSERT_NE(card, nullptr) << index;
        tap(pointOn(card));
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapButton(eng::ui::Button* button) { tap(centreOf(button)); }
    std::vector<int> selection() const { return layer->getSelectedCardIndex(); }
    // The play requests that reached the server end during the next frame.
    std::vector<PlayRequest> takeRequests() {
        runFor(1.0 / 60.0);
        std::vector<PlayRequest> taken;
        taken.swap(requests);
        return taken;
    }
    bool fightEnabled() const { return layer->getButtonFighting()->isEnabled(); }

    GPTLControlCardLayer* layer = nullptr;
    TableScene tableScene;
    BusTarget server;
    std::vector<PlayRequest> requests;
};

}  // namespace gameplay_test
