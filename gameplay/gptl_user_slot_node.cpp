/*
 * Loads a seat's widgets from a layout and shows name, money, level, avatar, crown and turn pulse
 * on them. initLayout(position) comes first, because it finds the widgets and records their
 * resting scales; until then the setters meet null pointers and draw nothing. The two-argument
 * setMoney and an animated setLevelExp start keyed schedules, whose ticks move the shown figure
 * towards the target and end by writing the target exactly. updateMoney and updateLevel feed these
 * counts from the bound record.
 */
#include "gameplay/gptl_user_slot_node.h"

#include <cmath>
#include <cstdio>

#include "client/avatar.h"
#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/slot_info.h"

namespace {

std::string levelText(int level) {
    char text[32];
    std::snprintf(text, sizeof(text), "Lv. %d", level);
    return text;
}

// Thousandths of the bar for an experience within a level; an empty bar without a total.
float barFor(int currentExp, int totalExp) {
    if (totalExp <= 0) {
        return 0.0f;
    }
    return 1000.0f * static_cast<float>(currentExp) / static_cast<float>(totalExp);
}

}  // namespace

GPTLUserSlotNode* GPTLUserSlotNode::create() {
    return eng::createNode<GPTLUserSlotNode>();
}

GPTLUserSlotNode::~GPTLUserSlotNode() = default;

