// The play controls of the hand layer: when Fight is enabled, what Fight and Pass send over the
// transport, the auto-selection after a tap against the hand assistance's proposals, the two sort
// modes, the sliding of the buttons, the turn-start hints and highlights, the wrong-play notice,
// the button texts, and a layer whose layout is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ai/auto_pick_up_cards.h"
#include "ai/auto_sorting_cards.h"
#include "ai/cards_highlight.h"
#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/support/hand_layer_fixture.h"
#include "rules/card_index_converter.h"
#include "rules/tien_len_game_rule_helper.h"

namespace {

using gameplay_test::HandLayerTest;
using gameplay_test::PlayRequest;

// A card of the screens' numbering: rank 3..10, 11 J, 12 Q, 13 K, 14 A, 15 the 2; suit 0 spades,
// 1 clubs, 2 diamonds, 3 hearts.
int c(int rank, int suit) {
    // Four indexes per rank, with the 2 in front: c(15, 3) is 3, c(3, 0) is 4, c(10, 1) is 8 * 4 +
    // 1 = 33 and c(14, 3) is 51. Ranks outside 3 to 15 are not caught.
    return (rank == 15 ? 0 : rank - 2) * 4 + suit;
}

// The layer and the table here use the client's numbering, while AutoPickUpCards, AutoSortingCards
// and CardsHighlight take the server's. Hands, tables and selections pass through here on the way
// in, and results are converted back before they are compared with the layer's cards.
std::vector<int> tl(const std::vector<int>& global) {
    return CardIndexConverter::convertClientIndexesToServerIndexes(global);
}

// For comparisons in which the order of the cards is not part of the expectation. Duplicates
// collapse, so a count that matters needs a check of its own.
std::set<int> asSet(const std::vector<int>& cards) {
    return {cards.begin(), cards.end()};
}

// A play of up to `most` cards from the other players' part of the deck (its cards after the
// first 13).
std::vector<int> randomPlay(const std::vector<int>& deck, std::mt19937& random, unsigned most) {
    // Draws at random until the rules accept the cards as a combination. After 300 misses the
    // result is empty, which the callers then use as an empty table. The deck must hold at least
    // 13 + most cards.
    for (int tries = 0; tries < 300; ++tries) {
        std::vector<int> pick(deck.begin() + 13, deck.end());
        std::shuffle(pick.begin(), pick.end(), random);
        // The size runs from 1 to most: with most = 4 the remainder is 0 to 3. The resize only
        // shortens the shuffled pick.
        pick.resize(1 + random() % most);
        if (TienLenGameRuleHelper::getHighestTienLenCombination(tl(pick)).type > 0) {
            return pick;
        }
    }
    return {};
}

// The name is read from the sound manager's own table, so a renamed sound file does not break a
// test.
std::string effect(SoundEvent event) {
    return SoundManager::getInstance()->getMaps().at(event);
}

// The tests put cards on tableScene, deal a hand and drive the layer by taps or direct calls, then
// read the raised cards and the recorded requests. The table is set before the step that evaluates
// it, since changing tableScene alone tells the layer nothing.
class PlayControlsTest : public HandLayerTest {
  protected:
    // Raises exactly these cards, silently and at once, and evaluates Fight.
    bool fightFor(const std::vector<int>& selected) {
        // Everything is lowered first, because the seeded test calls this several times on one
        // deal and an earlier selection would otherwise be added to the new one.
        for (TLCard* card : layer->getListHandCards()) {
            card->unSelected(false, true);
        }
        for (int index : selected) {
            // Raising the card directly goes round the tap, so the auto-selection can't alter the
            // set under test. The card must be in the dealt hand.
            cardOf(index)->selected(false, false);
        }
        // Raising cards this way does not evaluate the button, so it is asked for here.
        layer->checkEnableForButtonThrowDown();
        return fightEnabled();
    }
    // The turn starts as the scene starts it and the buttons finish sliding in.
    void startTurn(int canPass) {
        layer->setMainUserOnTurn(true, {}, canPass, 1);
        // Long enough for the buttons to arrive, but short of the 0.4 s hint, which is therefore
        // still pending when a test goes on.
        runFor(0.25);
    }
};

// ----- Fight ---------------------------------------------------------------------------------

struct FightCase {
    // The name becomes the end of the generated test's name, so it has to be unique and made of
    // letters and digits. An empty table means that the player leads.
    const char* name;
    std::vector<int> table;
    std::vector<int> selected;
    bool enabled;
};

// GoogleTest finds this overload when it prints a parameter; without it a failure would show the
// struct's raw bytes.
void PrintTo(const FightCase& fight, std::ostream* os) {
    *os << fight.name;
}

// The parameter interface is mixed in separately because the fixture already derives from the
// GoogleTest base class; TestWithParam would bring in a second one.
class FightRuleTest : public PlayControlsTest, public ::testing::WithParamInterface<FightCase> {};

// One hand that holds every selection below.
const std::vector<int> kRich = {c(3, 0), c(3, 1), c(4, 2),  c(5, 3),  c(6, 0),  c(9, 0), c(9, 1),
                                c(9, 2), c(9, 3), c(10, 0), c(10, 1), c(11, 0), c(11, 1)};

TEST_P(FightRuleTest, FightIsEnabledExactlyWhenTheSelectionMayBePlayedOnTheTable) {
    deal(kRich);
    // Has to come before fightFor(), which compares the selection with the table at that moment.
    tableScene.table = GetParam().table;
    EXPECT_EQ(fightFor(GetParam().selected), GetParam().enabled);
    // The colour must follow the state both ways: white when enabled, grey when not.
    EXPECT_EQ(layer->getButtonFighting()->getColor(),
              GetParam().enabled ? eng::Color3B::WHITE : eng::Color3B(100, 100, 100));
}

// An answer normally needs the table's kind of combination and a higher card, with the suit
// deciding between equal ranks: c(9, 2) beats c(9, 1), not the reverse. The two chop cases are the
// exceptions, where four nines beat a pair of 2s and three pairs in a row beat a single 2. The
// leading cases show that a lead is free of the lowest card but must still be one combination.
INSTANTIATE_TEST_SUITE_P(
    Plays, FightRuleTest,
    ::testing::Values(
        FightCase{"LeadSingle", {}, {c(9, 2)}, true},
        FightCase{"LeadPairWithoutTheLowestCard", {}, {c(10, 0), c(10, 1)}, true},
        FightCase{"LeadStraight", {}, {c(3, 0), c(4, 2), c(5, 3), c(6, 0)}, true},
        FightCase{"LeadTwoRanks", {}, {c(3, 0), c(9, 1)}, false},
        FightCase{"LeadNothing", {}, {}, false},
        FightCase{"HigherPair", {c(8, 0), c(8, 3)}, {c(10, 0), c(10, 1)}, true},
        FightCase{"LowerPair", {c(12, 0), c(12, 1)}, {c(10, 0), c(10, 1)}, false},
        FightCase{"TripleOnAPair", {c(8, 0), c(8, 3)}, {c(9, 0), c(9, 1), c(9, 2)}, false},
        FightCase{"StraightOnAPair", {c(8, 0), c(8, 3)}, {c(3, 0), c(4, 2), c(5, 3)}, false},
        FightCase{"EqualRankHigherSuit", {c(9, 1)}, {c(9, 2)}, true},
        FightCase{"EqualRankLowerSuit", {c(9, 2)}, {c(9, 1)}, false},
        FightCase{"FourOfAKindChopsAPairOfTwos",
                  {c(15, 0), c(15, 1)},
                  {c(9, 0), c(9, 1), c(9, 2), c(9, 3)},
                  true},
        FightCase{"ThreePairsChopAOneTwo",
                  {c(15, 3)},
                  {c(9, 0), c(9, 1), c(10, 0), c(10, 1), c(11, 0), c(11, 1)},
                  true},
        FightCase{"NothingOnAStraight", {c(7, 0), c(8, 0), c(9, 3)}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Seeded deals, tables and selections: the button agrees with the hand assistance's own legality
// test (the whole selection is a combination of the hand, and beats the table when there is one).
TEST_F(PlayControlsTest, SeededSelectionsEnableFightExactlyForPlaysThatBeatTheTable) {
    // The fixed seed repeats the same run with a given standard library. std::shuffle may order
    // differently in another one, so the test depends on no particular deal.
    std::mt19937 random(71);
    int enabled = 0;
    int disabled = 0;
    for (int round = 0; round < 40; ++round) {
        const std::vector<int> deck = gameplay_test::shuffledDeck(random);
        // The hand is the deck's first 13 cards and randomPlay() draws from the others, so no card
        // can be in the hand and on the table at once.
        const std::vector<int> handCards(deck.begin(), deck.begin() + 13);
        deal(handCards);
        for (int trial = 0; trial < 6; ++trial) {
            // The table: empty, or a combination from the other players' cards.
            const std::vector<int> table =
                random() % 4 != 0 ? randomPlay(deck, random, 4) : std::vector<int>();
            // The selection: one rank's cards, a run of ranks, or loose cards.
            std::vector<int> selected;
            // Purely loose cards would rarely form a combination; the first two kinds lean towards
            // sets and runs so that legal plays come up often enough.
            const int kind = static_cast<int>(random() % 3);
            const int rank = handCards[random() % 13] / 4;
            for (int card : handCards) {
                const int r = card / 4;
                // Kind 0 takes each card of the chosen rank three times in four. Kind 1 takes two
                // in three from a window of four ranks that wraps round: from rank 11, rank 0
                // gives (0 - 11 + 13) % 13 = 2 and is inside. Kind 2 takes one card in five. The
                // short circuit skips some draws, so reordering these conditions changes the whole
                // seeded sequence.
                const bool take = kind == 0   ? r == rank && random() % 4 != 0
                                  : kind == 1 ? (r - rank + 13) % 13 < 4 && random() % 3 != 0
                                              : random() % 5 == 0;
                if (take) {
                    selected.push_back(card);
                }
            }
            tableScene.table = table;
            // The assistance has two questions: with no table the selection just has to be a legal
            // combination of the hand, otherwise it also has to beat the table.
            const bool expected =
                table.empty() ? AutoPickUpCards::isLegal(tl(handCards), tl(selected))
                              : AutoPickUpCards::isBigger(tl(handCards), tl(selected), tl(table));
            ASSERT_EQ(fightFor(selected), expected) << "round " << round << " trial " << trial;
            (expected ? enabled : disabled)++;
        }
    }
    // Out of 40 * 6 = 240 trials, both answers must turn up often. Without these floors the test
    // could pass while hardly ever reaching one of them.
    EXPECT_GT(enabled, 30);
    EXPECT_GT(disabled, 30);
}

TEST_F(PlayControlsTest, FightSendsTheRaisedCardsInHandOrderAndChangesNothingElse) {
    deal(kRich);
    startTurn(1);
    EXPECT_FALSE(fightEnabled());  // arrives disabled and nothing is raised
    // The 10 of clubs is raised before the 10 of spades, the reverse of their hand order, so that
    // the order of the sent cards proves something.
    cardOf(c(10, 1))->selected(false, false);
    cardOf(c(10, 0))->selected(false, false);
    layer->checkEnableForButtonThrowDown();
    ASSERT_TRUE(fightEnabled());
    // One zoom action runs while Fight is enabled.
    EXPECT_EQ(layer->getButtonFighting()->getNumberOfRunningActionsByTag(ActionTag::FIGHT_ZOOM),
              1u);
    playedEffects();
    tapButton(layer->getButtonFighting());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    const std::vector<PlayRequest> sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].result, 1);
    EXPECT_EQ(sent[0].cards, (std::vector<int>{c(10, 0), c(10, 1)}));
    // The tap only sends a request. The raised cards, both buttons and all 13 cards stay as they
    // were; taking cards out of the hand is the work of fightCards().
    EXPECT_EQ(selection(), (std::vector<int>{c(10, 0), c(10, 1)}));
    EXPECT_TRUE(layer->getButtonFighting()->isVisible());
    EXPECT_TRUE(layer->getButtonPass()->isVisible());
    EXPECT_EQ(layer->getListHandCards().size(), 13u);

    // A disabled Fight takes no tap.
    fightFor({c(3, 0), c(11, 1)});
    tapButton(layer->getButtonFighting());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(PlayControlsTest, AFightButtonThatSlidesInIsEvaluatedAtTheEndOfItsSlide) {
    deal(kRich);
    // The card is raised before the turn begins. No tap or other call asks for an evaluation
    // afterwards, so Fight can become enabled only through the end of its slide.
    cardOf(c(9, 0))->selected(false, false);
    layer->setMainUserOnTurn(true, {}, 0, 1);
    // While it slides in, the button is visible but still disabled, even though the raised nine is
    // a legal lead.
    EXPECT_FALSE(fightEnabled());
    EXPECT_TRUE(layer->getButtonFighting()->isVisible());
    runFor(0.25);
    EXPECT_TRUE(fightEnabled());
    EXPECT_TRUE(layer->getButtonFighting()->isTouchEnabled());
}

// ----- Pass ----------------------------------------------------------------------------------

TEST_F(PlayControlsTest, PassSendsAPassMarksTheSeatAndPutsTheButtonsAway) {
    deal(kRich);
    startTurn(1);
    eng::ui::Button* pass = layer->getButtonPass();
    EXPECT_TRUE(pass->isVisible());
    EXPECT_EQ(pass->getColor(), eng::Color3B::WHITE);
    EXPECT_TRUE(pass->isTouchEnabled());
    tapButton(pass);
    // The scene hears of the pass and the turn counts as ended at once, before the buttons have
    // slid out.
    EXPECT_EQ(tableScene.passes, 1);
    EXPECT_TRUE(layer->isMainUserTurnEnded());
    const std::vector<PlayRequest> sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].result, 0);
    // A pass is told from a play by its result of 0 and by carrying no cards at all.
    EXPECT_FALSE(sent[0].hasCards);
    runFor(0.25);
    EXPECT_FALSE(pass->isVisible());
    EXPECT_FALSE(layer->getButtonFighting()->isVisible());
    EXPECT_EQ(pass->getColor(), eng::Color3B(100, 100, 100));
    // The 0.4 s hint was cancelled with the turn.
    EXPECT_EQ(layer->getLayoutCard()->getNumberOfRunningActionsByTag(ActionTag::TURN_HINT_DELAY),
              0u);
}

TEST_F(PlayControlsTest, WithoutTheRightToPassOnlyFightComesIn) {
    deal(kRich);
    startTurn(0);
    EXPECT_FALSE(layer->getButtonPass()->isVisible());
    EXPECT_TRUE(layer->getButtonFighting()->isVisible());
    // The turn's end puts Fight away again, 200 px to the right.
    const eng::Vec2 in = layer->getButtonFighting()->getPosition();
    layer->setMainUserOnTurn(false, {}, 0, 0);
    // Touch goes off at once while the button is still visible, so a tap during the slide out
    // can't send a play.
    EXPECT_FALSE(layer->getButtonFighting()->isTouchEnabled());
    runFor(0.25);
    EXPECT_FALSE(layer->getButtonFighting()->isVisible());
    EXPECT_EQ(layer->getButtonFighting()->getPosition(),
              in + eng::Vec2(GPTLControlCardLayer::kButtonSlide, 0));
    EXPECT_TRUE(layer->isMainUserTurnEnded());
    EXPECT_FALSE(layer->isMainUserOnTurn());
}

// ----- Auto-selection ------------------------------------------------------------------------

TEST_F(PlayControlsTest, OffTurnATapRaisesJustThatCard) {
    deal(kRich);
    // The hand holds a pair of 3s, but with no turn running nothing is proposed and the second 3
    // stays down.
    tapCard(c(3, 0));
    runFor(0.2);
    EXPECT_EQ(selection(), std::vector<int>{c(3, 0)});
    EXPECT_TRUE(layer->getAutoSelectCandidates().empty());
}

TEST_F(PlayControlsTest, OnTurnTheSelectionBecomesTheProposalThatHoldsTheTappedCard) {
    deal(kRich);
    tableScene.table = {c(8, 0), c(8, 3)};
    startTurn(1);
    tapCard(c(3, 1));  // a 3 cannot answer a pair of 8s: no proposal holds it
    runFor(0.2);
    EXPECT_EQ(selection(), std::vector<int>{c(3, 1)});
    // The proposal replaces the selection instead of being added to it, so the tap raises the
    // other 10 as well and lowers the 3. Fight is right afterwards without a separate evaluation,
    // since the tap takes care of it.
    tapCard(c(10, 1));  // a pair of 10s does: the stray 3 drops
    runFor(0.2);
    EXPECT_EQ(asSet(selection()), asSet({c(10, 0), c(10, 1)}));
    ASSERT_EQ(layer->getAutoSelectCandidates().size(), 1u);
    EXPECT_TRUE(fightEnabled());
}

// Seeded taps on turn: each tap on a card lying on the hand ends with the selection the hand
// assistance proposes for it when that proposal holds the card, and with just the card added
// otherwise; a tap on a raised card lowers it alone.
TEST_F(PlayControlsTest, SeededTapsOnTurnFollowTheHandAssistancesProposals) {
    std::mt19937 random(5);
    int followed = 0;
    for (int round = 0; round < 12; ++round) {
        const std::vector<int> deck = gameplay_test::shuffledDeck(random);
        deal(std::vector<int>(deck.begin(), deck.begin() + 13));
        // Two rounds in three try to have a table and every third one leads. Odd rounds use the
        // grouped mode, so both modes meet both situations.
        tableScene.table = round % 3 != 0 ? randomPlay(deck, random, 3) : std::vector<int>();
        if (round % 2 == 1) {
            layer->sortCardOnHand();  // the grouped mode changes the proposals
        }
        startTurn(1);
        for (int step = 0; step < 8; ++step) {
            // The order is read again at each step because the tap is drawn from the hand as it
            // lies now.
            const std::vector<int> order = hand();
            const int tapped = order[random() % order.size()];
            const std::vector<int> before = selection();
            std::vector<int> expected;
            // A tap on a raised card takes it out of the selection and asks for no proposal.
            if (std::find(before.begin(), before.end(), tapped) != before.end()) {
                expected = before;
                expected.erase(std::find(expected.begin(), expected.end(), tapped));
            } else {
                // The assistance gets the raised cards together with the tapped one, in hand order
                // and not in the order of the taps.
                std::vector<int> selected;
                for (int card : order) {
                    if (card == tapped ||
                        std::find(before.begin(), before.end(), card) != before.end()) {
                        selected.push_back(card);
                    }
                }
                // The mode, the tapped card, the hand, the table and the selection go in by the
                // server's numbering, and the answer is converted back for the comparison with the
                // layer.
                const std::vector<int> proposal =
                    CardIndexConverter::convertServerIndexesToClientIndexes(AutoPickUpCards::run(
                        layer->getSortMode() == 1 ? 1 : 0,
                        CardIndexConverter::convertClientIndexToServerIndex(tapped), tl(order),
                        tl(tableScene.table), tl(selected)));
                // A proposal without the tapped card is ignored, and so is an empty one: the card
                // then simply joins the selection.
                if (std::find(proposal.begin(), proposal.end(), tapped) != proposal.end()) {
                    expected = proposal;
                    ++followed;
                } else {
                    expected = selected;
                }
            }
            tapCard(tapped);
            // The tap has to finish before the next step, which takes the current selection as its
            // starting point.
            runFor(0.25);
            ASSERT_EQ(asSet(selection()), asSet(expected))
                << "round " << round << " step " << step << " tapped " << tapped;
        }
        // Ends the turn so that its delayed hint and highlight don't run on into the next deal.
        layer->setMainUserOnTurn(false, {}, 0, 0);
    }
    // At most 12 * 8 = 96 taps are made. The floor makes sure that the proposal branch is really
    // exercised and not just the plain one.
    EXPECT_GT(followed, 10);
}

// ----- Sorting -------------------------------------------------------------------------------

TEST_F(PlayControlsTest, SortAlternatesGroupedAndPlainOrderAndLowersTheRaisedCardsFirst) {
    const std::vector<int> dealt = {c(14, 0), c(3, 1), c(9, 0), c(15, 2), c(9, 3),
                                    c(4, 0),  c(5, 1), c(9, 1), c(12, 2), c(6, 3),
                                    c(13, 0), c(3, 3), c(10, 2)};
    deal(dealt);
    // Has to match the last argument of AutoSortingCards::run() below, since the grouped order can
    // depend on who opens.
    layer->setPlayFirstIndex(0);
    // A card is raised so that the sort has something to lower; the empty selection after the
    // press would otherwise prove nothing.
    tapCard(c(9, 0));
    runFor(0.2);
    playedEffects();
    tapButton(layer->getButtonSort());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    EXPECT_EQ(layer->getSortMode(), 1);
    EXPECT_TRUE(selection().empty());
    const std::vector<int> grouped = CardIndexConverter::convertServerIndexesToClientIndexes(
        AutoSortingCards::run(tl(dealt), 1, 0));
    EXPECT_EQ(layer->getSortedCards(), grouped);
    // The list takes its new order at once, while the cards still slide. Their places are compared
    // only after the wait.
    EXPECT_EQ(hand(), grouped);
    runFor(0.25);
    const auto poses = layer->listPositionCardsOnHandAccordingNumberCards(13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(layer->getListHandCards()[i]->getPosition().distance(poses[i].position), 0.0f,
                    0.05f);
    }

    // From here the sort is called directly, as the press has already been checked; each call
    // flips the mode.
    layer->sortCardOnHand();
    EXPECT_EQ(layer->getSortMode(), 0);
    EXPECT_EQ(hand(), TienLenGameRuleHelper::sortCardsByIndexASC(dealt));
    layer->sortCardOnHand();
    EXPECT_EQ(layer->getSortMode(), 1);
    // A new hand starts again from the plain mode: its first press groups.
    deal(dealt);
    EXPECT_EQ(layer->getSortMode(), 0);
    layer->sortCardOnHand();
    EXPECT_EQ(layer->getSortMode(), 1);
}

TEST_F(PlayControlsTest, TheGroupedSortPutsTheLowestCardsGroupFirstOnlyWhenThePlayerOpens) {
    std::mt19937 random(3);
    // For many hands the opener makes no difference, so hands are drawn until one gives two
    // different orders. If 200 draws find none the test fails instead of passing without a check.
    for (int tries = 0; tries < 200; ++tries) {
        const std::vector<int> deck = gameplay_test::shuffledDeck(random);
        const std::vector<int> dealt(deck.begin(), deck.begin() + 13);
        const std::vector<int> opens = AutoSortingCards::run(tl(dealt), 1, 0);
        const std::vector<int> other = AutoSortingCards::run(tl(dealt), 1, -1);
        if (opens == other) {
            continue;
        }
        // Seat 0 is the player; -1 and 2 both stand for someone else opening. Each is dealt
        // afresh, which also puts the sort back to the plain mode, so that one call groups the
        // cards.
        for (int seat : {0, -1, 2}) {
            deal(dealt);
            layer->setPlayFirstIndex(seat);
            layer->sortCardOnHand();
            EXPECT_EQ(tl(hand()), seat == 0 ? opens : AutoSortingCards::run(tl(dealt), 1, seat));
        }
        // One telling hand is enough.
        return;
    }
    FAIL() << "no hand whose grouped order depends on who opens";
}

// ----- Turn start: pulse, pass hint, highlights --------------------------------------------

TEST_F(PlayControlsTest, TheTurnStartPulsesTheHandAndHintsPassWhenNothingBeatsTheTable) {
    deal(kRich);
    tableScene.table = {c(15, 3)};  // the 2 of hearts: nothing of this hand but a bomb beats it
    layer->setMainUserOnTurn(true, {}, 1, 1);
    // Two moments are looked at: at 0.2 s the pulse has enlarged the hand, and at 0.45 s it is
    // back to exactly 1 and the 0.4 s hint has made its choice.
    runFor(0.2);
    EXPECT_GT(layer->getLayoutCard()->getScale(), 1.02f);
    EXPECT_FALSE(layer->getImageSuggestPass()->isVisible());
    runFor(0.25);
    EXPECT_FLOAT_EQ(layer->getLayoutCard()->getScale(), 1.0f);
    // The hand holds a four of nines and three pairs in a row: both chop a 2.
    EXPECT_FALSE(layer->getImageSuggestPass()->isVisible());

    tableScene.table = {c(15, 3), c(15, 2)};
    // The old turn is ended before the new deal, so the second hint comes from the second turn
    // alone.
    layer->setMainUserOnTurn(false, {}, 0, 0);
    // Seven cards of seven ranks with no 2: there is no pair and no bomb, so nothing answers the
    // pair of 2s.
    deal({c(3, 0), c(4, 1), c(6, 2), c(8, 3), c(10, 0), c(12, 1), c(14, 2)});
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.45);
    eng::ui::ImageView* hint = layer->getImageSuggestPass();
    ASSERT_TRUE(hint->isVisible());
    // The hint moves up and down, so its height is sampled over 40 frames, about two thirds of a
    // second, and the span is compared. The tolerance of 1 covers an extreme that falls between
    // two frames.
    float lowest = hint->getPositionY();
    float highest = lowest;
    for (int i = 0; i < 40; ++i) {
        runFor(1.0 / 60.0);
        lowest = std::min(lowest, hint->getPositionY());
        highest = std::max(highest, hint->getPositionY());
    }
    EXPECT_NEAR(highest - lowest, 20.0f, 1.0f);
    // Hiding is not enough: the movement has to stop too, or it would run on unseen.
    layer->setMainUserOnTurn(false, {}, 0, 0);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayControlsTest, OnAnEmptyTableThePassHintNeverShows) {
    deal({c(3, 0), c(4, 1), c(6, 2)});
    layer->setMainUserOnTurn(true, {}, 1, 1);
    // Well past the 0.4 s at which the hint would come. A player who leads has no table to be
    // beaten by.
    runFor(1.0);
    EXPECT_FALSE(layer->getImageSuggestPass()->isVisible());
}

