// The special last results: the regrouping of payments and their mirrors when the records are
// stored, the count of steps, and what a step shows over the seats' remaining cards (texts,
// greyed and lit cards, an instant win's hand, sounds and money).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "client/card_store.h"
#include "core/game_utils.h"
#include "gameplay/card.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/support/card_layer_fixture.h"

namespace {

using gameplay_test::CardLayerTest;
using gameplay_test::item;
using gameplay_test::record;

// A colour is multiplied into the picture, so white leaves a card as drawn and grey darkens it.
// The losers of an instant win use a darker grey, 100.
const eng::Color3B kGrey(170, 170, 170);
const eng::Color3B kWhite(255, 255, 255);

class SpecialResultTest : public CardLayerTest {
  protected:
    // Searches by slot because setResultInfo reorders the records, so the index in the test's own
    // list says nothing about the stored one.
    const TLUserResultInfo& recordOf(int slotIdx) const {
        for (const TLUserResultInfo& info : layer->getResultInfo()) {
            if (info.slotIdx == slotIdx) {
                return info;
            }
        }
        // Static because the function returns a reference, which must outlive the call.
        // ADD_FAILURE does not stop the test, so the caller goes on with an empty record and
        // should check its size before indexing.
        static const TLUserResultInfo none;
        ADD_FAILURE() << "no record of slot " << slotIdx;
        return none;
    }
    std::string specialText(int position) const {
        eng::Node* text =
            layer->getRemainCardNodes()[position]->getChildByTag(GPTLCardLayer::kTagSpecText);
        return text ? textIn(text, "Label") : "<none>";
    }
    static bool isSpecial(Card* card) {
        return card->getFront()->isFrameDisplayed(
            CardStore::getInstance()->getFrame("plist/ImageCard2/front_special.png"));
    }
};

TEST_F(SpecialResultTest, TheWorkedExampleMergesTheReceiversTwoPaymentsIntoOneStep) {
    buildTable(4);
    const double P = 5000, X = 400, Y = 1200;
    const std::vector<int> twos = {0, 1};
    const std::vector<int> sevens = {20, 21, 22, 23};
    // Stored out of order (2, 0, 1) to show the sorting. Both payers have their payment at index
    // 1, so both belong to the first special step, while the receiver lists the two at indexes 1
    // and 2.
    layer->setResultInfo({record(2, 2, {item(0, -1000), item(4, -Y, sevens)}),
                          record(0, 0, {item(0, P), item(1, X, twos), item(4, Y, sevens)}),
                          record(1, 1, {item(0, -2000), item(1, -X, twos)})});
    const auto& result = layer->getResultInfo();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].slotIdx, 0);  // ordered by slot index
    EXPECT_EQ(result[1].slotIdx, 1);
    EXPECT_EQ(result[2].slotIdx, 2);
    ASSERT_EQ(recordOf(0).results.size(), 2u);
    EXPECT_EQ(recordOf(0).results[0], item(0, P));
    // The two gains become one item of 400 + 1200 = 1600, here with the type and cards of the
    // sevens. The payers' items stay as they were.
    EXPECT_EQ(recordOf(0).results[1], item(4, X + Y, sevens));
    EXPECT_EQ(recordOf(1).results, (std::vector<TLResultInfo>{item(0, -2000), item(1, -X, twos)}));
    EXPECT_EQ(recordOf(2).results,
              (std::vector<TLResultInfo>{item(0, -1000), item(4, -Y, sevens)}));
    // Each seat is left with one item whose type is not 0, so both payments play together.
    EXPECT_EQ(layer->getSpecialStepCount(), 1);
}

TEST_F(SpecialResultTest, TwoPayersOfTheSameAmountLandOnOneReceiversItem) {
    buildTable(4);
    // The amounts and types are equal, so the cards {0} and {3} are what tells the receiver's two
    // items apart. Both payers pay at index 1, which makes 300 + 300 = 600 in one item.
    layer->setResultInfo({record(0, 0, {item(0, 900), item(1, 300, {0}), item(1, 300, {3})}),
                          record(1, 1, {item(0, -450), item(1, -300, {0})}),
                          record(3, 3, {item(0, -450), item(1, -300, {3})})});
    ASSERT_EQ(recordOf(0).results.size(), 2u);
    EXPECT_EQ(recordOf(0).results[1].money, 600);
    EXPECT_EQ(recordOf(0).results[1].type, 1);
    EXPECT_EQ(recordOf(1).results.size(), 2u);
    EXPECT_EQ(recordOf(3).results.size(), 2u);
    EXPECT_EQ(layer->getSpecialStepCount(), 1);
}

