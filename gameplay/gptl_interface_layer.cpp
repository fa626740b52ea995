// The interface layer: its layout, the table picture, the seats and the per-seat geometry.

#include "gameplay/gptl_interface_layer.h"

#include <algorithm>
#include <string>

#include "client/client_globals.h"
#include "client/interface_scene.h"
#include "client/screen_fit.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/layout_component.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"

namespace {

using eng::Vec2;
using eng::ui::Widget;

constexpr int kSeatCount = 4;
constexpr float kJackpotRoomInfoLeft = 240.0f;
constexpr float kSideSeatShift = 35.0f;
constexpr float kTableScale = 1.1f;
constexpr int kTableTypeFirst = 1;
constexpr int kTableTypeLast = 9;
constexpr const char* kTablePicture = "background/table/table_%d.png";

// The seven marker names of the per-seat geometry, in the order they are read.
constexpr const char* kMarkerNames[] = {
    GPTLInterfaceLayer::kMarkerHandPos,           GPTLInterfaceLayer::kMarkerDealCardPos,
    GPTLInterfaceLayer::kMarkerRankEffect,        GPTLInterfaceLayer::kMarkerShowCardStart,
    GPTLInterfaceLayer::kMarkerShowTextEffect,    GPTLInterfaceLayer::kMarkerRemainCard,
    GPTLInterfaceLayer::kMarkerShowWinConsecutive};

// The templates the table layer clones, cut from the layout's top node.
constexpr const char* kTemplateNames[] = {"LayoutPass", "LayoutInstance", "LayoutJail",
                                          "LayoutStartRound", "LayoutWinConsecutive"};

// The picture of a table type; table 1 for a type outside the catalogue.
std::string tablePicture(int tableType) {
    const int type = tableType >= kTableTypeFirst && tableType <= kTableTypeLast ? tableType : 1;
    std::string name = kTablePicture;
    name.replace(name.find("%d"), 2, std::to_string(type));
    return name;
}

}  // namespace

int GPTLInterfaceLayer::moneyActionStep = 0;

GPTLInterfaceLayer* GPTLInterfaceLayer::create() {
    return eng::createNode<GPTLInterfaceLayer>();
}

GPTLInterfaceLayer::GPTLInterfaceLayer() = default;

GPTLInterfaceLayer::~GPTLInterfaceLayer() {
    eng::safeRelease(layoutTutorial);
    GameUtils::releaseTemplate(templates);
    quitCallback = nullptr;
    markers.clear();
    for (GPTLUserSlotNode*& seat : seats) {
        eng::safeRelease(seat);
    }
    seats.clear();
}

bool GPTLInterfaceLayer::init() {
    return eng::Layer::init();
}

void GPTLInterfaceLayer::setGPTLScene(GPTLSceneCalls* gameScene) {
    scene = gameScene;
}

eng::Node* GPTLInterfaceLayer::sceneNode() const {
    return scene ? static_cast<eng::Node*>(scene->getGameScene()) : nullptr;
}

Widget* GPTLInterfaceLayer::find(const std::string& name) const {
    return widget_helper::find<eng::ui::Widget>(root, name);
}