TEST_F(PlayControlsTest, AtTheTurnStartTheCardsThatChopTheTableBlinkWithTheTurnSound) {
    deal(kRich);
    runFor(1.6);  // the blink of the hand's bombs after the deal is over
    tableScene.table = {c(15, 0)};
    playedEffects();
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.45);
    // The cards the hand assistance marks against a 2: a bomb of this hand.
    const std::set<int> chop = asSet(CardIndexConverter::convertServerIndexesToClientIndexes(
        CardsHighlight::getListCardsHighlight(tl(kRich), tl(tableScene.table))));
    // The smallest bomb in this hand has four cards. Without this check an empty answer would let
    // the loop pass with no card highlighted.
    ASSERT_GE(chop.size(), 4u);
    // Both directions are checked: the marked cards carry a highlight and the others none.
    for (const TLCard* card : layer->getListHandCards()) {
        if (chop.count(card->getCardIndex())) {
            EXPECT_NE(card->getHighLight(), nullptr) << card->getCardIndex();
        } else {
            EXPECT_EQ(card->getHighLight(), nullptr) << card->getCardIndex();
        }
    }
    const std::vector<std::string> played = playedEffects();
    // Counted instead of compared as a whole list, because other effects may sound at the turn
    // start. It plays once for the group, not once for each card.
    EXPECT_EQ(std::count(played.begin(), played.end(), effect(SoundEvent::HIGHLIGHT_ON_TURN)), 1);
}

