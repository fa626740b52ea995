/*
 * Shows an amount on the plus or the minus panel of a layout and can play a bonus multiplier over
 * it. init() loads the layout and fills both Panel structs through the widget tables; setMoney()
 * then picks the panel by sign, writes the text and fits the box to it. playBonusRate() bounces
 * the whole node and sends up a label that removes itself.
 */
#include "gameplay/money_box_node.h"

#include <cstdio>
#include <string>

#include "client/sound_manager.h"
#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/label.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

const eng::ui::WidgetTable<MoneyBoxNode::Panel>& MoneyBoxNode::panelTable() {
    // The empty path binds the panel itself; the amount is looked up inside it, so the two panels
    // can use the same label name.
    static const eng::ui::WidgetTable<Panel> table(
        {{"", &Panel::panel}, {"//TextMoney", &Panel::money}});
    return table;
}

const eng::ui::WidgetTable<MoneyBoxNode>& MoneyBoxNode::widgetTable() {
    using Self = MoneyBoxNode;
    static const eng::ui::WidgetTable<Self> table({{kLayoutFile, "/Root"}},
                                                  {{"//Positive", &Self::positive, panelTable()},
                                                   {"//Negative", &Self::negative, panelTable()}});
    return table;
}

MoneyBoxNode* MoneyBoxNode::create() {
    return eng::createNode<MoneyBoxNode>();
}

MoneyBoxNode::~MoneyBoxNode() = default;

bool MoneyBoxNode::init() {
    if (!eng::Node::init()) {
        return false;
    }
    root = dynamic_cast<eng::ui::Widget*>(eng::ui::LayoutLoader::loadRoot(kLayoutFile).root);
    if (root) {
        root->setPosition(0.0f, 0.0f);
        addChild(root);
    }
    widgetTable().bind(*this, root);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MoneyBoxNode::setMoney(double amount) {
    if (root == nullptr) {
        return;
    }
    // Both are hidden first, so that a change of sign does not leave the old panel showing.
    for (eng::ui::Widget* panel : {positive.panel, negative.panel}) {
        if (panel) {
            panel->setVisible(false);
        }
    }
    const Panel& chosen = amount > 0.0 ? positive : negative;
    eng::ui::Widget* shown = chosen.panel;
    if (shown == nullptr) {
        return;
    }
    shown->setVisible(true);

    // With the minus off, -500 is formatted as 500. Zero lands on the minus panel and gets no
    // added sign.
    std::string text = GameUtils::MoneyFormat(amount < 0.0 && !showMinus ? -amount : amount, "");
    if (amount > 0.0) {
        text = "+" + text;
    }
    eng::ui::TextBMFont* label = chosen.money;
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    // Measured after setString, since the width depends on the new text: 120 wide at scale 0.5
    // gives a box of 110. The layout pass then places the children by the new size.
    root->setContentSize(eng::Size(label->getContentSize().width * label->getScaleX() + kTextMargin,
                                   root->getContentSize().height));
    eng::ui::Helper::doLayout(root);
}

void MoneyBoxNode::playBonusRate(float rate) {
    auto* grow = eng::ScaleBy::create(0.15f, 1.3f);
    runAction(eng::Sequence::create({
        eng::EaseElasticOut::create(grow, 0.3f),
        grow->reverse(),
    }));

    char text[64];
    // Rounded to a whole number: 2.6 shows as "x3".
    std::snprintf(text, sizeof(text), "x%.0f", static_cast<double>(rate));
    eng::Label* label = eng::Label::createWithBMFont(kBonusFont, text);
    label->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    if (root) {
        const eng::Size size = root->getContentSize();
        label->setPosition(size.width * 0.5f, size.height / 2.5f);
    }
    label->setOpacity(255);
    label->setVisible(true);
    label->setColor(eng::Color3B(255, 195, 81));
    label->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::MoveBy::create(1.0f, eng::Vec2(0.0f, kBonusRise)),
            eng::FadeOut::create(1.0f),
        }),
        eng::RemoveSelf::create(),
    }));
    // Goes under root when there is one, because its position was worked out from root's size.
    if (root) {
        root->addChild(label);
    } else {
        addChild(label);
    }
    SoundManager::playSoundEffect(SoundEvent::BONUS_RATE, false, 1.0f);
}
