// The two developer overlays: the log view (its panel toggle, the empty log, clearing, the
// singleton) and the card cheat panel (the grid of 52 cards, every button's request 34, the text
// field's list, reply 35 with and without a seat and with bad members, the key handling while
// open, attaching again).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cheat_card_layer.h"
#include "client/debug_layer.h"
#include "client/support/dialog_fixture.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace {

using client_test::DialogTest;
using State = CardButtonState;

// Requests are compared as text, so the members must stand in exactly this order, which differs
// from the parameters: the card comes before the type. Requests about no particular card carry -1.
std::string request(int user, int type, int card) {
    return R"({"message_id":34,"user_id":)" + std::to_string(user) + R"(,"card_id":)" +
           std::to_string(card) + R"(,"type":)" + std::to_string(type) + "}";
}

// Both overlays are singletons that would outlive a test, so tear-down destroys them while the
// base fixture is still up. Requests are read from the outgoing queue and replies are posted
// straight to the message handler, so no server takes part.
class DeveloperToolsTest : public DialogTest {
  protected:
    // Runs after every test, including those that made only one of the overlays, so destroying an
    // absent one has to be harmless.
    void TearDown() override {
        DebugLayer::destroyInstance();
        CheatCardLayer::destroyInstance();
        DialogTest::TearDown();
    }
    // Goes through the open button as a user would. Opening queues a request of its own, which a
    // test must take out before it compares later ones.
    CheatCardLayer* openCheats() {
        CheatCardLayer* layer = CheatCardLayer::getInstance();
        layer->attach(scene);
        tap(find(layer, "ButtonCheatCard"));
        return layer;
    }
    // Sends what is queued and returns it.
    std::vector<std::string> sent() {
        // The queue is copied before the frame, since the frame sends it and leaves it empty for
        // the next look.
        std::vector<std::string> requests = pendingRequests();
        frame();
        return requests;
    }
    // The message is handled within the call: the tests read the new card states straight
    // afterwards, without running a frame.
    static void reply(const std::string& json) {
        MessageHandler::getInstance()->postMessage(RESPONSE_CHEAT_CARDS,
                                                   JsonHelper::parseStringToJson(json));
    }
};

TEST_F(DeveloperToolsTest, TheLogViewStartsClosedTogglesItsPanelAndHoldsNoLine) {
    EXPECT_FALSE(DebugLayer::hasInstance());
    DebugLayer* log = DebugLayer::getInstance();
    EXPECT_EQ(DebugLayer::getInstance(), log);
    scene->addChild(log);
    eng::Node* panel = find(log, "LayoutDebug");
    EXPECT_FALSE(panel->isVisible());
    tap(find(log, "ButtonLog"));
    EXPECT_TRUE(panel->isVisible());
    auto* list = find<eng::ui::ListView>(log, "ListViewLog");
    EXPECT_FALSE(list->isSwallowTouches());
    EXPECT_TRUE(list->isScrollBarEnabled());

    // Adding text keeps nothing, so the log string stays empty and there is nothing but an empty
    // text to copy.
    log->addText("never kept", eng::Color3B::WHITE);
    EXPECT_EQ(log->getStringLog(), "");
    tap(find(log, "ButtonCopy"));  // the empty log to the clipboard (the host's, none here)
    // The row is put into the list directly, because addText would give the clear button nothing
    // to remove.
    list->pushBackCustomItem(eng::ui::Text::create("row", "DejaVuSans.ttf", 20));
    tap(find(log, "ButtonClear"));
    EXPECT_TRUE(list->getItems().empty());
    tap(find(log, "ButtonClose"));
    EXPECT_FALSE(panel->isVisible());

    DebugLayer::destroyInstance();
    EXPECT_FALSE(DebugLayer::hasInstance());
    // Destroying the view also takes it out of the scene, so the caller need not remove it first.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    DebugLayer::destroyInstance();  // nothing left
}

