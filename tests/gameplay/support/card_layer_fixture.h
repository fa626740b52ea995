#pragma once

// The ground of the table layer's tests: the interface layer's ground with a test gameplay scene
// that also answers the table layer's calls (and notes when the show calls back, on the
// director's frame time), the real interface layer built on the shipped layout, the table layer
// wired to both as the gameplay scene wires them, and the seats of a table of two to four
// players in the seats model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/sound_manager.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "gameplay/card.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/interface_layer_fixture.h"

namespace gameplay_test {

// The gameplay scene as the table layer sees it.
class TableScene : public FakeGameScene, public GPTLCardLayer::GameTL {
  public:
    static TableScene* create() { return eng::createNode<TableScene>(); }

    InterfaceScene* getGameScene() override { return this; }
    int getRule() override { return rule; }
    bool isJackpot() override { return jackpot; }
    void onMatchBeforeCompleted() override { note("onMatchBeforeCompleted"); }
    void onMatchCompleted() override { note("onMatchCompleted"); }
    void onAllRoundCompleted() override { note("onAllRoundCompleted"); }
    void updateRoundJackpot() override { note("updateRoundJackpot"); }

    struct Call {
        std::string name;
        double at;  // frame time of the call
    };
    std::vector<Call> calls;

    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.name);
        }
        return names;
    }
    // The frame time of the first call of that name; -1 when there was none.
    double timeOf(const std::string& name) const {
        for (const Call& call : calls) {
            if (call.name == name) {
                return call.at;
            }
        }
        return -1.0;
    }

  private:
    void note(const std::string& name) {
        calls.push_back({name, eng::Director::getInstance()->getFrameTime()});
    }
};

class CardLayerTest : public InterfaceLayerTest {
  protected:
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        table = TableScene::create();
        scene->addChild(table);
    }

    // A table of `players` seats (slot indexes 0..players - 1) with the layers built as the
    // gameplay scene builds them. Seat k has money 1000 * (k + 1).
    void buildTable(int players = 4) {
        SlotManager* slots = SlotManager::getInstance();
        slots->clearAllSlot();
        slots->setNumSlot(players);
        for (int k = 0; k < players; ++k) {
            SlotInfo info;
            info.setSlotIdx(k);
            info.setUserName("Seat " + std::to_string(k));
            info.setAvatarLink("BotAvatar/" + std::to_string(k + 3) + ".png");
            info.setMoney(1000.0 * (k + 1));
            info.setLevel(5);
            info.setLevelCurrentExp(20);
            info.setLevelTotalExp(100);
            info.setReady(true);
            info.setMain(k == 0);
            slots->addSlot(info);
        }
        hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(table);
        hud->initLayout(director->getVisibleSize());
        hud->initTable(1);
        table->addChild(hud, ZOrder::LAYER, GameLayerTag::INTERFACE);

        layer = GPTLCardLayer::create();
        layer->setGPTLScene(table);
        layer->setInterfaceLayer(hud);
        layer->initLayout(director->getVisibleSize());
        layer->setPositionOfTextBonus(hud->getPositionTextBonus());
        table->addChild(layer, ZOrder::LAYER, GameLayerTag::CARD);
        hud->addUserHandNode(layer->getListUserHandNode());

        hud->setMainSlot(slots->getSlotInfo(0));
        for (int k = 1; k < players; ++k) {
            hud->addSlot(slots->getSlotInfo(k));
        }
        frame();
        audio()->clearCalls();
    }

    // The screen position of a slot index at this table.
    static int positionOf(int slotIdx) {
        return SlotManager::getInstance()->getSlotOrderIdx(slotIdx);
    }
    static double moneyOf(int slotIdx) {
        return SlotManager::getInstance()->getSlotInfo(slotIdx)->getMoney();
    }

    // The money boxes attached to the scene now (the local player's box included while shown).
    std::vector<MoneyBoxNode*> sceneBoxes(bool visibleOnly = true) const {
        std::vector<MoneyBoxNode*> boxes;
        for (eng::Node* child : table->getChildren()) {
            if (auto* box = dynamic_cast<MoneyBoxNode*>(child)) {
                if (!visibleOnly || box->isVisible()) {
                    boxes.push_back(box);
                }
            }
        }
        return boxes;
    }

    // The text a money box shows.
    static std::string boxText(MoneyBoxNode* box) {
        eng::Node* positive = widgetIn(box, "Positive");
        eng::Node* panel = positive && positive->isVisible() ? positive : widgetIn(box, "Negative");
        return textIn(panel, "TextMoney");
    }

    // The number of times the effect files of the events were played.
    static int playsOf(std::initializer_list<SoundEvent> events) {
        int count = 0;
        for (SoundEvent event : events) {
            count += plays(event);
        }
        return count;
    }
    static int bombVoices() {
        return playsOf({SoundEvent::BOMB_1, SoundEvent::BOMB_2, SoundEvent::BOMB_3,
                        SoundEvent::BOMB_4, SoundEvent::BOMB_5});
    }

    // The cards of a list as their indexes.
    static std::vector<int> indexesOf(const std::vector<Card*>& cards) {
        std::vector<int> indexes;
        for (const Card* card : cards) {
            indexes.push_back(card->getCardIndex());
        }
        return indexes;
    }

    TableScene* table = nullptr;
    GPTLInterfaceLayer* hud = nullptr;
    GPTLCardLayer* layer = nullptr;
};

// A result item.
inline TLResultInfo item(int type, double money, std::vector<int> cards = {}) {
    TLResultInfo info;
    info.type = type;
    info.money = money;
    info.cards = std::move(cards);
    return info;
}

// A seat's record.
inline TLUserResultInfo record(int slotIdx, int seat, std::vector<TLResultInfo> results,
                               std::vector<int> cards = {}) {
    TLUserResultInfo info;
    info.slotIdx = slotIdx;
    info.seat = seat;
    info.results = std::move(results);
    info.cards = std::move(cards);
    return info;
}

}  // namespace gameplay_test
