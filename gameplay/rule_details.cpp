/*
 * Builds the page of money rules: loads a full-window layout, finds its labels and fills them with
 * translated texts and signed figures. Three panels (instant wins, chops, cards left in hand) come
 * from constant Row arrays that both locate the labels and supply their contents. The other two,
 * for the frozen player and the places, run through three rules and three table sizes and take
 * their figures from SvrTienLenHelper or, for rule 2, a per-card text. init() does the work:
 * initLayout() binds the pointers, then setContent() writes through them.
 */
#include "gameplay/rule_details.h"

#include <cstdio>
#include <string>
#include <vector>

#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/director.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "match/svr_tien_len_helper.h"

namespace {

using eng::ui::Widget;

// The printf-style text of one whole number ("+%d", "-%d").
std::string number(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A sign, then text 223 ("{0} x cards") filled with the multiple.
std::string perCard(const char* sign, int multiple) {
    // The sign goes in front of the template before it is filled, so "-" and 2 give "-2 x cards".
    return GameUtils::formatTemplate(sign + text(text_id::kPerCard), {std::to_string(multiple)});
}

// One line of a fixed panel. name and value are the layout names of its two labels. The sign is
// part of format, so amount is kept positive; a positive amount under "-%d" reads as a cost.
struct Row {
    const char* name;
    int textId;
    const char* value;
    const char* format;
    int amount;
};

// Instant wins, in the order of their hands (7 to 13): each is worth twice the bet.
constexpr std::array<Row, RuleDetails::kInstantWins> kInstantWinRows = {{
    {"LabelNameTSP3", text_id::kInstantThreeSpadePairs, "LabelValueTSP3", "+%d", 2},
    {"LabelNameFourKind3", text_id::kInstantFourThrees, "LabelValueFourKind3", "+%d", 2},
    {"LabelNameFourThreeKind", text_id::kInstantFourTriples, "LabelValueFourThreeKind", "+%d", 2},
    {"LabelNameSixPairs", text_id::kInstantSixPairs, "LabelValueSixPairs", "+%d", 2},
    {"LabelNameFiveStraightPairs", text_id::kInstantFivePairsInARow, "LabelValueFiveStraightPairs",
     "+%d", 2},
    {"LabelNameFourKindTwo", text_id::kInstantFourTwos, "LabelValueFourKindTwo", "+%d", 2},
    {"LabelNameStraight3A", text_id::kInstantDragon, "LabelValueStraight3A", "+%d", 2},
}};

// What a chop of each kind wins.
constexpr std::array<Row, RuleDetails::kChopKinds> kBombRows = {{
    {"LabelNameBombTwoRed", text_id::kChopRedTwo, "LabelValueBombTwoRed", "+%d", 2},
    {"LabelNameBombTwoBlack", text_id::kChopBlackTwo, "LabelValueBombTwoBlack", "+%d", 1},
    {"LabelNameBombThreeStraightPair", text_id::kChopWithThreePairs,
     "LabelValueBombThreeStraightPair", "+%d", 2},
    {"LabelNameBombFourOfKind", text_id::kChopWithFourOfAKind, "LabelValueBombFourOfKind", "+%d",
     4},
    {"LabelNameBombFourStraightPair", text_id::kChopWithFourPairs, "LabelValueBombFourStraightPair",
     "+%d", 4},
}};

// What each kind costs when it is still held at the end.
constexpr std::array<Row, RuleDetails::kChopKinds> kJailedRows = {{
    {"LabelNameJailedTwoRed", text_id::kLeftRedTwo, "LabelValueJailedTwoRed", "-%d", 2},
    {"LabelNameJailedTwoBlack", text_id::kLeftBlackTwo, "LabelValueJailedTwoBlack", "-%d", 1},
    {"LabelNameJailedThreeStraightPair", text_id::kLeftThreePairs,
     "LabelValueJailedThreeStraightPair", "-%d", 3},
    {"LabelNameJailedFourOfKind", text_id::kLeftFourOfAKind, "LabelValueJailedFourOfKind", "-%d",
     4},
    {"LabelNameJailedFourStraightPair", text_id::kLeftFourPairs, "LabelValueJailedFourStraightPair",
     "-%d", 5},
}};

// The table of a panel of rows: its title, and a name and a value label per row of the data.
template <std::size_t N>
eng::ui::WidgetTable<RuleDetails::RowPanel<N>> rowPanelTable(const std::array<Row, N>& rows) {
    using Panel = RuleDetails::RowPanel<N>;
    // The paths keep the order of the rows, because fillRows matches label i with row i.
    // LabelNameSixPairs, for example, becomes the path //LabelNameSixPairs.
    eng::ui::PathList names;
    eng::ui::PathList values;
    for (const Row& row : rows) {
        names.paths.push_back(std::string("//") + row.name);
        values.paths.push_back(std::string("//") + row.value);
    }
    return eng::ui::WidgetTable<Panel>({{"//LabelName", &Panel::title},
                                        {std::move(names), &Panel::names},
                                        {std::move(values), &Panel::values}});
}

template <std::size_t N>
void fillRows(const RuleDetails::RowPanel<N>& panel, const std::array<Row, N>& rows) {
    // rows must be the array that the panel's table was built from. The bomb and jailed arrays
    // have the same length and type, so the compiler would not notice a swap.
    for (std::size_t i = 0; i < N; ++i) {
        widget_helper::setText(panel.names[i], text(rows[i].textId));
        widget_helper::setText(panel.values[i], number(rows[i].format, rows[i].amount));
    }
}

// The rule headings of a panel and, inside each, the table-size headings; calls `fill` for each
// table-size label with its rule and player count.
template <typename Fill>
void fillRuleTable(const RuleDetails::RuleTable& panel, const Fill& fill) {
    // The text ids are reached by adding to the first one, so the three rule names and the three
    // table-size names must stay consecutive. Four players, for example, use rooms[2] and
    // kTwoPlayers + 2.
    for (int rule = 0; rule <= 2; ++rule) {
        const RuleDetails::RuleLabels& ruleLabels = panel.rules[static_cast<std::size_t>(rule)];
        widget_helper::setText(ruleLabels.label, text(text_id::kRuleClassic + rule) + ":");
        for (int players = 2; players <= 4; ++players) {
            const RuleDetails::RoomLabels& room =
                ruleLabels.rooms[static_cast<std::size_t>(players - 2)];
            widget_helper::setText(room.label, text(text_id::kTwoPlayers + players - 2));
            fill(room, rule, players);
        }
    }
}

// The place ratio of a place, 0 when the table has none.
int ratioAt(const std::vector<int>& ratios, std::size_t place) {
    return place < ratios.size() ? ratios[place] : 0;
}

void fillBanned(const RuleDetails::RoomLabels& room, int rule, int players) {
    Widget* value = room.banned;
    // Rule 2 counts by cards and needs no ratio table: it shows the per-card text with 2.
    if (rule == 2) {
        widget_helper::setText(value, perCard("-", 2));
        return;
    }
    const std::vector<int> ratios = SvrTienLenHelper::getDefaultMoneyRatio(players, rule, 1);
    // The last entry is the last place's ratio. It is negated below because the format brings its
    // own minus: -3 becomes 3 and prints as "-3". An empty list prints "-0".
    const int last = ratios.empty() ? 0 : ratios.back();
    widget_helper::setText(value, number("-%d", -last));
}

void fillPlaces(const RuleDetails::RoomLabels& room, int rule, int players) {
    // The place names of a table: the first is always the first and the last always the last.
    std::vector<int> names = {text_id::kFirstPlace, text_id::kSecondPlace, text_id::kThirdPlace,
                              text_id::kLastPlace};
    // Removes the middle names a smaller table lacks: two players keep first and last, three keep
    // first, second and last, four keep them all. A count above 4 would turn the range backwards.
    names.erase(names.begin() + (players - 1), names.begin() + 3);
    const std::vector<int> ratios = SvrTienLenHelper::getDefaultMoneyRatio(players, rule, 0);
    for (int place = 1; place <= 4; ++place) {
        const RuleDetails::PlaceLabels& labels = room.places[static_cast<std::size_t>(place - 1)];
        Widget* label = labels.name;
        if (!label) {
            continue;
        }
        // Places beyond the player count are hidden and skipped, which also keeps names[place - 1]
        // in range, since names now has one entry per player.
        const bool shown = place <= players;
        label->setVisible(shown);
        if (!shown) {
            continue;
        }
        widget_helper::setText(label, text(names[place - 1]));
        Widget* value = labels.value;
        // By rule 2 the winner's line is a plus and the others a minus, per card, without the
        // ratios.
        if (rule == 2) {
            widget_helper::setText(value, place == 1 ? perCard("+", 1) : perCard("-", 1));
        } else if (place == 1 || (rule == 0 && players == 4 && place == 2)) {
            // Second place also wins at a four-player table of rule 0; otherwise first place alone
            // gets a plus.
            widget_helper::setText(value, number("+%d", ratioAt(ratios, place - 1)));
        } else {
            // Negated for the same reason as in fillBanned: a ratio of -1 prints as "-1".
            widget_helper::setText(value, number("-%d", -ratioAt(ratios, place - 1)));
        }
    }
}

// The rule headings of the frozen-player and the places panels: the three rules, in each the
// three table sizes, in each the frozen player's figure or the four places.
const eng::ui::WidgetTable<RuleDetails::PlaceLabels>& placeTable() {
    using Place = RuleDetails::PlaceLabels;
    // The empty path is the place's name label itself, and the value is looked up below it.
    static const eng::ui::WidgetTable<Place> table(
        {{"", &Place::name}, {"//LabelValue", &Place::value}});
    return table;
}

const eng::ui::WidgetTable<RuleDetails::RoomLabels>& bannedRoomTable() {
    using Room = RuleDetails::RoomLabels;
    static const eng::ui::WidgetTable<Room> table(
        {{"", &Room::label}, {"//LabelValueBanned", &Room::banned}});
    return table;
}

const eng::ui::WidgetTable<RuleDetails::RoomLabels>& placesRoomTable() {
    using Room = RuleDetails::RoomLabels;
    static const eng::ui::WidgetTable<Room> table(
        {{"", &Room::label},
         {{"//LabelNameWin1", "//LabelNameWin2", "//LabelNameWin3", "//LabelNameWin4"},
          &Room::places,
          placeTable()}});
    return table;
}

// Takes the table-size table as a parameter because the two panels share these headings and differ
// only in what sits inside a table size.
eng::ui::WidgetTable<RuleDetails::RuleLabels> ruleLabelsTable(
    const eng::ui::WidgetTable<RuleDetails::RoomLabels>& rooms) {
    using Rule = RuleDetails::RuleLabels;
    return eng::ui::WidgetTable<Rule>(
        {{"", &Rule::label},
         {{"//LabelNameRoom2", "//LabelNameRoom3", "//LabelNameRoom4"}, &Rule::rooms, rooms}});
}

eng::ui::WidgetTable<RuleDetails::RuleTable> rulePanelTable(
    const eng::ui::WidgetTable<RuleDetails::RuleLabels>& rules) {
    using Panel = RuleDetails::RuleTable;
    return eng::ui::WidgetTable<Panel>(
        {{"//LabelName", &Panel::title},
         {{"//LabelNameRule1", "//LabelNameRule2", "//LabelNameRule3"}, &Panel::rules, rules}});
}

const eng::ui::WidgetTable<RuleDetails::RuleTable>& bannedTable() {
    // Function-local statics are built once, at the first call and in order, so rules exists
    // before the table made from it.
    static const auto rules = ruleLabelsTable(bannedRoomTable());
    static const auto table = rulePanelTable(rules);
    return table;
}

const eng::ui::WidgetTable<RuleDetails::RuleTable>& placesTable() {
    static const auto rules = ruleLabelsTable(placesRoomTable());
    static const auto table = rulePanelTable(rules);
    return table;
}

}  // namespace

RuleDetails* RuleDetails::create() {
    return eng::createNode<RuleDetails>();
}

RuleDetails::RuleDetails() = default;
RuleDetails::~RuleDetails() = default;

bool RuleDetails::init() {
    if (!eng::ui::Layout::init()) {
        return false;
    }
    // Has to precede setContent(), which writes to the labels bound here.
    initLayout();
    setCascadeOpacityEnabled(true);
    setContent();
    return true;
}

const eng::ui::WidgetTable<RuleDetails>& RuleDetails::widgetTable() {
    using Self = RuleDetails;
    static const auto instantWins = rowPanelTable(kInstantWinRows);
    static const auto bombs = rowPanelTable(kBombRows);
    static const auto jailed = rowPanelTable(kJailedRows);
    // Several panels hold a label called LabelName. Nested tables keep them apart, because a
    // panel's paths are searched inside that panel.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayoutPath, "/Root"}},
        {{"//LabelDetails", &Self::labelDetails},
         {"//PanelDetailsTemplate", &Self::panelTemplate},
         {"//ListViewContent", &Self::listView},
         {"//ListViewContent//PanelDetailsInstanceWin", &Self::instantWinPanel, instantWins},
         {"//ListViewContent//PanelDetailsBomb", &Self::bombPanel, bombs},
         {"//ListViewContent//PanelDetailsJailed", &Self::jailedPanel, jailed},
         {"//ListViewContent//PanelDetailsBanned", &Self::bannedPanel, bannedTable()},
         {"//ListViewContent//PanelDetailsWin", &Self::placesPanel, placesTable()}});
    return table;
}