TEST_F(DeveloperToolsTest, TheCheatPanelLaysTheDeckOutByRankAndSuitWithItsIndexes) {
    CheatCardLayer* layer = CheatCardLayer::getInstance();
    layer->attach(scene);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), 300);
    EXPECT_FALSE(find(layer, "LayoutCheatCard")->isVisible());
    EXPECT_FALSE(find(layer, "TextCheat")->isVisible());
    EXPECT_TRUE(find(layer, "ButtonCheatCard")->isVisible());
    EXPECT_EQ(find<eng::ui::TextField>(layer, "TextField")->getString(), "");

    const eng::Size size = layer->getCard(0).button->getContentSize();
    // The sample takes in the first column (0, 1, 3), the start of the second (4), one from the
    // middle and the last card.
    for (int i : {0, 1, 3, 4, 27, 51}) {
        eng::ui::Button* button = layer->getCard(i).button;
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->getTag(), i);
        EXPECT_EQ(button->getParent(), find(layer, "LayoutCheatCard"));
        // Integer division gives the column and the remainder the row, four cards to a column.
        // Card 27 lies in column 6, row 3: six widths plus gaps right of 35 and three heights plus
        // gaps above 200.
        EXPECT_FLOAT_EQ(button->getPositionX(), (i / 4) * (size.width + 3) + 35) << i;
        EXPECT_FLOAT_EQ(button->getPositionY(), (i % 4) * (size.height + 3) + 200) << i;
        EXPECT_EQ(find<eng::ui::TextBMFont>(button, "TextIndex")->getString(), std::to_string(i));
        EXPECT_EQ(layer->getCard(i).state, State::AVAILABLE);
    }
    // The template itself left the panel.
    int buttons = 0;
    // The copies share the template's name, so a template left in the panel would make the count
    // 53.
    for (eng::Node* child : find(layer, "LayoutCheatCard")->getChildren()) {
        buttons += child->getName() == "ButtonCard" ? 1 : 0;
    }
    EXPECT_EQ(buttons, 52);
}

TEST_F(DeveloperToolsTest, EveryButtonOfThePanelSendsItsCheatRequest) {
    CheatCardLayer* layer = openCheats();
    EXPECT_TRUE(find(layer, "LayoutCheatCard")->isVisible());
    EXPECT_TRUE(find(layer, "CheckBoxFirstMove")->isVisible());
    EXPECT_EQ(find<eng::ui::TextBMFont>(layer, "TextUserId")->getString(), "UserId: 0");
    // Opening the panel already sends one request for seat 0, an ADD_CARD with card -1.
    EXPECT_EQ(sent(), std::vector<std::string>{request(0, ADD_CARD, -1)});

    // Changing the seat this way sends nothing by itself; the requests that follow carry user 2.
    layer->showCheatLayer(2);
    EXPECT_EQ(find<eng::ui::TextBMFont>(layer, "TextUserId")->getString(), "UserId: 2");
    tap(layer->getCard(5).button);
    // Two taps tick and untick the box, and each sends its new state as the card value, 1 and then
    // 0.
    tap(find(layer, "CheckBoxFirstMove"));
    tap(find(layer, "CheckBoxFirstMove"));
    tap(find(layer, "ButtonClearCheat"));
    EXPECT_EQ(sent(),
              (std::vector<std::string>{request(2, ADD_CARD, 5), request(2, FIRST_MOVE, 1),
                                        request(2, FIRST_MOVE, 0), request(2, CLEAR_ALL, -1)}));

    // Forced cards are taken out again; cards elsewhere send nothing.
    reply(R"({"message_id":35,"user_id":2,"cheat_cards":[5],"remain_cards":[6,7]})");
    // A card in cheat_cards becomes CHEATED, one in remain_cards AVAILABLE, and one in neither,
    // like 8, UNAVAILABLE.
    EXPECT_EQ(layer->getCard(5).state, State::CHEATED);
    EXPECT_EQ(layer->getCard(6).state, State::AVAILABLE);
    EXPECT_EQ(layer->getCard(8).state, State::UNAVAILABLE);
    // The state decides what a tap asks for: 5 is forced and is taken out, 8 stays silent, 6 is
    // added. The order of the taps is the order of the requests.
    tap(layer->getCard(5).button);
    tap(layer->getCard(8).button);
    tap(layer->getCard(6).button);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{request(2, REMOVE_CARD, 5), request(2, ADD_CARD, 6)}));
}