TEST_F(SpecialResultTest, AShortReceiverGetsPlaceholdersThatNeitherCountNorTakeTime) {
    buildTable(4);
    // The payer has two items before its penalty, the receiver none at all.
    layer->setResultInfo({record(0, 0, {item(1, 250, {2})}),
                          record(2, 2, {item(0, -100), item(2, -50), item(1, -250, {2})})});
    const std::vector<TLResultInfo>& mine = recordOf(0).results;
    ASSERT_EQ(mine.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mine[i].type, 0);
        EXPECT_EQ(mine[i].money, 0);
        EXPECT_EQ(mine[i].level, -1);
        EXPECT_EQ(mine[i].handCard, -1);
    }
    EXPECT_EQ(mine[2], item(1, 250, {2}));
    EXPECT_EQ(layer->getSpecialStepCount(), 2);  // the payer's bomb and penalty
    // The placeholders book no level into the local player's record.
    layer->showResult();
    runFor(30.0);
    // A placeholder carries level -1. Booking it like a real place item would overwrite the level
    // of 5 the player started with.
    EXPECT_EQ(SlotManager::getInstance()->getSlotInfo(0)->getLevel(), 5);
    EXPECT_EQ(table->callNames(), std::vector<std::string>{"onMatchCompleted"});
}

TEST_F(SpecialResultTest, TheMirrorTestWantsTypeOppositeMoneyCountAndAFirstCard) {
    buildTable(4);
    // The order of the cards does not matter: the first card, 0, is found second in the other
    // list. Items without cards can pair too, as the next line shows.
    EXPECT_TRUE(GPTLCardLayer::isLastSpecPair(item(1, -5, {0, 2}), item(1, 5, {2, 0})));
    EXPECT_TRUE(GPTLCardLayer::isLastSpecPair(item(3, 7), item(3, -7)));
    // From here each line breaks one condition and keeps the others: the type, the amount, the
    // number of cards, then the card itself.
    EXPECT_FALSE(GPTLCardLayer::isLastSpecPair(item(1, -5, {0}), item(3, 5, {0})));
    EXPECT_FALSE(GPTLCardLayer::isLastSpecPair(item(1, -5, {0}), item(1, 6, {0})));
    EXPECT_FALSE(GPTLCardLayer::isLastSpecPair(item(1, -5, {0}), item(1, 5, {0, 1})));
    EXPECT_FALSE(GPTLCardLayer::isLastSpecPair(item(1, -5, {0}), item(1, 5, {1})));
    // Keeps the card indexes 0 to 3, which are the four 2s, in the order they were given.
    EXPECT_EQ(GPTLCardLayer::getListOfTwo({9, 3, 40, 0, 2}), (std::vector<int>{3, 0, 2}));
}

// Seeded random results: every item of every record survives the regrouping (by money per type),
// records come out by slot, and the step count is the busiest seat's.
TEST_F(SpecialResultTest, SeededRandomResultsKeepEveryItemsMoney) {
    buildTable(4);
    // A fixed seed repeats the same rounds on every run. std::shuffle may use the numbers
    // differently in another standard library, so a failing round should be repeated on the same
    // one.
    std::mt19937 random(977);
    for (int round = 0; round < 60; ++round) {
        std::vector<TLUserResultInfo> records;
        std::vector<int> slots = {3, 1, 0, 2};
        std::shuffle(slots.begin(), slots.end(), random);
        double total = 0.0;
        for (int slot : slots) {
            // Gives -100, 0, 100 and 200 for slots 0 to 3. They need not cancel out, as the test
            // compares the sum before and after the regrouping.
            TLUserResultInfo info = record(slot, slot, {item(0, 100.0 * (slot - 1))});
            records.push_back(info);
        }
        const int penalties = static_cast<int>(random() % 4);
        for (int k = 0; k < penalties; ++k) {
            const int type = std::vector<int>{1, 3, 4, 5}[random() % 4];
            const double money = 50.0 * (1 + random() % 5);
            const int card = static_cast<int>(random() % 52);
            const int payer = static_cast<int>(random() % 4);
            // Adds 1 to 3 seats to the payer, so the receiver is a different seat: payer 3 with an
            // offset of 3 gives 6 % 4 = 2.
            const int receiver = (payer + 1 + static_cast<int>(random() % 3)) % 4;
            for (TLUserResultInfo& info : records) {
                if (info.slotIdx == payer) {
                    // Payer and receiver get the same type and card with opposite money, so the
                    // two items pass the mirror test.
                    info.results.push_back(item(type, -money, {card}));
                } else if (info.slotIdx == receiver) {
                    info.results.push_back(item(type, money, {card}));
                }
            }
        }
        for (const TLUserResultInfo& info : records) {
            for (const TLResultInfo& entry : info.results) {
                total += entry.money;
            }
        }
        layer->setResultInfo(records);
        double after = 0.0;
        int busiest = 0;
        int last = -1;
        for (const TLUserResultInfo& info : layer->getResultInfo()) {
            // Strictly rising from -1, which rules out a slot appearing twice as well as a wrong
            // order.
            EXPECT_GT(info.slotIdx, last);
            last = info.slotIdx;
            int steps = 0;
            for (const TLResultInfo& entry : info.results) {
                after += entry.money;
                // The comparison adds 1 for a special item and 0 for place money or a placeholder.
                steps += entry.type != 0;
            }
            busiest = std::max(busiest, steps);
        }
        EXPECT_EQ(layer->getResultInfo().size(), 4u);
        EXPECT_DOUBLE_EQ(after, total) << "round " << round;
        EXPECT_EQ(layer->getSpecialStepCount(), busiest);
    }
}