bool GPTLUserSlotNode::init() {
    if (!eng::Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

const eng::ui::WidgetTable<GPTLUserSlotNode>& GPTLUserSlotNode::widgetTable() {
    using Self = GPTLUserSlotNode;
    using eng::ui::Need;
    static const eng::ui::WidgetTable<Self> table(
        {{kMainLayout, kSeatRoot}, {kOtherLayout, kSeatRoot}, {kOtherLayout, kMirroredSeatRoot}},
        {{"/LayoutAvatar", &Self::layoutAvatar},
         {"/LayoutInfo", &Self::layoutInfo},
         {"/LayoutInfo/TextUsername", &Self::textName},
         {"/LayoutInfo/TextMoney", &Self::textMoney},
         {"//TextLevel", &Self::textLevel, Need::OPTIONAL},
         {"//LevelSlider", &Self::levelBar, Need::OPTIONAL},
         {"/Rank1", &Self::crown}});
    return table;
}

void GPTLUserSlotNode::initLayout(int position) {
    eng::Node* top = eng::ui::LayoutLoader::createNode(position == 0 ? kMainLayout : kOtherLayout);
    // A null root, which the cast also gives for a node that is not a Widget, leaves the seat
    // without children; later calls then fall through their null checks.
    root = dynamic_cast<eng::ui::Widget*>(
        eng::ui::LayoutLoader::takeNode(top, position == 3 ? kMirroredSeatRoot : kSeatRoot));
    if (root == nullptr) {
        return;
    }
    root->setPosition(0.0f, 0.0f);
    root->setTouchEnabled(false);
    widgetTable().bind(*this, root);
    // bounceMoney puts the label back to this scale before a new bounce.
    if (textMoney) {
        moneyScale = textMoney->getScale();
    }

    // Handed to autorelease only once init() has succeeded; a failed avatar is deleted here and
    // the pointer cleared, since setAvatarLink tests it.
    avatar = new Avatar();
    if (avatar->init()) {
        avatar->autorelease();
        if (layoutAvatar) {
            const eng::Size panel = layoutAvatar->getContentSize();
            avatar->setPosition(panel.width * 0.5f, panel.height * 0.5f);
            layoutAvatar->addChild(avatar, -2);
        }
    } else {
        delete avatar;
        avatar = nullptr;
    }
    if (crown) {
        crown->setVisible(false);
    }
    addChild(root);
    rootScale = root->getScale();
}

void GPTLUserSlotNode::setUsername(const std::string& name) {
    if (textName) {
        textName->setString(name);
    }
}

void GPTLUserSlotNode::setMoney(double value) {
    if (textMoney) {
        textMoney->setString(GameUtils::MoneyFormat(value, "$"));
    }
    money = value;
}

void GPTLUserSlotNode::setMoney(double value, bool) {
    shownMoney = money;
    unschedule(kMoneyKey);
    // From 100 to 400 the step is 10 a tick, so thirty ticks of 1/30 s take about a second. An
    // equal value gives a step of 0 and no schedule, only the bounce.
    moneyStep = static_cast<float>((value - money) / kMoneySteps);
    if (moneyStep != 0.0f) {
        schedule([this, value](float) { tickMoney(value); }, kMoneyTick, kMoneyKey);
    }
    bounceMoney();
}

void GPTLUserSlotNode::tickMoney(double target) {
    // tickMoney leaves money at the starting amount until the end, so the direction keeps its sign
    // through the count. Counting 100 to 400 by 10, the thirtieth tick shows 400; the next one
    // finds nothing left to add and finishes below.
    const double shown = std::trunc(shownMoney);
    const double direction = target - money;
    if ((direction > 0.0 && target > shown) || (direction < 0.0 && target < shown)) {
        shownMoney += moneyStep;
        if (textMoney) {
            textMoney->setString(GameUtils::MoneyFormat(shownMoney, "$"));
        }
        return;
    }
    // Writes the target itself, not the sum of float steps, which may be slightly off, and moves
    // money only now.
    unschedule(kMoneyKey);
    if (textMoney) {
        textMoney->setString(GameUtils::MoneyFormat(target, "$"));
    }
    money = target;
}

void GPTLUserSlotNode::bounceMoney() {
    if (textMoney == nullptr) {
        return;
    }
    // A bounce cut short leaves the label enlarged, and ScaleBy multiplies the current scale, so
    // without this reset quick successive changes would make it grow.
    textMoney->stopAllActions();
    textMoney->setScale(moneyScale);
    auto* grow = eng::ScaleBy::create(0.5f, 1.1f);
    textMoney->runAction(eng::Sequence::create({
        eng::EaseElasticOut::create(grow, 0.3f),
        grow->reverse(),
    }));
}

void GPTLUserSlotNode::setAvatarLink(const std::string& link) {
    if (avatar) {
        avatar->setFrameUrl(link, layoutAvatar ? layoutAvatar->getContentSize() : eng::Size());
    }
}

void GPTLUserSlotNode::setLevel(int level) {
    if (textLevel) {
        textLevel->setString(levelText(level));
    }
}

void GPTLUserSlotNode::setLevelExp(int level, int currentExp, int totalExp, bool animated) {
    if (levelBar == nullptr) {
        return;
    }
    levelBar->setMaxPercent(kBarMaximum);
    if (!animated) {
        showLevelExp(level, currentExp, totalExp);
        return;
    }
    unschedule(kLevelKey);
    if (level < shownLevel) {
        // Levels only grow: a target below the level shown is taken at once rather than counted
        // towards without end.
        showLevelExp(level, currentExp, totalExp);
        return;
    }
    barPosition = barFor(shownCurrentExp, shownTotalExp);
    schedule([this, level, currentExp, totalExp](float) { tickLevel(level, currentExp, totalExp); },
             kLevelTick, kLevelKey);
}

void GPTLUserSlotNode::showLevelExp(int level, int currentExp, int totalExp) {
    shownCurrentExp = currentExp;
    barPosition = barFor(currentExp, totalExp);
    levelBar->setPercent(static_cast<int>(barPosition));
    shownLevel = level;
    shownTotalExp = totalExp;
    setLevel(shownLevel);
}

// A level is crossed by running the bar full and starting again at 0. From level 3 at 600 to level
// 4 at 200, 58 steps of 7 reach 1006, the next tick switches to level 4, and the bar climbs to
// 196, where one more step would pass 200 and showLevelExp sets the exact end.
void GPTLUserSlotNode::tickLevel(int level, int currentExp, int totalExp) {
    if (shownLevel != level && barPosition >= static_cast<float>(kBarMaximum)) {
        barPosition = 0.0f;
        ++shownLevel;
        shownCurrentExp = currentExp;
        shownTotalExp = totalExp;
        if (textLevel) {
            textLevel->setString(levelText(shownLevel));
            textLevel->stopAllActions();
            auto* bump = eng::ScaleBy::create(0.2f, 1.3f);
            textLevel->runAction(eng::Sequence::create({bump, bump->reverse()}));
        }
    }
    // At the same level with less experience than before this holds on the first tick, so the bar
    // drops straight to the target.
    if (shownLevel == level && barPosition + kLevelStep > barFor(currentExp, shownTotalExp)) {
        unschedule(kLevelKey);
        showLevelExp(level, currentExp, totalExp);
        return;
    }
    barPosition += kLevelStep;
    levelBar->setPercent(static_cast<int>(barPosition));
}

void GPTLUserSlotNode::setSlotInfo(SlotInfo* info) {
    slotInfo = info;
    if (slotInfo) {
        slotInfo->setNeedUpdate(true);
    }
}

void GPTLUserSlotNode::setActive(bool on) {
    active = on;
    setVisible(on);
}

void GPTLUserSlotNode::updateMoney() {
    if (slotInfo && slotInfo->needUpdate()) {
        // The second argument selects the counting overload.
        setMoney(slotInfo->getMoney(), false);
    }
}

void GPTLUserSlotNode::updateLevel() {
    if (slotInfo) {
        setLevelExp(slotInfo->getLevel(), slotInfo->getLevelCurrentExp(),
                    slotInfo->getLevelTotalExp(), true);
    }
}

void GPTLUserSlotNode::reset() {
    unschedule(kMoneyKey);
    stopAllActions();
    active = false;
    setVisible(false);
    if (textName) {
        textName->setVisible(true);
    }
}

void GPTLUserSlotNode::resetState() {
    setColor(eng::Color3B::WHITE);
}

void GPTLUserSlotNode::setOnTurn(bool on) {
    // Turning off needs no work: the pulse ends by itself at the resting scale.
    if (!on) {
        return;
    }
    setColor(eng::Color3B::WHITE);
    if (root == nullptr) {
        return;
    }
    // The scale targets are absolute, rootScale + 0.15 and back to rootScale, so a pulse restarted
    // halfway still ends at rest.
    root->stopActionByTag(ActionTag::SEAT_TURN_PULSE);
    eng::Action* pulse = eng::Sequence::create({
        eng::DelayTime::create(0.0f),
        eng::EaseSineOut::create(eng::ScaleTo::create(0.2f, rootScale + 0.15f)),
        eng::EaseSineOut::create(eng::ScaleTo::create(0.2f, rootScale)),
    });
    pulse->setTag(ActionTag::SEAT_TURN_PULSE);
    root->runAction(pulse);
}

void GPTLUserSlotNode::setPass(bool) {
    setColor(eng::Color3B::WHITE);
}

void GPTLUserSlotNode::setRank1(bool on) {
    if (root && crown) {
        crown->setVisible(on);
    }
}

eng::Vec2 GPTLUserSlotNode::getPositionTextMoneyOnScreen() const {
    // The label's position is in its parent's coordinates, so the parent converts it below.
    // Without a label the seat's own origin stands in.
    if (textMoney == nullptr || textMoney->getParent() == nullptr) {
        return convertToWorldSpace(eng::Vec2::ZERO);
    }
    return textMoney->getParent()->convertToWorldSpace(textMoney->getPosition());
}

void GPTLUserSlotNode::onAvatarClick(eng::Ref*) {}
