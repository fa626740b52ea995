// The rules page: every panel's texts, and the places and frozen-player tables per rule and
// table size, taken from the match engine's ratio table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "gameplay/rule_details.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

// Checks the rules page by building one with RuleDetails::create() in each test, looking widgets
// up by name and comparing their texts with TextManager entries or literal strings. Several widget
// names recur, so lookups narrow step by step, from panel to rule to table size to place, before
// asking for a common name such as LabelValue. A lookup that misses yields null and can be passed
// on as the next parent. The last two tests change shared singletons, the language and the asset
// root, and do so before the page is built because its content is settled at that point.
class RuleDetailsTest : public GameplayTest {
  protected:
    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }
    static eng::ui::Widget* seek(eng::Node* parent, const std::string& name) {
        return parent ? eng::ui::Helper::seekWidgetByName(parent, name) : nullptr;
    }
    static std::string textIn(eng::Node* parent, const std::string& name) {
        eng::ui::Widget* found = seek(parent, name);
        // A fatal ASSERT_NE needs a void function, so the miss is recorded here with the widget's
        // name and the function goes on.
        EXPECT_NE(found, nullptr) << name;
        return widget_helper::getText(found);
    }
    // The table-size label of a rule in the frozen-player or places panel.
    static eng::ui::Widget* room(eng::Node* page, const char* panel, int rule, int players) {
        // Rules count from zero here but from one in the widget names: rule 2 is found under
        // LabelNameRule3, while a table of 3 players is LabelNameRoom3 unchanged.
        eng::ui::Widget* ruleLabel =
            seek(seek(page, panel), "LabelNameRule" + std::to_string(rule + 1));
        return seek(ruleLabel, "LabelNameRoom" + std::to_string(players));
    }
};

TEST_F(RuleDetailsTest, ThePageIsNamedAndItsPanelsTitled) {
    RuleDetails* page = RuleDetails::create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getName(), text(194));
    EXPECT_EQ(page->getContentSize(), director->getWinSize());
    EXPECT_EQ(textIn(page, "LabelDetails"), text(194));
    // The template panel stays in the tree, so a page that left it showing would display an extra
    // panel.
    EXPECT_FALSE(seek(page, "PanelDetailsTemplate")->isVisible());
    // The cast gives null both for a missing widget and for one of another type, so the assertion
    // below covers both before the list is used.
    auto* list = dynamic_cast<eng::ui::Layout*>(seek(page, "ListViewContent"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isClippingEnabled());
    const std::vector<std::pair<const char*, int>> titles = {{"PanelDetailsInstanceWin", 197},
                                                             {"PanelDetailsBomb", 200},
                                                             {"PanelDetailsJailed", 198},
                                                             {"PanelDetailsBanned", 199},
                                                             {"PanelDetailsWin", 201}};
    for (const auto& [panel, id] : titles) {
        EXPECT_EQ(textIn(seek(page, panel), "LabelName"), text(id)) << panel;
    }
}

TEST_F(RuleDetailsTest, InstantWinsChopsAndCardsLeftShowTheirWorth) {
    RuleDetails* page = RuleDetails::create();
    struct Row {
        const char* panel;
        const char* suffix;
        int id;
        const char* value;
    };
    // The suffix completes two label names: TSP3 stands for LabelNameTSP3, which shows text 202,
    // and LabelValueTSP3, which shows +2. The same cards can differ between panels: three straight
    // pairs are +2 as a chop but -3 when left in hand.
    const std::vector<Row> rows = {
        {"PanelDetailsInstanceWin", "TSP3", 202, "+2"},
        {"PanelDetailsInstanceWin", "FourKind3", 203, "+2"},
        {"PanelDetailsInstanceWin", "FourThreeKind", 204, "+2"},
        {"PanelDetailsInstanceWin", "SixPairs", 205, "+2"},
        {"PanelDetailsInstanceWin", "FiveStraightPairs", 206, "+2"},
        {"PanelDetailsInstanceWin", "FourKindTwo", 207, "+2"},
        {"PanelDetailsInstanceWin", "Straight3A", 208, "+2"},
        {"PanelDetailsBomb", "BombTwoRed", 214, "+2"},
        {"PanelDetailsBomb", "BombTwoBlack", 215, "+1"},
        {"PanelDetailsBomb", "BombThreeStraightPair", 216, "+2"},
        {"PanelDetailsBomb", "BombFourOfKind", 217, "+4"},
        {"PanelDetailsBomb", "BombFourStraightPair", 218, "+4"},
        {"PanelDetailsJailed", "JailedTwoRed", 209, "-2"},
        {"PanelDetailsJailed", "JailedTwoBlack", 210, "-1"},
        {"PanelDetailsJailed", "JailedThreeStraightPair", 211, "-3"},
        {"PanelDetailsJailed", "JailedFourOfKind", 212, "-4"},
        {"PanelDetailsJailed", "JailedFourStraightPair", 213, "-5"},
    };
    for (const Row& row : rows) {
        eng::Node* panel = seek(page, row.panel);
        EXPECT_EQ(textIn(panel, std::string("LabelName") + row.suffix), text(row.id)) << row.suffix;
        EXPECT_EQ(textIn(panel, std::string("LabelValue") + row.suffix), row.value) << row.suffix;
    }
}