void RuleDetails::initLayout() {
    // The size is set and root added before doLayout(), so that the layout is worked out for the
    // full window.
    size = eng::Director::getInstance()->getWinSize();
    setContentSize(size);
    root = dynamic_cast<Widget*>(eng::ui::LayoutLoader::loadRoot(kLayoutPath).root);
    if (root) {
        addChild(root);
    }
    eng::ui::Helper::doLayout(this);
    widgetTable().bind(*this, root);
    if (panelTemplate) {
        panelTemplate->setVisible(false);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setName(text(text_id::kMoneyRules));
}

void RuleDetails::setContent() {
    if (listView) {
        listView->setClippingEnabled(true);
    }
    widget_helper::setText(labelDetails, text(text_id::kMoneyRules));
    // The title pointers are copied here, so the array must be made after the binding in
    // initLayout().
    const std::pair<Widget*, int> titles[] = {{instantWinPanel.title, text_id::kInstantWins},
                                              {bombPanel.title, text_id::kChops},
                                              {jailedPanel.title, text_id::kCardsLeftInHand},
                                              {bannedPanel.title, text_id::kFrozenPlayer},
                                              {placesPanel.title, text_id::kPlaces}};
    for (const auto& [title, id] : titles) {
        widget_helper::setText(title, text(id));
    }
    fillRows(instantWinPanel, kInstantWinRows);
    fillRows(bombPanel, kBombRows);
    fillRows(jailedPanel, kJailedRows);
    // Both calls walk the same nine pairs of rule and table size; the function passed in writes
    // what differs.
    fillRuleTable(bannedPanel, fillBanned);
    fillRuleTable(placesPanel, fillPlaces);
    if (panelTemplate) {
        panelTemplate->setVisible(false);
    }
}