TEST_F(SpecialResultTest, APenaltyStepShowsTextsOverGreyedCardsWithThePenalisedOnesLit) {
    useScreen(1136, 640);
    buildTable(4);
    const int left = positionOf(1);
    const int top = positionOf(2);
    // The receiver's item is already the sum of both penalties (400 + 1200 = 1600), so this is the
    // merged form and gives one step.
    layer->setResultInfo({record(0, 0, {item(0, 3000), item(4, 1600, {20, 21, 22, 23})}),
                          record(1, left, {item(0, -1000), item(1, -400, {0, 1})}),
                          record(2, top, {item(0, -1000), item(4, -1200, {20, 21, 22, 23})})});
    layer->showUserRemainCards(left, {0, 1, 9, 30});
    layer->showUserRemainCards(top, {20, 21, 22, 23, 47});
    layer->showUserRemainCards(0, {});
    const double start = director->getFrameTime();
    layer->showResult();
    // Two frames past the start: the texts and colours are up, but the step's money is not booked
    // yet.
    runFor(5.0 + 2.0 / 60.0);  // the special step starts at 5 s
    EXPECT_EQ(specialText(left), GameUtils::getTextById(152));
    EXPECT_EQ(specialText(top), GameUtils::getTextById(155));
    EXPECT_EQ(specialText(0), "<none>");  // the receiver shows only its box
    const std::vector<Card*>& leftCards = layer->getRemainCards()[left];
    EXPECT_EQ(leftCards[0]->getColor(), kWhite);
    EXPECT_EQ(leftCards[1]->getColor(), kWhite);
    EXPECT_EQ(leftCards[2]->getColor(), kGrey);
    EXPECT_EQ(leftCards[3]->getColor(), kGrey);
    EXPECT_EQ(layer->getRemainCards()[top][4]->getColor(), kGrey);
    EXPECT_EQ(layer->getRemainCards()[top][0]->getColor(), kWhite);
    // The left seat's text sits over the middle of its row, which spreads to the right.
    eng::Node* text = layer->getRemainCardNodes()[left]->getChildByTag(GPTLCardLayer::kTagSpecText);
    // The cards lie 0.45 * 58 = 26.1 apart. Four cards have three gaps, 78.3 in all, and the
    // middle is at 39.15.
    EXPECT_NEAR(text->getPositionX(), 0.5f * 0.45f * 58.0f * 3, 0.05f);
    EXPECT_NEAR(text->getPositionY(), -29.0f + 8.0f, 0.05f);
    // Receiving plays no lose sound; the money is booked half a second into the step.
    EXPECT_EQ(plays(SoundEvent::SPECIAL_RESULT_LOSE), 0);
    // So far just the place money: 1000 + 3000. Half a second later the 1600 makes it 5600, and
    // the left seat is at 2000 - 1000 - 400 = 600.
    EXPECT_DOUBLE_EQ(moneyOf(0), 4000);
    runFor(0.5);
    EXPECT_DOUBLE_EQ(moneyOf(0), 5600);
    EXPECT_DOUBLE_EQ(moneyOf(1), 600);
    EXPECT_EQ(boxText(layer->getUserMoneyBoxes().at(left)), "-400");
    runFor(10.0);
    EXPECT_NEAR(table->timeOf("onMatchCompleted") - start, 11.0, 2.5 / 60.0);
}

