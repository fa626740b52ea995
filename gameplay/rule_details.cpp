#include "gameplay/rule_details.h"

#include <cstdio>
#include <string>
#include <vector>

#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/director.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "match/svr_tien_len_helper.h"

namespace {

using eng::ui::Widget;

constexpr int kTitleId = 194;

std::string text(int id) {
    return TextManager::getInstance()->getTextById(id);
}

// The printf-style text of one whole number ("+%d", "-%d").
std::string number(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A sign, then text 223 ("{0} x cards") filled with the multiple.
std::string perCard(const char* sign, int multiple) {
    return GameUtils::formatTemplate(sign + text(223), {std::to_string(multiple)});
}

void setText(eng::Node* parent, const std::string& name, const std::string& value) {
    widget_helper::setText(widget_helper::find<eng::ui::Widget>(parent, name), value);
}

struct Row {
    const char* name;
    int textId;
    const char* value;
    const char* format;
    int amount;
};

// Instant wins, in the order of their hands (7 to 13): each is worth twice the bet.
const std::vector<Row>& instantWinRows() {
    static const std::vector<Row> rows = {
        {"LabelNameTSP3", 202, "LabelValueTSP3", "+%d", 2},
        {"LabelNameFourKind3", 203, "LabelValueFourKind3", "+%d", 2},
        {"LabelNameFourThreeKind", 204, "LabelValueFourThreeKind", "+%d", 2},
        {"LabelNameSixPairs", 205, "LabelValueSixPairs", "+%d", 2},
        {"LabelNameFiveStraightPairs", 206, "LabelValueFiveStraightPairs", "+%d", 2},
        {"LabelNameFourKindTwo", 207, "LabelValueFourKindTwo", "+%d", 2},
        {"LabelNameStraight3A", 208, "LabelValueStraight3A", "+%d", 2},
    };
    return rows;
}

// What a chop of each kind wins.
const std::vector<Row>& bombRows() {
    static const std::vector<Row> rows = {
        {"LabelNameBombTwoRed", 214, "LabelValueBombTwoRed", "+%d", 2},
        {"LabelNameBombTwoBlack", 215, "LabelValueBombTwoBlack", "+%d", 1},
        {"LabelNameBombThreeStraightPair", 216, "LabelValueBombThreeStraightPair", "+%d", 2},
        {"LabelNameBombFourOfKind", 217, "LabelValueBombFourOfKind", "+%d", 4},
        {"LabelNameBombFourStraightPair", 218, "LabelValueBombFourStraightPair", "+%d", 4},
    };
    return rows;
}

// What each kind costs when it is still held at the end.
const std::vector<Row>& jailedRows() {
    static const std::vector<Row> rows = {
        {"LabelNameJailedTwoRed", 209, "LabelValueJailedTwoRed", "-%d", 2},
        {"LabelNameJailedTwoBlack", 210, "LabelValueJailedTwoBlack", "-%d", 1},
        {"LabelNameJailedThreeStraightPair", 211, "LabelValueJailedThreeStraightPair", "-%d", 3},
        {"LabelNameJailedFourOfKind", 212, "LabelValueJailedFourOfKind", "-%d", 4},
        {"LabelNameJailedFourStraightPair", 213, "LabelValueJailedFourStraightPair", "-%d", 5},
    };
    return rows;
}

void fillRows(eng::Node* panel, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        setText(panel, row.name, text(row.textId));
        setText(panel, row.value, number(row.format, row.amount));
    }
}

// The rule headings of a panel and, inside each, the table-size headings; calls `fill` for each
// table-size label with its rule and player count.
template <typename Fill>
void fillRuleTable(eng::Node* panel, const Fill& fill) {
    for (int rule = 0; rule <= 2; ++rule) {
        Widget* ruleLabel =
            widget_helper::find<eng::ui::Widget>(panel, "LabelNameRule" + std::to_string(rule + 1));
        widget_helper::setText(ruleLabel, text(177 + rule) + ":");
        for (int players = 2; players <= 4; ++players) {
            Widget* room = widget_helper::find<eng::ui::Widget>(
                ruleLabel, "LabelNameRoom" + std::to_string(players));
            widget_helper::setText(room, text(220 + players - 2));
            fill(room, rule, players);
        }
    }
}

// The place ratio of a place, 0 when the table has none.
int ratioAt(const std::vector<int>& ratios, std::size_t place) {
    return place < ratios.size() ? ratios[place] : 0;
}

void fillBanned(eng::Node* room, int rule, int players) {
    Widget* value = widget_helper::find<eng::ui::Widget>(room, "LabelValueBanned");
    if (rule == 2) {
        widget_helper::setText(value, perCard("-", 2));
        return;
    }
    const std::vector<int> ratios = SvrTienLenHelper::getDefaultMoneyRatio(players, rule, 1);
    const int last = ratios.empty() ? 0 : ratios.back();
    widget_helper::setText(value, number("-%d", -last));
}

void fillPlaces(eng::Node* room, int rule, int players) {
    // The place names of a table: the first is always 224 and the last always 227.
    std::vector<int> names = {224, 225, 226, 227};
    names.erase(names.begin() + (players - 1), names.begin() + 3);
    const std::vector<int> ratios = SvrTienLenHelper::getDefaultMoneyRatio(players, rule, 0);
    for (int place = 1; place <= 4; ++place) {
        Widget* label =
            widget_helper::find<eng::ui::Widget>(room, "LabelNameWin" + std::to_string(place));
        if (!label) {
            continue;
        }
        const bool shown = place <= players;
        label->setVisible(shown);
        if (!shown) {
            continue;
        }
        widget_helper::setText(label, text(names[place - 1]));
        Widget* value = widget_helper::find<eng::ui::Widget>(label, "LabelValue");
        if (rule == 2) {
            widget_helper::setText(value, place == 1 ? perCard("+", 1) : perCard("-", 1));
        } else if (place == 1 || (rule == 0 && players == 4 && place == 2)) {
            widget_helper::setText(value, number("+%d", ratioAt(ratios, place - 1)));
        } else {
            widget_helper::setText(value, number("-%d", -ratioAt(ratios, place - 1)));
        }
    }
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
    initLayout();
    setCascadeOpacityEnabled(true);
    setContent();
    return true;
}

void RuleDetails::initLayout() {
    size = eng::Director::getInstance()->getWinSize();
    setContentSize(size);
    eng::Node* top = eng::ui::LayoutLoader::createNode(kLayoutPath);
    root = top ? dynamic_cast<Widget*>(top->getChildByName("Root")) : nullptr;
    if (root) {
        root->retain();
        root->removeFromParent();
        addChild(root);
        root->release();
    }
    eng::ui::Helper::doLayout(this);
    labelDetails = widget_helper::find<eng::ui::Widget>(root, "LabelDetails");
    panelTemplate = widget_helper::find<eng::ui::Widget>(root, "PanelDetailsTemplate");
    if (panelTemplate) {
        panelTemplate->setVisible(false);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setName(text(kTitleId));
}

void RuleDetails::setContent() {
    if (auto* list = dynamic_cast<eng::ui::Layout*>(
            widget_helper::find<eng::ui::Widget>(root, "ListViewContent"))) {
        list->setClippingEnabled(true);
    }
    widget_helper::setText(labelDetails, text(kTitleId));
    Widget* list = widget_helper::find<eng::ui::Widget>(root, "ListViewContent");
    Widget* instantWin = widget_helper::find<eng::ui::Widget>(list, "PanelDetailsInstanceWin");
    Widget* bomb = widget_helper::find<eng::ui::Widget>(list, "PanelDetailsBomb");
    Widget* jailed = widget_helper::find<eng::ui::Widget>(list, "PanelDetailsJailed");
    Widget* banned = widget_helper::find<eng::ui::Widget>(list, "PanelDetailsBanned");
    Widget* places = widget_helper::find<eng::ui::Widget>(list, "PanelDetailsWin");
    const std::pair<Widget*, int> titles[] = {
        {instantWin, 197}, {bomb, 200}, {jailed, 198}, {banned, 199}, {places, 201}};
    for (const auto& [panel, id] : titles) {
        setText(panel, "LabelName", text(id));
    }
    fillRows(instantWin, instantWinRows());
    fillRows(bomb, bombRows());
    fillRows(jailed, jailedRows());
    fillRuleTable(banned, fillBanned);
    fillRuleTable(places, fillPlaces);
    if (panelTemplate) {
        panelTemplate->setVisible(false);
    }
}