TEST_F(RuleDetailsTest, PlacesAndFrozenPlayersFollowTheRatioTablePerRuleAndTableSize) {
    RuleDetails* page = RuleDetails::create();
    for (int rule = 0; rule <= 2; ++rule) {
        for (const char* panel : {"PanelDetailsBanned", "PanelDetailsWin"}) {
            eng::Node* ruleLabel =
                seek(seek(page, panel), "LabelNameRule" + std::to_string(rule + 1));
            EXPECT_EQ(widget_helper::getText(ruleLabel), text(177 + rule) + ":")
                << panel << " " << rule;
            for (int players = 2; players <= 4; ++players) {
                // Text ids follow the table size: 2 players read text 220, 3 read 221 and 4 read
                // 222.
                EXPECT_EQ(widget_helper::getText(room(page, panel, rule, players)),
                          text(218 + players))
                    << panel << " " << rule << " " << players;
            }
        }
    }

    // The places run from first to last and must hold one entry per player, since the loop below
    // indexes them by place.
    struct Case {
        int rule;
        int players;
        std::vector<std::string> places;
        std::string banned;
    };
    // Rule 2 counts per card, so its number goes through template 223 and the sign is put in front
    // afterwards.
    const std::string perCard1 = GameUtils::formatTemplate(text(223), {"1"});
    // Under rule 0 the frozen loss equals the table size, while rules 1 and 2 keep it constant.
    // The middle of three places under rule 0 still carries its sign, as -0.
    const std::vector<Case> cases = {
        {0, 2, {"+1", "-1"}, "-2"},
        {0, 3, {"+2", "-0", "-2"}, "-3"},
        {0, 4, {"+3", "+2", "-2", "-3"}, "-4"},
        {1, 2, {"+1", "-1"}, "-3"},
        {1, 3, {"+2", "-1", "-1"}, "-3"},
        {1, 4, {"+3", "-1", "-1", "-1"}, "-3"},
        {2, 2, {"+" + perCard1, "-" + perCard1}, "-" + GameUtils::formatTemplate(text(223), {"2"})},
        {2,
         3,
         {"+" + perCard1, "-" + perCard1, "-" + perCard1},
         "-" + GameUtils::formatTemplate(text(223), {"2"})},
        {2,
         4,
         {"+" + perCard1, "-" + perCard1, "-" + perCard1, "-" + perCard1},
         "-" + GameUtils::formatTemplate(text(223), {"2"})},
    };
    // The place names: the first is always 224 and the last always 227.
    const std::vector<std::vector<int>> names = {
        {}, {}, {224, 227}, {224, 225, 227}, {224, 225, 226, 227}};
    for (const Case& c : cases) {
        const std::string where =
            "rule " + std::to_string(c.rule) + ", " + std::to_string(c.players) + " players";
        EXPECT_EQ(textIn(room(page, "PanelDetailsBanned", c.rule, c.players), "LabelValueBanned"),
                  c.banned)
            << where;
        eng::Node* places = room(page, "PanelDetailsWin", c.rule, c.players);
        // All four place labels exist at every table size; those beyond the number of players are
        // hidden, not removed.
        for (int place = 1; place <= 4; ++place) {
            eng::ui::Widget* label = seek(places, "LabelNameWin" + std::to_string(place));
            ASSERT_NE(label, nullptr) << where;
            EXPECT_EQ(label->isVisible(), place <= c.players) << where << ", place " << place;
            // Hidden places have no expected entry: with 2 players, place 3 would read index 2 of
            // a two-entry list.
            if (place > c.players) {
                continue;
            }
            // With 3 players, place 3 reads names[3][2], which is 227, the last place's name.
            EXPECT_EQ(widget_helper::getText(label), text(names[c.players][place - 1]))
                << where << ", place " << place;
            EXPECT_EQ(textIn(label, "LabelValue"), c.places[place - 1])
                << where << ", place " << place;
        }
    }
}

TEST_F(RuleDetailsTest, ThePageIsWrittenInTheLanguageOfTheMomentItIsBuilt) {
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    RuleDetails* page = RuleDetails::create();
    EXPECT_EQ(page->getName(), "Money rules");
    EXPECT_EQ(textIn(page, "LabelDetails"), "Money rules");
    EXPECT_EQ(widget_helper::getText(room(page, "PanelDetailsBanned", 2, 3)), "3 players");
    // Switching the language leaves the built page as it was, because its labels hold the texts
    // they were given at creation.
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    EXPECT_EQ(textIn(page, "LabelDetails"), "Money rules");
}

TEST_F(RuleDetailsTest, WithoutItsLayoutThePageIsEmptyButMade) {
    // The root must change before create(), which is when the page looks for its layout.
    eng::FileUtils::getInstance()->setAssetRoot(root());
    RuleDetails* page = RuleDetails::create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getChildrenCount(), 0u);
    // The name does not depend on the layout, so it is set even on a page with no children.
    EXPECT_EQ(page->getName(), text(194));
}

}  // namespace