TEST_F(DeveloperToolsTest, ApplySendsEveryCardOfTheFieldsListInOrderAndNothingForAnythingElse) {
    CheatCardLayer* layer = openCheats();
    // Takes away the request sent on opening, which would otherwise appear in the first row.
    sent();
    auto* field = find<eng::ui::TextField>(layer, "TextField");
    // The text acts like the inside of a JSON array. A syntax error, as in "3, x", drops the whole
    // list, even the good 3, while a well-formed entry that is no whole number is skipped alone:
    // of 4, "5", 6.5 and 9 only 4 and 9 are sent.
    const struct {
        const char* text;
        std::vector<std::string> requests;
    } cases[] = {
        {"3, 7", {request(0, ADD_CARD, 3), request(0, ADD_CARD, 7)}},
        {"12", {request(0, ADD_CARD, 12)}},
        {"", {}},
        {"3, x", {}},
        {"1] , [2", {}},
        {"{\"a\": 1}", {}},
        {"4, \"5\", 6.5, 9", {request(0, ADD_CARD, 4), request(0, ADD_CARD, 9)}},
    };
    for (const auto& row : cases) {
        field->setString(row.text);
        tap(find(layer, "ButtonApply"));
        EXPECT_EQ(sent(), row.requests) << row.text;
    }
}