void GPTLInterfaceLayer::initLayout(const eng::Size& size) {
    // 1. The layout; its "Root" goes into the layer, the top node keeps the templates.
    eng::Node* top = eng::ui::LayoutLoader::createNode(kLayoutPath);
    if (top) {
        top->retain();
        root = dynamic_cast<Widget*>(top->getChildByName("Root"));
    }
    if (root) {
        root->retain();
        root->removeFromParent();
        root->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        root->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(root, kZOrderLayer);
        root->release();
    }
    layoutContent = find("LayoutContent");

    // 2. The safe area widens the content's side margins.
    if (s_enableSafeArea) {
        widenForSafeArea(layoutContent);
    }

    // 3. Narrow screens: the content is stretched to size / s and shrunk by s, so it still fills
    // the screen with everything pinned to its edges drawn smaller.
    if (isNarrowScreen(s_resolution_ratio)) {
        eng::ui::Helper::doLayout(this);
        stretchForScale(layoutContent, size, screenFitScale(s_resolution_ratio));
    }

    // 4.
    eng::ui::Helper::doLayout(this);

    // 5. Settings, help and the quit toggle.
    buttonSettings = find("ButtonSettings");
    if (buttonSettings) {
        buttonSettings->addClickEventListener(
            [this](eng::Ref* sender) { onSettingsButtonClick(sender); });
    }
    buttonHelp = find("ButtonHelp");
    if (buttonHelp) {
        buttonHelp->addClickEventListener(
            [this](eng::Ref* sender) { onTutorialButtonClick(sender); });
    }
    layoutButtonQuit = find("LayoutButtonQuit");
    buttonOpenState = find("ButtonOpenState");
    buttonCloseState = find("ButtonCloseState");
    for (Widget* button : {buttonOpenState, buttonCloseState}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref* sender) { onQuitButtonClick(sender); });
        }
    }
    quitAfterMatch = false;
    setQuitButtons(false);

    // 6. Room information; pinned 240 from the left on the jackpot table, beside its panel.
    roomInfoLayout = find("RoomInfoLayout");
    if (roomInfoLayout && scene && scene->isJackpot()) {
        eng::LayoutComponent* component = eng::LayoutComponent::bindLayoutComponent(roomInfoLayout);
        component->setHorizontalEdge(eng::LayoutComponent::HorizontalEdge::LEFT);
        component->setLeftMargin(kJackpotRoomInfoLeft);
        component->refreshLayout();
        eng::ui::Helper::doLayout(roomInfoLayout);
    }
    textBet = widget_helper::find<eng::ui::Widget>(roomInfoLayout, "TextBet");
    textRule = widget_helper::find<eng::ui::Widget>(roomInfoLayout, "TextRule");
    textBetTitle = widget_helper::find<eng::ui::Widget>(roomInfoLayout, "TextBetTitle");
    textRuleTitle = widget_helper::find<eng::ui::Widget>(roomInfoLayout, "TextRuleTitle");

    // 7. The bonus panel, hidden until a rate other than 1 arrives.
    textBonus = find("TextBonus");
    textBonusLabel = find("TextBonusLabel");
    widget_helper::setText(textBonusLabel, TextManager::getInstance()->getTextById(147));
    layoutBonus = find("LayoutBonus");
    if (layoutBonus) {
        layoutBonus->addClickEventListener(
            [this](eng::Ref* sender) { onBonusButtonClick(sender); });
        layoutBonus->setVisible(false);
        bonusPanelHome = layoutBonus->getPosition();
    }

    // 8. The tutorial panel is kept out of the display; the table picture's holder.
    layoutTutorial = find("LayoutTutorial");
    if (layoutTutorial) {
        layoutTutorial->setVisible(true);
        layoutTutorial->retain();
        layoutTutorial->removeFromParent();
    }
    nodeTable = layoutContent ? layoutContent->getChildByName("NodeTable") : nullptr;

    // 9. The after-match panel.
    layoutContinue = find("LayoutContinue");
    buttonContinue = widget_helper::find<eng::ui::Widget>(layoutContinue, "ButtonContinue");
    buttonChooseBet = widget_helper::find<eng::ui::Widget>(layoutContinue, "ButtonChooseBet");
    if (buttonContinue) {
        buttonContinue->addClickEventListener(
            [this](eng::Ref* sender) { onContinueButtonClick(sender); });
    }
    if (buttonChooseBet) {
        buttonChooseBet->addClickEventListener(
            [this](eng::Ref* sender) { onChooseBetButtonClick(sender); });
    }
    widget_helper::setVisible({layoutContinue}, false);

    // 10. The round-jackpot panel, hidden and still.
    layoutJackpot = find("LayoutJackpot");
    if (layoutJackpot) {
        layoutJackpot->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
        layoutJackpot->setVisible(false);
        eng::Node* parent =
            layoutContent ? static_cast<eng::Node*>(layoutContent) : layoutJackpot->getParent();
        jackpotPanelHome = parent ? parent->convertToWorldSpace(layoutJackpot->getPosition())
                                  : layoutJackpot->getPosition();
    }
    runJackpotBackgroundAnimation(false);

    // 11. Templates, from the top node beside "Root".
    for (const char* name : kTemplateNames) {
        GameUtils::setLayoutTemplate(templates, name, top);
    }

    // 12. The seat markers and the rewards column.
    layoutUserSlot4 = find("LayoutUserSlot4");
    layoutRewards = find("LayoutRewards");
    buttonFreeGold = widget_helper::find<eng::ui::Widget>(layoutRewards, "ButtonFreeGold");
    if (buttonFreeGold) {
        buttonFreeGold->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    textBMFreeGold = widget_helper::find<eng::ui::Widget>(buttonFreeGold, "TextBMFreeGold");
    textVideoHint = widget_helper::find<eng::ui::Widget>(buttonFreeGold, "TextVideoHint");
    buttonVideoBonusReward =
        widget_helper::find<eng::ui::Widget>(layoutRewards, "ButtonVideoBonusReward");
    if (buttonVideoBonusReward) {
        buttonVideoBonusReward->addClickEventListener(
            [this](eng::Ref* sender) { onButtonClick(sender); });
        buttonVideoBonusReward->setVisible(false);
    }
    textBMMesage = widget_helper::find<eng::ui::Widget>(buttonVideoBonusReward, "TextBMMesage");
    imageBox = widget_helper::find<eng::ui::Widget>(buttonVideoBonusReward, "ImageBox");
    imageGlow0 = widget_helper::find<eng::ui::Widget>(buttonVideoBonusReward, "ImageGlow0");
    imageGlow1 = widget_helper::find<eng::ui::Widget>(buttonVideoBonusReward, "ImageGlow1");
    if (imageBox) {
        boxScaleX = imageBox->getScaleX();
        boxScaleY = imageBox->getScaleY();
    }

    // 13. The seasonal decoration.
    panelEventBackground = find("PanelEventBackground");
    checkAndEnableEventDecorLayer();

    // 14. The hourly bonus button.
    buttonHourlyBonus = dynamic_cast<eng::ui::Button*>(
        widget_helper::find<eng::ui::Widget>(layoutRewards, "ButtonHourlyBonus"));
    bmLabelMoney = widget_helper::find<eng::ui::Widget>(buttonHourlyBonus, "BMLabelMoney");
    bmLabelCountDown = widget_helper::find<eng::ui::Widget>(buttonHourlyBonus, "BMLabelCountDown");
    bmLabelTitle = widget_helper::find<eng::ui::Widget>(buttonHourlyBonus, "BMLabelTitle");
    imgGet = widget_helper::find<eng::ui::Widget>(buttonHourlyBonus, "ImgGet");
    bmLabelGetNow = widget_helper::find<eng::ui::Widget>(buttonHourlyBonus, "BMLabelGetNow");
    if (buttonHourlyBonus) {
        buttonHourlyBonus->setPressedActionEnabled(false);
        buttonHourlyBonus->addClickEventListener(
            [this](eng::Ref* sender) { onButtonClick(sender); });
        hourlyButtonHome = buttonHourlyBonus->getPosition();
    }
    widget_helper::setText(bmLabelCountDown, "");
    TextManager* texts = TextManager::getInstance();
    widget_helper::setText(bmLabelTitle, texts->getTextById(26));
    widget_helper::setText(bmLabelGetNow, texts->getTextById(14));
    widget_helper::setText(textBMMesage, texts->getTextById(83));

    // 15. The combination frame.
    tlCombine = find("TLCombine");
    if (tlCombine) {
        tlCombine->setVisible(false);
        widget_helper::setText(widget_helper::find<eng::ui::Widget>(tlCombine, "txt_combine"), "");
    }

    // 16. The seats and their markers.
    buildSeats();

    // 17. The markers are read; where played cards gather.
    if (layoutUserSlot4) {
        layoutUserSlot4->removeFromParent();
        layoutUserSlot4 = nullptr;
    }
    eng::Node* cardsOnTable =
        layoutContent ? layoutContent->getChildByName("NodeCardsOnTable") : nullptr;
    if (cardsOnTable) {
        cardsOnTablePosition = layoutContent->convertToWorldSpace(cardsOnTable->getPosition());
    }

    // 18.
    widget_helper::setVisible(
        {layoutButtonQuit ? layoutButtonQuit->getChildByName("ImageNotify") : nullptr}, false);
    widget_helper::setVisible({layoutRewards}, false);

    if (top) {
        top->release();
    }
}