TEST_F(PlayControlsTest, ATurnThatEndsWithinItsFirstSecondsDropsTheHintAndTheHighlight) {
    deal(kRich);
    runFor(1.6);  // the blink of the hand's bombs after the deal is over
    tableScene.table = {c(15, 0)};
    layer->setMainUserOnTurn(true, {}, 1, 1);
    // The turn ends at 0.2 s, before the delayed step at 0.4 s; the following wait goes past that
    // moment to show that it was cancelled.
    runFor(0.2);
    layer->setMainUserOnTurn(false, {}, 0, 0);  // the end-of-turn message
    runFor(0.5);
    for (const TLCard* card : layer->getListHandCards()) {
        EXPECT_EQ(card->getHighLight(), nullptr);
    }
    // An empty table at the turn start highlights nothing either.
    tableScene.table.clear();
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.5);
    for (const TLCard* card : layer->getListHandCards()) {
        EXPECT_EQ(card->getHighLight(), nullptr);
    }
}

TEST_F(PlayControlsTest, ABombOnReplaysTheTurnStartAndABombOffDoesNothing) {
    deal(kRich);
    layer->setBombOn(false);
    layer->setDoBombTurn(false);
    EXPECT_EQ(layer->getLayoutCard()->getNumberOfRunningActions(), 0u);
    // This test never calls setMainUserOnTurn(), so the pulse and the pending hint can come only
    // from the bomb calls.
    layer->setBombOn(true);
    EXPECT_EQ(layer->getLayoutCard()->getNumberOfRunningActionsByTag(ActionTag::HAND_PULSE), 1u);
    EXPECT_EQ(layer->getLayoutCard()->getNumberOfRunningActionsByTag(ActionTag::TURN_HINT_DELAY),
              1u);
    layer->setDoBombTurn(true);  // restarts rather than adds
    EXPECT_EQ(layer->getLayoutCard()->getNumberOfRunningActionsByTag(ActionTag::HAND_PULSE), 1u);
}