TEST_F(SpecialResultTest, TheLocalPlayerPayingAPenaltyHearsTheLoseSound) {
    buildTable(4);
    layer->setResultInfo(
        {record(0, 0, {item(0, -500), item(5, -300, {4, 5, 8, 9, 12, 13})}),
         record(1, positionOf(1), {item(0, 500), item(5, 300, {4, 5, 8, 9, 12, 13})})});
    layer->showUserRemainCards(0, {4, 5, 8, 9, 12, 13, 40});
    layer->showResult();
    runFor(5.1);
    EXPECT_EQ(plays(SoundEvent::SPECIAL_RESULT_LOSE), 1);
    EXPECT_EQ(specialText(0), GameUtils::getTextById(154));
    // Card 40 is the one card of this hand outside the penalty's six, so it is greyed.
    EXPECT_EQ(layer->getRemainCards()[0][6]->getColor(), kGrey);
}

TEST_F(SpecialResultTest, AnInstantWinLightsTheWinnersHandAndGreysTheLosers) {
    buildTable(4);
    const std::vector<int> hand = {0, 1, 2, 3, 8, 12, 16, 20, 24, 28, 33, 37, 41};
    const int right = positionOf(3);
    std::vector<TLUserResultInfo> result = {record(0, 0, {item(6, 3000)}, hand),
                                            record(1, positionOf(1), {item(6, -1000)}, {5, 9}),
                                            record(3, right, {item(6, -2000)}, {6, 10})};
    // 12 selects text 162 for the winner's hand, as 8 selects 158 in the next test.
    result[0].results[0].handCard = 12;  // four 2s
    layer->setResultInfo(result);
    // Stops here if the records are not taken as an instant win, because the times below hold for
    // that show alone: its step starts at 2 s and not at 5 s.
    ASSERT_TRUE(layer->isInstanceWin());
    layer->showUserRemainCards(right, {6, 10});
    const double start = director->getFrameTime();
    layer->showResult();
    runFor(2.0 + 2.0 / 60.0);  // the step starts at 2 s
    // The winner's hand had not been shown: it is laid out with the text of its hand.
    ASSERT_EQ(layer->getRemainCards()[0].size(), hand.size());
    // Nothing called showUserRemainCards for seat 0, so these cards can come only from the hand in
    // the winner's record, in the same order.
    EXPECT_EQ(indexesOf(layer->getRemainCards()[0]), hand);
    EXPECT_EQ(specialText(0), GameUtils::getTextById(162));
    EXPECT_EQ(layer->getRemainCardNodes()[0]->getParent(), layer);
    for (eng::Node* child : layer->getRemainCardNodes()[right]->getChildren()) {
        EXPECT_EQ(child->getColor(), eng::Color3B(100, 100, 100));
    }
    EXPECT_EQ(bombVoices(), 1);
    runFor(10.0);
    EXPECT_NEAR(table->timeOf("onMatchCompleted") - start, 10.0, 2.5 / 60.0);
}

TEST_F(SpecialResultTest, AnInstantWinnersShownHandIsLitAndMarkedSpecial) {
    buildTable(4);
    const std::vector<int> hand = {4, 5, 6, 7, 30};
    std::vector<TLUserResultInfo> result = {record(0, 0, {item(6, 900)}, {4, 5, 6, 7}),
                                            record(2, positionOf(2), {item(6, -900)})};
    result[0].results[0].handCard = 8;  // four 3s
    layer->setResultInfo(result);
    layer->showUserRemainCards(0, hand);
    // Called directly, without the show. The list names four of the five shown cards; they are the
    // first four, which is why the loop below stops at 4.
    layer->showSpecResOnRemainCard(0, 6, {4, 5, 6, 7});
    runFor(0.5);
    const std::vector<Card*>& shown = layer->getRemainCards()[0];
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(isSpecial(shown[i])) << i;
        EXPECT_EQ(shown[i]->getColor(), kWhite);
    }
    layer->showSpecResTextAnimation(0, 6, 8);
    EXPECT_EQ(specialText(0), GameUtils::getTextById(158));
    // Takes the text off again, so the lookup by tag must find nothing.
    layer->removeSpecResText(0);
    EXPECT_EQ(specialText(0), "<none>");
}

TEST_F(SpecialResultTest, TheSpecialTextReplacesTheRemainingCount) {
    buildTable(4);
    table->rule = 2;
    layer->setResultInfo({record(0, 0, {item(0, 500), item(1, 200, {3})}),
                          record(2, positionOf(2), {item(0, -500), item(1, -200, {3})})});
    layer->showUserRemainCards(positionOf(2), {3, 17, 25});
    layer->showResult();
    runFor(5.1);
    // Counts the children with the tag, because specialText looks up a single child and would not
    // reveal a second text left beside it.
    int texts = 0;
    for (eng::Node* child : layer->getRemainCardNodes()[positionOf(2)]->getChildren()) {
        texts += child->getTag() == GPTLCardLayer::kTagSpecText;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(specialText(positionOf(2)), GameUtils::getTextById(152));
}

}  // namespace