void GPTLInterfaceLayer::buildSeats() {
    const bool narrow = isNarrowScreen(s_resolution_ratio);
    for (int i = 0; i < kSeatCount; ++i) {
        eng::Node* seatLayout = nullptr;
        if (layoutUserSlot4) {
            seatLayout = layoutUserSlot4->getChildByName(i == 0 ? std::string("LayoutSlotMain")
                                                                : "LayoutSlot" + std::to_string(i));
        }
        if (seatLayout && narrow && (i == 1 || i == 3)) {
            seatLayout->setPositionX(seatLayout->getPositionX() +
                                     (i == 1 ? -kSideSeatShift : kSideSeatShift));
        }
        for (const char* name : kMarkerNames) {
            GameUtils::setLayoutPosition(markers, name, seatLayout);
        }
        GPTLUserSlotNode* seat = GPTLUserSlotNode::create();
        if (!seat) {
            continue;
        }
        seat->setInterfaceLayer(this);
        Vec2 home;
        if (seatLayout && layoutUserSlot4 && root) {
            home = root->convertToNodeSpace(
                layoutUserSlot4->convertToWorldSpace(seatLayout->getPosition()));
        }
        seat->setPosition(home);
        seat->initLayout(i);
        seat->retain();
        seats.push_back(seat);
        seatHomes.push_back(home);
    }
}

