// Screenshots of the table layer where its layout matters, drawn headless over the real head-up
// display and compared with the stored pictures in tests/gameplay/golden/
// (tests/engine/render/support/golden.h says how they are written again on purpose): a play on
// the table with the seats' marks and a place stamp, and the end of a match with every seat's
// remaining cards, their counts and a penalty text.

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/support/card_layer_fixture.h"

namespace {

using gameplay_test::CardLayerTest;
using gameplay_test::item;
using gameplay_test::record;

constexpr const char* kGoldenFolder = "tests/gameplay/golden";

class TableLayerScreenshotTest : public CardLayerTest {
  protected:
    eng::Image shot() { return renderer.captureFrame(); }
    eng::Renderer renderer;
};

TEST_F(TableLayerScreenshotTest, APlayOnTheTableWithTheMarksOfTheSeats) {
    useScreen(1136.0f, 640.0f);
    buildTable(4);
    layer->showUserStartMatchAnimation({0, 1, 2, 3});
    runFor(1.0);
    layer->showCardOnTable(1, {12, 16, 20}, 4, 3, 0);
    runFor(0.5);
    layer->showCardOnTable(3, {24, 28, 33}, 4, 3, 0);
    layer->setUserRemainCard(1, 10);
    layer->setUserRemainCard(3, 10);
    layer->setUserWin(2, 1);
    layer->setUserPass(0, true);
    layer->setUserOnTurn(1, true);
    runFor(2.0);  // the particle of nothing special is absent; every move has ended
    EXPECT_TRUE(golden::matches(shot(), "table_play_and_marks", kGoldenFolder));
}

TEST_F(TableLayerScreenshotTest, TheEndOfAMatchWithRemainingCardsAndAPenalty) {
    useScreen(1136.0f, 640.0f);
    buildTable(4);
    table->rule = 2;
    layer->setResultInfo({record(0, 0, {item(0, 3000), item(1, 400, {1, 3})}),
                          record(1, positionOf(1), {item(0, -1000), item(1, -400, {1, 3})}),
                          record(2, positionOf(2), {item(0, -1000)}),
                          record(3, positionOf(3), {item(0, -1000)})});
    layer->showUserRemainCards(positionOf(1), {1, 3, 9, 14, 30});
    layer->showUserRemainCards(positionOf(2), {5, 6, 22, 40});
    layer->showUserRemainCards(positionOf(3), {17, 26, 35, 44, 48, 51});
    runFor(1.2);
    layer->showLastSpecResultAnimation(positionOf(1), -400, 1, {1, 3}, -1);
    runFor(0.5);
    EXPECT_TRUE(golden::matches(shot(), "table_end_of_match", kGoldenFolder));
}

}  // namespace