// ----- Notice and texts ----------------------------------------------------------------------

TEST_F(PlayControlsTest, ARefusedPlayShowsItsNoticeForTwoSecondsAndASecondOneRestartsIt) {
    deal(kRich);
    eng::ui::Widget* notice = layer->getLayoutNotify();
    layer->showNotify(-1);
    ASSERT_TRUE(notice->isVisible());
    const std::string lowest = GameUtils::getCardName(c(3, 0));
    EXPECT_EQ(layer->getTextNotify()->getString(),
              GameUtils::formatTemplate(TextManager::getInstance()->getTextById(181), {lowest}));
    // The comparison above builds its text with the same formatter, so it would also hold if the
    // template had no room for the card. This check makes sure that the name really appears.
    EXPECT_NE(layer->getTextNotify()->getString().find(lowest), std::string::npos);
    // The second notice comes at 1.5 s. At 3.0 s the first one's two seconds are long over, so a
    // visible notice proves the restart; at 3.6 s the second has had 2.1 s and must be gone.
    runFor(1.5);
    layer->showNotify(0);
    EXPECT_EQ(layer->getTextNotify()->getString(), TextManager::getInstance()->getTextById(164));
    runFor(1.5);
    EXPECT_TRUE(notice->isVisible());
    runFor(0.6);
    EXPECT_FALSE(notice->isVisible());

    layer->showNotify(3);  // other codes: nothing
    EXPECT_FALSE(notice->isVisible());
    layer->showNotifyWrong("x");
    // The empty text follows a real one, so the check covers taking a notice down and not just
    // leaving a hidden one hidden.
    layer->showNotifyWrong("");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(PlayControlsTest, TheButtonsTakeTheirTextsInTheCurrentLanguage) {
    // The cast is unchecked: each button must have a child named Label that is a TextBMFont.
    auto label = [](eng::ui::Button* button) {
        return static_cast<eng::ui::TextBMFont*>(button->getChildByName("Label"))->getString();
    };
    TextManager* texts = TextManager::getInstance();
    for (Language language : {Language::ENGLISH, Language::VIETNAMESE}) {
        // The language is set on the text manager while the argument stays Vietnamese, so the
        // English pass would fail if the layer followed the argument.
        texts->setLanguageType(language);
        layer->changeLanguage(Language::VIETNAMESE);  // the argument is not used
        EXPECT_EQ(label(layer->getButtonFighting()), texts->getTextById(185));
        EXPECT_EQ(label(layer->getButtonPass()), texts->getTextById(184));
        EXPECT_EQ(label(layer->getButtonSort()), texts->getTextById(106));
    }
    // The loop ends in Vietnamese. The literal pins the text itself, which comparing two lookups
    // of the same entry would not.
    EXPECT_EQ(label(layer->getButtonSort()), "Xếp bài");
}

// ----- Without a scene, without a layout -----------------------------------------------------

TEST_F(PlayControlsTest, WithoutASceneTheTableCountsAsEmptyAndPlaysGoNowhere) {
    // Taking the scene away before the deal makes the later calls run without a table to read or a
    // seat to mark.
    layer->setGameTL(nullptr);
    deal(kRich);
    // With the table counted as empty, a pair of nines is judged as a lead.
    EXPECT_TRUE(fightFor({c(9, 0), c(9, 1)}));
    layer->fightCards({c(9, 0)}, 1, 1, 0);
    layer->passTurn();
    // fightCards() has taken its one card out of the hand, 13 - 1 = 12, without needing the scene.
    EXPECT_EQ(layer->getListHandCards().size(), 12u);
    ASSERT_EQ(takeRequests().size(), 1u);
}

TEST_F(PlayControlsTest, ALayerWhoseLayoutIsMissingStillTakesEveryCallWithoutHarm) {
    // Has to come before create(), so that the layer finds no layout from the start.
    eng::FileUtils::getInstance()->setAssetRoot(root());  // an empty asset folder
    GPTLControlCardLayer* bare = GPTLControlCardLayer::create();
    bare->setGameTL(&tableScene);
    bare->initLayout(director->getWinSize());
    scene->addChild(bare);
    EXPECT_EQ(bare->getRoot(), nullptr);
    // The thirteen places for the deal are there even without a layout, so dealing has somewhere
    // to send its cards.
    EXPECT_EQ(bare->getPositionDealCard().size(), 13u);
    // The calls follow the course of a game: deal, turn, tap, sort, notice, play, pass, end of
    // turn, collecting. The waits in between matter as much as the calls, because delayed steps
    // such as the hint fire there and also meet absent widgets.
    bare->reset();
    bare->initListHandCards(kRich, true);
    runFor(0.5);
    bare->changeLanguage(Language::ENGLISH);
    bare->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.5);
    tap(eng::Vec2(480, 100));
    bare->checkAutoSelectedCardsShouldBeSelected({kRich[0]});
    bare->sortCardOnHand();
    bare->showNotify(-1);
    bare->fightCards({kRich[0]}, 1, 1, 0);
    bare->passTurn();
    // A null sender matches none of the buttons and must be tolerated.
    bare->onButtonClick(nullptr);
    bare->setMainUserOnTurn(false, {}, 0, 0);
    bare->collectAllCards();
    runFor(1.0);
    // Collecting has to empty the hand even here, so the layer keeps its list of cards in order
    // and doesn't merely survive the calls.
    EXPECT_TRUE(bare->getListHandCards().empty());
}

}  // namespace