// ----- Table -----

eng::ui::Widget* GPTLInterfaceLayer::loadTableLayout(const std::string& path) {
    eng::Node* top = eng::ui::LayoutLoader::createNode(path);
    auto* table = top ? dynamic_cast<Widget*>(top->getChildByName("Root")) : nullptr;
    if (!table) {
        return nullptr;
    }
    table->retain();
    table->removeFromParent();
    table->autorelease();
    table->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    table->setName("Table");
    return table;
}

eng::ui::Widget* GPTLInterfaceLayer::getTableLayout(int tableType) {
    Widget* table = loadTableLayout(kTableLayoutPath);
    eng::Node* holder = table ? table->getChildByName("NodeTable") : nullptr;
    if (holder) {
        eng::ui::ImageView* image =
            eng::ui::ImageView::create(tablePicture(1), eng::ui::TextureResType::LOCAL);
        holder->addChild(image);
        if (tableType >= kTableTypeFirst && tableType <= kTableTypeLast) {
            image->loadTexture(tablePicture(tableType), eng::ui::TextureResType::LOCAL);
        }
    }
    return table;
}

void GPTLInterfaceLayer::initTable(int tableType) {
    Widget* table = getTableLayout(tableType);
    if (!table) {
        return;
    }
    table->setScale(kTableScale);
    table->setPosition(Vec2::ZERO);
    if (nodeTable) {
        nodeTable->addChild(table);
    }
}

// ----- Seats -----

GPTLUserSlotNode* GPTLInterfaceLayer::getMainUserSlot() const {
    return getUserSlot(0);
}

GPTLUserSlotNode* GPTLInterfaceLayer::getUserSlot(int position) const {
    return position >= 0 && position < static_cast<int>(seats.size()) ? seats[position] : nullptr;
}

GPTLUserSlotNode* GPTLInterfaceLayer::getSlotNode(int slotIdx) const {
    return getUserSlot(SlotManager::getInstance()->getSlotOrderIdx(slotIdx));
}