TEST_F(DeveloperToolsTest, AReplyWithoutASeatTintsTheFirstFiveCardsOfEachKind) {
    CheatCardLayer* layer = openCheats();
    reply(R"({"message_id":35,"cheat_cards":[40,41,42,43,44,45],"remain_cards":[0,2,30]})");
    // Forced cards are tinted by their place in the list: 40 to 44 fill the first five places and
    // 45, the sixth, gets plain green. For cards in neither list the number of the card fits
    // instead: 5 is only the fourth of them, after 1, 3 and 4, yet already has the common grey.
    // Available cards stay white.
    const struct {
        int card;
        State state;
        eng::Color3B colour;
    } cases[] = {
        {40, State::CHEATED, {255, 88, 94}},     {41, State::CHEATED, {255, 145, 88}},
        {44, State::CHEATED, {88, 153, 255}},    {45, State::CHEATED, {0, 255, 0}},
        {0, State::AVAILABLE, {255, 255, 255}},  {2, State::AVAILABLE, {255, 255, 255}},
        {1, State::UNAVAILABLE, {126, 74, 0}},   {3, State::UNAVAILABLE, {14, 109, 0}},
        {4, State::UNAVAILABLE, {0, 45, 109}},   {5, State::UNAVAILABLE, {100, 100, 100}},
        {30, State::AVAILABLE, {255, 255, 255}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(layer->getCard(row.card).state, row.state) << row.card;
        EXPECT_EQ(layer->getCard(row.card).button->getColor(), row.colour) << row.card;
        // Only an unavailable card's button is disabled; a forced one must still take the tap that
        // removes it.
        EXPECT_EQ(layer->getCard(row.card).button->isEnabled(), row.state != State::UNAVAILABLE)
            << row.card;
    }
    EXPECT_TRUE(find(layer, "TextCheat")->isVisible());
}

TEST_F(DeveloperToolsTest, TheNoticeAndTheFirstMoveBoxFollowTheReplyAndBadMembersReadAsNone) {
    CheatCardLayer* layer = openCheats();
    auto* firstMove = find<eng::ui::CheckBox>(layer, "CheckBoxFirstMove");
    std::string everyCard;
    // Builds "0,1,...,51", the whole deck, with a comma before every number but the first.
    for (int i = 0; i < 52; ++i) {
        everyCard += (i ? "," : "") + std::to_string(i);
    }
    // The notice stays away only when no card is forced, no first move is set and the whole deck
    // remains. The box is ticked only if first_move names the seat shown, 0 here, so 3 brings the
    // notice but no tick. Text in place of numbers or lists counts as absent, and card numbers
    // outside 0 to 51, such as 52, 99 and -4, are passed over.
    const struct {
        std::string json;
        bool notice;
        bool firstMoveSelected;
    } cases[] = {
        {R"({"user_id":0,"cheat_cards":[],"remain_cards":[)" + everyCard + "]}", false, false},
        {R"({"user_id":0,"cheat_cards":[],"first_move":0,"remain_cards":[)" + everyCard + "]}",
         true, true},
        {R"({"user_id":0,"cheat_cards":[],"first_move":3,"remain_cards":[)" + everyCard + "]}",
         true, false},
        {R"({"user_id":0,"cheat_cards":[],"remain_cards":[1,2]})", true, false},
        {R"({"user_id":"0","cheat_cards":"x","remain_cards":{"a":1},"first_move":"0"})", true,
         false},
        {R"({"cheat_cards":[99,-4,"7",3.5],"remain_cards":[52]})", true, false},
        {"[1,2]", true, false},
    };
    // All replies go to the same panel, so each row also shows that nothing of the one before is
    // left, such as the tick set by the second.
    for (const auto& row : cases) {
        reply(row.json);
        EXPECT_EQ(find(layer, "TextCheat")->isVisible(), row.notice) << row.json;
        EXPECT_EQ(firstMove->isSelected(), row.firstMoveSelected) << row.json;
    }
    // The last reply is no object and names no remaining card, so the whole deck ends up
    // unavailable.
    EXPECT_EQ(layer->getCard(51).state, State::UNAVAILABLE);
}

TEST_F(DeveloperToolsTest, WhileTheCardPanelIsOpenKeysStopThereAndTheBackKeyClosesIt) {
    CheatCardLayer* layer = openCheats();
    layer->setKeyboardEnabled(true);  // it never switches key input on by itself
    int below = 0;
    // This layer sits at order 0, under the panel at 300. Listeners with scene graph priority are
    // served from the top down, so it counts only the keys that the panel lets through.
    auto* under = eng::Layer::create();
    scene->addChild(under, 0);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [&below](eng::KeyCode, eng::Event*) { ++below; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, under);

    // This key doesn't close the panel, but it is still held back from the layer below.
    director->getEventDispatcher()->dispatchKey(static_cast<eng::KeyCode>(40), false);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(find(layer, "LayoutCheatCard")->isVisible());
    back();
    // The back key that closes the panel is used up by it, so one press can't also act on what
    // lies underneath.
    EXPECT_EQ(below, 0);
    for (const char* name :
         {"LayoutCheatCard", "LayoutCheatCombine", "ButtonClose", "CheckBoxFirstMove"}) {
        EXPECT_FALSE(find(layer, name)->isVisible()) << name;
    }
    back();
    EXPECT_EQ(below, 1);  // closed: keys pass

    // Attaching again makes every card available and shows only the open button.
    reply(R"({"user_id":0,"cheat_cards":[1],"remain_cards":[]})");
    layer->attach(scene);
    EXPECT_EQ(layer->getCard(1).state, State::AVAILABLE);
    // Card 9 was unavailable after the reply, so white shows that its tint was reset as well.
    EXPECT_EQ(layer->getCard(9).button->getColor(), eng::Color3B::WHITE);
    EXPECT_FALSE(find(layer, "TextCheat")->isVisible());
    // The panel can be opened again after the second attach, and its own close button hides it
    // just as the back key did.
    tap(find(layer, "ButtonCheatCard"));
    tap(find(layer, "ButtonClose"));
    EXPECT_FALSE(find(layer, "LayoutCheatCard")->isVisible());
}

}  // namespace