void GPTLInterfaceLayer::setMainSlot(SlotInfo* info) {
    GPTLUserSlotNode* seat = getMainUserSlot();
    if (!seat || !info) {
        return;
    }
    seat->setUsername(info->getUserName());
    seat->setMoney(info->getMoney());
    seat->setAvatarLink(info->getAvatarLink());
    seat->setActive(true);
    seat->setSlotInfo(info);
    seat->setLevel(info->getLevel());
    seat->setLevelExp(info->getLevel(), info->getLevelCurrentExp(), info->getLevelTotalExp(),
                      false);
    if (isNarrowScreen(s_resolution_ratio)) {
        seat->setScale(screenFitScale(s_resolution_ratio));
    }
    if (!seat->getParent()) {
        if (eng::Node* parent = sceneNode()) {
            parent->addChild(seat, kZOrderLayer);
        }
    }
}

void GPTLInterfaceLayer::addSlot(SlotInfo* info) {
    if (!info || info->getSlotIdx() == -1) {
        return;
    }
    const int slotIdx = info->getSlotIdx();
    GPTLUserSlotNode* seat = getSlotNode(slotIdx);
    if (!seat) {
        return;
    }
    seat->reset();
    seat->setUsername(info->getUserName());
    seat->setMoney(info->getMoney());
    seat->setAvatarLink(info->getAvatarLink());
    seat->setLevel(info->getLevel());
    seat->setLevelExp(info->getLevel(), info->getLevelCurrentExp(), info->getLevelTotalExp(),
                      false);
    seat->setActive(true);
    seat->setSlotInfo(info);
    seat->stopAllActions();
    if (s_resolution_ratio <= 1.4f) {
        seat->setScale(0.79f);
    } else if (s_resolution_ratio <= 1.6f) {
        seat->setScale(0.81f);
    }
    if (!seat->getParent() && root) {
        root->addChild(seat, kZOrderLayer);
    }
    runUserJoinRoomAnimation(slotIdx);
}

void GPTLInterfaceLayer::runUserJoinRoomAnimation(int slotIdx) {
    const int position = SlotManager::getInstance()->getSlotOrderIdx(slotIdx);
    GPTLUserSlotNode* seat = getUserSlot(position);
    if (!seat) {
        return;
    }
    // The seat's resting place, not where a join animation still running has taken it.
    const Vec2 home = seatHomes[position];
    Vec2 from = home;
    if (position == 3) {
        from = home + Vec2(100.0f, 0.0f);
    } else if (position == 2) {
        from = home + Vec2(0.0f, 100.0f);
    } else if (position == 1) {
        from = home - Vec2(100.0f, 0.0f);
    }
    seat->stopAllActions();
    seat->setOpacity(0);
    seat->setPosition(from);
    seat->runAction(
        eng::Spawn::create({eng::EaseExponentialOut::create(eng::MoveTo::create(0.4f, home)),
                            eng::FadeIn::create(0.4f)}));
}

void GPTLInterfaceLayer::updateMoney() {
    for (GPTLUserSlotNode* seat : seats) {
        if (seat->isActive()) {
            seat->updateMoney();
        }
    }
}

void GPTLInterfaceLayer::updateLevel() {
    for (GPTLUserSlotNode* seat : seats) {
        if (seat->isActive()) {
            seat->updateLevel();
        }
    }
}

void GPTLInterfaceLayer::updateMoney(int position) {
    GPTLUserSlotNode* seat = getUserSlot(position);
    if (seat && seat->isActive()) {
        seat->updateMoney();
    }
}

void GPTLInterfaceLayer::updateLevel(int position) {
    GPTLUserSlotNode* seat = getUserSlot(position);
    if (seat && seat->isActive()) {
        seat->updateLevel();
    }
}

void GPTLInterfaceLayer::reset() {
    for (GPTLUserSlotNode* seat : seats) {
        seat->resetState();
    }
}

void GPTLInterfaceLayer::setUserOnTurn(int position, bool on) {
    if (GPTLUserSlotNode* seat = getUserSlot(position)) {
        seat->setOnTurn(on);
    }
}

void GPTLInterfaceLayer::setUserRank1(int position, bool on) {
    if (GPTLUserSlotNode* seat = getUserSlot(position)) {
        seat->setRank1(on);
    }
}

Vec2 GPTLInterfaceLayer::getPositionTextMoneyOfMainUserOnScreen() const {
    GPTLUserSlotNode* seat = getMainUserSlot();
    return seat ? seat->getPositionTextMoneyOnScreen() : Vec2::ZERO;
}

Vec2 GPTLInterfaceLayer::getPositionTextMoneyOnScreen(int slotIdx) const {
    GPTLUserSlotNode* seat = getSlotNode(slotIdx);
    return seat ? seat->getPositionTextMoneyOnScreen() : Vec2::ZERO;
}

void GPTLInterfaceLayer::addUserHandNode(const std::vector<GPTLUserHandNode*>& nodes) {
    if (!root) {
        return;
    }
    for (GPTLUserHandNode* node : nodes) {
        if (!node) {
            continue;
        }
        node->setPosition(root->convertToNodeSpace(node->getPosition()));
        root->addChild(node, kZOrderHandNode);
    }
}

void GPTLInterfaceLayer::onAvatarClick(eng::Ref*) {}

// ----- Geometry -----

std::vector<Vec2> GPTLInterfaceLayer::markerList(const char* name) const {
    return GameUtils::getLayoutPosition(markers, name);
}

std::vector<Vec2> GPTLInterfaceLayer::getListCardHandPosition() const {
    return markerList(kMarkerHandPos);
}
std::vector<Vec2> GPTLInterfaceLayer::getListDealCardPosition() const {
    return markerList(kMarkerDealCardPos);
}
std::vector<Vec2> GPTLInterfaceLayer::getListRankEffectPosition() const {
    return markerList(kMarkerRankEffect);
}
std::vector<Vec2> GPTLInterfaceLayer::getListShowCardStartPosition() const {
    return markerList(kMarkerShowCardStart);
}
std::vector<Vec2> GPTLInterfaceLayer::getListUserEffectPosition() const {
    return markerList(kMarkerShowTextEffect);
}
std::vector<Vec2> GPTLInterfaceLayer::getListRemainCardPosition() const {
    return markerList(kMarkerRemainCard);
}
std::vector<Vec2> GPTLInterfaceLayer::getListWinConsecutivePosition() const {
    return markerList(kMarkerShowWinConsecutive);
}
std::vector<Vec2> GPTLInterfaceLayer::getListResultPointPosition() const {
    return markerList(kMarkerResultPoint);
}

std::vector<Vec2> GPTLInterfaceLayer::getListSlotDealHandPosition(
    const std::vector<int>& positions) const {
    const std::vector<Vec2> deal = getListDealCardPosition();
    std::vector<Vec2> points;
    points.reserve(positions.size());
    for (int position : positions) {
        points.push_back(position >= 0 && position < static_cast<int>(deal.size()) ? deal[position]
                                                                                   : Vec2::ZERO);
    }
    return points;
}

Vec2 GPTLInterfaceLayer::getDealHandPosition(int position) const {
    const std::vector<Vec2> points = getListSlotDealHandPosition({position});
    return points.front();
}

int GPTLInterfaceLayer::getEmptySlotIdx() const {
    for (int position : {2, 1, 2, 3}) {
        GPTLUserSlotNode* seat = getUserSlot(position);
        if (seat && !seat->isActive()) {
            return position;
        }
    }
    return -1;
}

// ----- Templates -----

eng::ui::Layout* GPTLInterfaceLayer::getLayoutTemplate(const std::string& name) const {
    return GameUtils::getLayoutTemplate(templates, name);
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutPassTemplate() const {
    return getLayoutTemplate("LayoutPass");
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutWinConsecutiveTemplate() const {
    return getLayoutTemplate("LayoutWinConsecutive");
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutStartRound() const {
    return getLayoutTemplate("LayoutStartRound");
}
