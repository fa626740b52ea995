// The interface layer: its layout, the table picture, the seats and the per-seat geometry.

#include "gameplay/gptl_interface_layer.h"

#include <algorithm>
#include <string>

#include "client/client_globals.h"
#include "client/interface_scene.h"
#include "client/screen_fit.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/layout_component.h"
#include "engine/sprite.h"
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

constexpr float kJackpotRoomInfoLeft = 240.0f;
constexpr float kSideSeatShift = 35.0f;
// An opponent's seat widget on a narrow and on a medium frame, once it is taken.
constexpr float kSeatScaleNarrow = 0.79f;
constexpr float kSeatScaleMedium = 0.81f;
// The whole table widget, frame and picture alike, is drawn a tenth larger than its layout;
// initTable applies this after the picture is in place.
constexpr float kTableScale = 1.1f;
// Both ends are inclusive. tablePicture and getTableLayout test the same range, so a new table
// type needs a higher last value and a picture file with its number.
constexpr int kTableTypeFirst = 1;
constexpr int kTableTypeLast = 9;
constexpr const char* kTablePicture = "background/table/table_%d.png";

// The picture of a table type; table 1 for a type outside the catalogue.
std::string tablePicture(int tableType) {
    const int type = tableType >= kTableTypeFirst && tableType <= kTableTypeLast ? tableType : 1;
    // The pattern is filled by text replacement, not by a printf call: the two characters of "%d"
    // give way to the number, so type 5 yields "background/table/table_5.png", while 0 or 12
    // yields "background/table/table_1.png". The pattern must keep its "%d", because find would
    // otherwise return npos and replace would throw.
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

// Gives back the references this layer took itself: the tutorial panel retained in
// keepTutorialPanel, the templates stored by keepTemplates and the seats retained in buildSeats.
// The top node of the layout is not among them, as initLayout already releases it.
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

// Must be called before initLayout, since initRoomInfo asks the scene whether this is a jackpot
// table. Without a scene the room information keeps the place the layout gives it, and setMainSlot
// finds no node to attach the main seat to.
void GPTLInterfaceLayer::setGPTLScene(GPTLSceneCalls* gameScene) {
    scene = gameScene;
}

eng::Node* GPTLInterfaceLayer::sceneNode() const {
    return scene ? static_cast<eng::Node*>(scene->getGameScene()) : nullptr;
}

const eng::ui::WidgetTable<GPTLInterfaceLayer::TextTemplate>&
GPTLInterfaceLayer::textTemplateTable() {
    static const eng::ui::WidgetTable<TextTemplate> table(
        {{"", &TextTemplate::layout}, {"//Label", &TextTemplate::label}});
    return table;
}

const eng::ui::WidgetTable<GPTLInterfaceLayer::WinConsecutiveTemplate>&
GPTLInterfaceLayer::winConsecutiveTable() {
    using Template = WinConsecutiveTemplate;
    static const eng::ui::WidgetTable<Template> table(
        {{"", &Template::layout}, {"//glow", &Template::glow}});
    return table;
}

// Kept apart from widgetTable because it describes another layout and binds into a short-lived
// TableWidgets in getTableLayout, not into the layer.
const eng::ui::WidgetTable<GPTLInterfaceLayer::TableWidgets>&
GPTLInterfaceLayer::tableLayoutTable() {
    static const eng::ui::WidgetTable<TableWidgets> table({{kTableLayoutPath, "/Root"}},
                                                          {{"/NodeTable", &TableWidgets::holder}});
    return table;
}

namespace {

// The marker paths are built from kSeatMarkers, the same list buildSeats walks to record the
// positions, so a marker added there is both bound and measured.
const eng::ui::WidgetTable<GPTLInterfaceLayer::SeatLayout>& seatTable() {
    using Seat = GPTLInterfaceLayer::SeatLayout;
    eng::ui::PathList markers;
    for (const char* name : GPTLInterfaceLayer::kSeatMarkers) {
        markers.paths.push_back(std::string("/") + name);
    }
    // The static is initialised on the first call only, which is also the only time the path list
    // is moved into it; later calls return the same table.
    static const eng::ui::WidgetTable<Seat> table(
        {{"", &Seat::layout}, {std::move(markers), &Seat::markers}});
    return table;
}

const eng::ui::WidgetTable<GPTLInterfaceLayer::Crown>& crownTable() {
    using Crown = GPTLInterfaceLayer::Crown;
    static const eng::ui::WidgetTable<Crown> table({{"", &Crown::crown},
                                                    {"//Active", &Crown::active},
                                                    {"//NotActive", &Crown::notActive},
                                                    {"//glow", &Crown::glow}});
    return table;
}

}  // namespace

// Pairs widget paths in the layout with the members that receive them. It holds member pointers
// and no widgets, so one static table serves every layer and bind writes into the instance it is
// given. Renaming a widget in the layout means changing its path here. The order of the four slot
// paths matters: it makes seatLayouts[0] the main seat and 1 to 3 the others, which is how
// buildSeats indexes them.
const eng::ui::WidgetTable<GPTLInterfaceLayer>& GPTLInterfaceLayer::widgetTable() {
    using Self = GPTLInterfaceLayer;
    using eng::ui::Need;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayoutPath, "/Root", true}},
        {{"/Image_1", &Self::picture},
         {"//LayoutContent", &Self::layoutContent},
         {"//LayoutContent/NodeTable", &Self::nodeTable},
         {"//LayoutContent/NodeCardsOnTable", &Self::nodeCardsOnTable},
         {"//ButtonSettings", &Self::buttonSettings},
         {"//ButtonHelp", &Self::buttonHelp},
         {"//LayoutButtonQuit", &Self::layoutButtonQuit},
         {"//LayoutButtonQuit/ImageNotify", &Self::quitBadge, Need::OPTIONAL},
         {"//ButtonOpenState", &Self::buttonOpenState},
         {"//ButtonCloseState", &Self::buttonCloseState},
         {"//RoomInfoLayout", &Self::roomInfoLayout, Need::OPTIONAL},
         {"//RoomInfoLayout//TextBet", &Self::textBet, Need::OPTIONAL},
         {"//RoomInfoLayout//TextRule", &Self::textRule, Need::OPTIONAL},
         {"//RoomInfoLayout//TextBetTitle", &Self::textBetTitle, Need::OPTIONAL},
         {"//RoomInfoLayout//TextRuleTitle", &Self::textRuleTitle, Need::OPTIONAL},
         {"//TextBonus", &Self::textBonus},
         {"//TextBonusLabel", &Self::textBonusLabel},
         {"//LayoutBonus", &Self::layoutBonus},
         {"//LayoutTutorial", &Self::layoutTutorial},
         {"//LayoutContinue", &Self::layoutContinue},
         {"//LayoutContinue//ButtonContinue", &Self::buttonContinue},
         {"//LayoutContinue//ButtonContinue/Label", &Self::labelContinue},
         {"//LayoutContinue//ButtonChooseBet", &Self::buttonChooseBet},
         {"//LayoutContinue//ButtonChooseBet/Label", &Self::labelChooseBet},
         {"//LayoutJackpot", &Self::layoutJackpot},
         {"//LayoutJackpot/bg", &Self::jackpotBackground},
         {"//LayoutJackpot//TextJackpotMoney", &Self::textJackpotMoney},
         {"//LayoutJackpot//LabelRoundValue", &Self::labelRoundValue},
         {"//LayoutJackpot//LabelJackpot", &Self::labelJackpot},
         {"//LayoutJackpot//LabelRound", &Self::labelRound},
         {"//LayoutJackpot//Border", &Self::jackpotBorder},
         {"//LayoutJackpot//BorderEmpty", &Self::jackpotBorderEmpty},
         {"//LayoutJackpot//LayoutAvatar", &Self::jackpotAvatar},
         {"//LayoutJackpot//LayoutCrown", &Self::layoutCrown},
         {{"//LayoutJackpot//LayoutCrown//Rank1", "//LayoutJackpot//LayoutCrown//Rank2",
           "//LayoutJackpot//LayoutCrown//Rank3"},
          &Self::crowns,
          crownTable()},
         {"//LayoutUserSlot4", &Self::layoutUserSlot4},
         {{"//LayoutUserSlot4/LayoutSlotMain", "//LayoutUserSlot4/LayoutSlot1",
           "//LayoutUserSlot4/LayoutSlot2", "//LayoutUserSlot4/LayoutSlot3"},
          &Self::seatLayouts,
          seatTable()},
         {"//LayoutRewards", &Self::layoutRewards},
         {"//LayoutRewards//ButtonFreeGold", &Self::buttonFreeGold},
         {"//LayoutRewards//ButtonFreeGold//TextBMFreeGold", &Self::textBMFreeGold},
         {"//LayoutRewards//ButtonFreeGold//TextVideoHint", &Self::textVideoHint},
         {"//LayoutRewards//ButtonVideoBonusReward", &Self::buttonVideoBonusReward},
         {"//LayoutRewards//ButtonVideoBonusReward//TextBMMesage", &Self::textBMMesage},
         {"//LayoutRewards//ButtonVideoBonusReward//ImageBox", &Self::imageBox},
         {"//LayoutRewards//ButtonVideoBonusReward//ImageGlow0", &Self::imageGlow0},
         {"//LayoutRewards//ButtonVideoBonusReward//ImageGlow1", &Self::imageGlow1},
         {"//LayoutRewards//ButtonHourlyBonus", &Self::buttonHourlyBonus},
         {"//LayoutRewards//ButtonHourlyBonus/PanelParticle", &Self::panelParticle},
         {"//LayoutRewards//ButtonHourlyBonus//BMLabelMoney", &Self::bmLabelMoney},
         {"//LayoutRewards//ButtonHourlyBonus//BMLabelCountDown", &Self::bmLabelCountDown},
         {"//LayoutRewards//ButtonHourlyBonus//BMLabelTitle", &Self::bmLabelTitle},
         {"//LayoutRewards//ButtonHourlyBonus//ImgGet", &Self::imgGet},
         {"//LayoutRewards//ButtonHourlyBonus//BMLabelGetNow", &Self::bmLabelGetNow},
         {"//PanelEventBackground", &Self::panelEventBackground},
         {"//TLCombine", &Self::tlCombine},
         {"//TLCombine//txt_combine", &Self::textCombine}});
    return table;
}

// The order of the four paths fixes the indices the getters at the end use: 0 pass, 1 instance, 2
// jail, 3 start round. Reordering them would make those getters return the wrong template without
// any error.
const eng::ui::WidgetTable<GPTLInterfaceLayer>& GPTLInterfaceLayer::templateTable() {
    using Self = GPTLInterfaceLayer;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayoutPath, ""}},
        {{{"/LayoutPass", "/LayoutInstance", "/LayoutJail", "/LayoutStartRound"},
          &Self::textTemplates,
          textTemplateTable()},
         {"/LayoutWinConsecutive", &Self::winConsecutiveTemplate, winConsecutiveTable()}});
    return table;
}

// Runs the setup steps in an order they depend on. Fitting to the screen comes before the steps
// that record home positions, so those hold the fitted places. buildSeats must precede
// readTablePlaces, which takes the seat layouts away, and keepTemplates needs the top node that is
// released at the end.
void GPTLInterfaceLayer::initLayout(const eng::Size& size) {
    eng::Node* top = loadLayout(size);
    fitToScreen(size);
    initQuitButtons();
    initRoomInfo();
    initBonusPanel();
    keepTutorialPanel();
    initContinuePanel();
    initJackpotPanel();
    keepTemplates(top);
    initRewardButtons();
    checkAndEnableEventDecorLayer();
    initHourlyBonusButton();
    initCombinationFrame();
    buildSeats();
    readTablePlaces();
    hideUntilNeeded();
    if (top) {
        // Balances the retain in loadLayout. It has to stay after keepTemplates, which reads the
        // templates from this node.
        top->release();
    }
}

// The layout: its "Root" goes into the layer and its widgets are bound; the top node, which keeps
// the templates beside "Root", is returned retained.
eng::Node* GPTLInterfaceLayer::loadLayout(const eng::Size& size) {
    const eng::ui::LayoutLoader::Loaded loaded = eng::ui::LayoutLoader::loadRoot(kLayoutPath);
    eng::Node* top = loaded.top;
    if (top) {
        // The top node is not added to the scene, so this reference is what carries it through the
        // rest of initLayout.
        top->retain();
        // The cast gives null when the loaded root is missing or is not a Widget. The layer then
        // gets no child here, and later steps test root before using it.
        root = dynamic_cast<Widget*>(loaded.root);
    }
    if (root) {
        // A middle anchor at half the size centres the root: for a size of 1280 by 720 it sits at
        // (640, 360). It also makes any scaling of the root spread evenly from the centre.
        root->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        root->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(root, kZOrderLayer);
    }
    widgetTable().bind(*this, root);
    templateTable().bind(*this, top);
    return top;
}

// The safe area widens the content's side margins; on a narrow screen the content is stretched
// to size / s and shrunk by s, so it still fills the screen with everything pinned to its edges
// drawn smaller; then the layer is laid out.
void GPTLInterfaceLayer::fitToScreen(const eng::Size& size) {
    // The margins are widened before any layout pass, so both passes below already work with the
    // final margins.
    if (s_enableSafeArea) {
        widenForSafeArea(layoutContent);
    }
    if (isNarrowScreen(s_resolution_ratio)) {
        // This extra pass settles the sizes and positions at normal scale before the content is
        // stretched. The stretch changes them again, which is why the pass after the block is
        // still needed. As an example of the arithmetic, a scale of 0.8 on a width of 1000
        // stretches the content to 1250, and 1250 times 0.8 is 1000 again.
        eng::ui::Helper::doLayout(this);
        stretchForScale(layoutContent, size, screenFitScale(s_resolution_ratio));
    }
    eng::ui::Helper::doLayout(this);
}

// Settings, help and the quit toggle.
void GPTLInterfaceLayer::initQuitButtons() {
    if (buttonSettings) {
        buttonSettings->addClickEventListener(
            [this](eng::Ref* sender) { onSettingsButtonClick(sender); });
    }
    if (buttonHelp) {
        buttonHelp->addClickEventListener(
            [this](eng::Ref* sender) { onTutorialButtonClick(sender); });
    }
    // The open and the close button share one handler, so the handler cannot tell from the
    // registration which of them was pressed.
    for (Widget* button : {buttonOpenState, buttonCloseState}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref* sender) { onQuitButtonClick(sender); });
        }
    }
    // The flag and the buttons are set together so that what is shown agrees with what is stored
    // from the start.
    quitAfterMatch = false;
    setQuitButtons(false);
}

// Room information; pinned 240 from the left on the jackpot table, beside its panel.
void GPTLInterfaceLayer::initRoomInfo() {
    if (roomInfoLayout && scene && scene->isJackpot()) {
        eng::LayoutComponent* component = eng::LayoutComponent::bindLayoutComponent(roomInfoLayout);
        // The component is pinned to its left edge so that the left margin decides its horizontal
        // place; refreshLayout then applies the margin, and the doLayout call arranges the
        // children of the moved panel.
        component->setHorizontalEdge(eng::LayoutComponent::HorizontalEdge::LEFT);
        component->setLeftMargin(kJackpotRoomInfoLeft);
        component->refreshLayout();
        eng::ui::Helper::doLayout(roomInfoLayout);
    }
}

// The bonus panel, hidden until a rate other than 1 arrives.
void GPTLInterfaceLayer::initBonusPanel() {
    widget_helper::setText(textBonusLabel, text(text_id::kBonus));
    if (layoutBonus) {
        layoutBonus->addClickEventListener(
            [this](eng::Ref* sender) { onBonusButtonClick(sender); });
        layoutBonus->setVisible(false);
        // Recorded after fitToScreen and before anything here moves the panel, so it is the
        // resting place on this screen and not the raw one from the layout file.
        bonusPanelHome = layoutBonus->getPosition();
    }
}

// The tutorial panel is kept out of the display.
void GPTLInterfaceLayer::keepTutorialPanel() {
    // The retain has to come before removeFromParent: dropping the parent's reference could
    // otherwise destroy the panel while layoutTutorial still points to it. The destructor releases
    // this reference. Visibility is switched on now, so the panel shows as soon as it is added to
    // a parent.
    if (layoutTutorial) {
        layoutTutorial->setVisible(true);
        layoutTutorial->retain();
        layoutTutorial->removeFromParent();
    }
}

// The after-match panel.
void GPTLInterfaceLayer::initContinuePanel() {
    if (buttonContinue) {
        buttonContinue->addClickEventListener(
            [this](eng::Ref* sender) { onContinueButtonClick(sender); });
    }
    if (buttonChooseBet) {
        buttonChooseBet->addClickEventListener(
            [this](eng::Ref* sender) { onChooseBetButtonClick(sender); });
    }
    // Hiding the panel hides both buttons with it, so neither needs a state of its own here.
    widget_helper::setVisible({layoutContinue}, false);
}

// The round-jackpot panel, hidden and still.
void GPTLInterfaceLayer::initJackpotPanel() {
    if (layoutJackpot) {
        layoutJackpot->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
        layoutJackpot->setVisible(false);
        // A position is expressed in the space of a parent, so a node is needed to convert it to
        // world space. layoutContent is used when it is bound, the panel's own parent otherwise,
        // and with neither the position is kept unconverted.
        eng::Node* parent =
            layoutContent ? static_cast<eng::Node*>(layoutContent) : layoutJackpot->getParent();
        jackpotPanelHome = parent ? parent->convertToWorldSpace(layoutJackpot->getPosition())
                                  : layoutJackpot->getPosition();
    }
    // Outside the check on purpose of order: it runs whether or not the panel was found, after the
    // panel has been hidden.
    runJackpotBackgroundAnimation(false);
}

// The templates the table layer clones, cut from the top node beside "Root".
void GPTLInterfaceLayer::keepTemplates(eng::Node* top) {
    // Each template is stored under the name its layout carries, and getLayoutTemplate later looks
    // it up by that name. Templates that were not bound are skipped, so they have no entry.
    for (const TextTemplate& kept : textTemplates) {
        if (kept.layout) {
            GameUtils::setLayoutTemplate(templates, kept.layout->getName(), top);
        }
    }
    if (winConsecutiveTemplate.layout) {
        GameUtils::setLayoutTemplate(templates, winConsecutiveTemplate.layout->getName(), top);
    }
}

// The free-gold and video-reward buttons of the rewards column.
void GPTLInterfaceLayer::initRewardButtons() {
    if (buttonFreeGold) {
        buttonFreeGold->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    if (buttonVideoBonusReward) {
        buttonVideoBonusReward->addClickEventListener(
            [this](eng::Ref* sender) { onButtonClick(sender); });
        // This button has its own hidden state besides that of the column around it, so showing
        // layoutRewards alone does not bring it up.
        buttonVideoBonusReward->setVisible(false);
    }
    if (imageBox) {
        // The two axes are kept separately because the layout may scale the box differently in
        // width and height.
        boxScaleX = imageBox->getScaleX();
        boxScaleY = imageBox->getScaleY();
    }
}

// The hourly bonus button and its texts.
void GPTLInterfaceLayer::initHourlyBonusButton() {
    if (buttonHourlyBonus) {
        buttonHourlyBonus->setPressedActionEnabled(false);
        buttonHourlyBonus->addClickEventListener(
            [this](eng::Ref* sender) { onButtonClick(sender); });
        // Like the other home positions, this is taken after the screen fit, so it matches where
        // the button really rests.
        hourlyButtonHome = buttonHourlyBonus->getPosition();
    }
    widget_helper::setText(bmLabelCountDown, "");
    widget_helper::setText(bmLabelTitle, text(text_id::kHourlyGift));
    widget_helper::setText(bmLabelGetNow, text(text_id::kGetNow));
    // This text belongs to the video-reward button, not to the hourly one; it is set here with the
    // other texts of the rewards column.
    widget_helper::setText(textBMMesage, text(text_id::kVideoRewards));
}

// The combination frame, hidden and empty.
void GPTLInterfaceLayer::initCombinationFrame() {
    if (tlCombine) {
        tlCombine->setVisible(false);
        widget_helper::setText(textCombine, "");
    }
}

// The four seat widgets, each at its place of the layout, with the per-seat geometry of its
// markers; the side seats move 35 towards the middle on a narrow screen.
void GPTLInterfaceLayer::buildSeats() {
    // Works through the seats in order 0 to 3, and that order is what ties everything together: a
    // seat's position is its index in seats and seatHomes, and the marker lists are filled in the
    // same sequence.
    const bool narrow = isNarrowScreen(s_resolution_ratio);
    for (int i = 0; i < kSeatCount; ++i) {
        // Without the parent slot layout the seat gets no layout of its own; the node is still
        // created, but its home stays at the default point.
        eng::Node* seatLayout =
            layoutUserSlot4 ? seatLayouts[static_cast<std::size_t>(i)].layout : nullptr;
        // The shift must happen before the markers and the home are read below, since both are
        // taken from seatLayout and would otherwise keep the unshifted place.
        if (seatLayout && narrow && (i == 1 || i == 3)) {
            seatLayout->setPositionX(seatLayout->getPositionX() +
                                     (i == 1 ? -kSideSeatShift : kSideSeatShift));
        }
        for (const char* name : kSeatMarkers) {
            GameUtils::setLayoutPosition(markers, name, seatLayout);
        }
        GPTLUserSlotNode* seat = GPTLUserSlotNode::create();
        if (!seat) {
            continue;
        }
        seat->setInterfaceLayer(this);
        Vec2 home;
        if (seatLayout && layoutUserSlot4 && root) {
            // The layout's position is relative to layoutUserSlot4, while addSlot makes the seat a
            // child of root. Going through world space turns the one into the other, including any
            // scale or offset between them.
            home = root->convertToNodeSpace(
                layoutUserSlot4->convertToWorldSpace(seatLayout->getPosition()));
        }
        seat->setPosition(home);
        seat->initLayout(i);
        // The seat has no parent yet; setMainSlot or addSlot attaches it later. This reference
        // keeps it alive until then, and also if it is taken off its parent, until the destructor
        // releases it.
        seat->retain();
        // The seat and its home are pushed together so one index serves both.
        // runUserJoinRoomAnimation relies on this, as it checks the position against seats only
        // and then reads seatHomes.
        seats.push_back(seat);
        seatHomes.push_back(home);
    }
}

// The seats' places are read: they leave the layout; where played cards gather.
void GPTLInterfaceLayer::readTablePlaces() {
    // Nothing needs the slot layouts once their positions have been copied. The pointer is cleared
    // because removal may destroy the node.
    if (layoutUserSlot4) {
        layoutUserSlot4->removeFromParent();
        layoutUserSlot4 = nullptr;
    }
    // These entries point into the subtree just removed, so they are emptied with it.
    seatLayouts = {};
    if (nodeCardsOnTable && layoutContent) {
        // The node is a direct child of layoutContent, so converting from that space gives its
        // place in world coordinates.
        cardsOnTablePosition = layoutContent->convertToWorldSpace(nodeCardsOnTable->getPosition());
    }
}

// The quit badge and the rewards column stay hidden until they are needed.
void GPTLInterfaceLayer::hideUntilNeeded() {
    widget_helper::setVisible({quitBadge}, false);
    widget_helper::setVisible({layoutRewards}, false);
}

// ----- Table -----

eng::ui::Widget* GPTLInterfaceLayer::loadTableLayout(const std::string& path) {
    // A failed load and a root of the wrong type both end as null, so the caller has one case to
    // test.
    auto* table = dynamic_cast<Widget*>(eng::ui::LayoutLoader::loadRoot(path).root);
    if (!table) {
        return nullptr;
    }
    table->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    table->setName("Table");
    return table;
}

// Builds a fresh table that has no parent yet and returns it, or null if the layout did not load;
// initTable places it.
eng::ui::Widget* GPTLInterfaceLayer::getTableLayout(int tableType) {
    Widget* table = loadTableLayout(kTableLayoutPath);
    TableWidgets widgets;
    tableLayoutTable().bind(widgets, table);
    eng::Node* holder = widgets.holder;
    if (holder) {
        // The image is created with the picture of table 1, and the block below replaces it only
        // for a type within the range. Type 4 therefore ends with table_4.png, while type 0 or 10
        // keeps table 1.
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
    // The table's middle lies on the origin of nodeTable, because loadTableLayout gave it a middle
    // anchor.
    table->setPosition(Vec2::ZERO);
    if (nodeTable) {
        nodeTable->addChild(table);
    }
}

// ----- Seats -----

GPTLUserSlotNode* GPTLInterfaceLayer::getMainUserSlot() const {
    return getUserSlot(0);
}

// Takes a seat position, 0 being the main seat. Any position outside the built seats gives null
// instead of an invalid access, and the methods that take a position from callers rely on that.
GPTLUserSlotNode* GPTLInterfaceLayer::getUserSlot(int position) const {
    return position >= 0 && position < static_cast<int>(seats.size()) ? seats[position] : nullptr;
}

// Takes a slot index, which is a different number from a seat position; SlotManager translates one
// into the other. An index that maps to no seat gives null through the range check in getUserSlot.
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
    // The active flag decides whether updateMoney and updateLevel touch this seat at all.
    seat->setActive(true);
    seat->setSlotInfo(info);
    seat->setLevel(info->getLevel());
    seat->setLevelExp(info->getLevel(), info->getLevelCurrentExp(), info->getLevelTotalExp(),
                      false);
    if (isNarrowScreen(s_resolution_ratio)) {
        seat->setScale(screenFitScale(s_resolution_ratio));
    }
    // Unlike the other seats, the main seat is attached to the scene node and not to root. The
    // parent test lets the method be called again to refresh the data without adding the node
    // twice.
    if (!seat->getParent()) {
        if (eng::Node* parent = sceneNode()) {
            parent->addChild(seat, kZOrderLayer);
        }
    }
}

void GPTLInterfaceLayer::addSlot(SlotInfo* info) {
    // An index of -1 marks an info without a slot, and it is turned away before SlotManager is
    // asked to map it.
    if (!info || info->getSlotIdx() == -1) {
        return;
    }
    const int slotIdx = info->getSlotIdx();
    GPTLUserSlotNode* seat = getSlotNode(slotIdx);
    if (!seat) {
        return;
    }
    // The reset comes before the setters, so it acts on what the seat held before and not on the
    // values written next.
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
    if (isNarrowScreen(s_resolution_ratio)) {
        seat->setScale(
            byFrameWidth(s_resolution_ratio, kSeatScaleNarrow, kSeatScaleMedium, kFitScaleWide));
    }
    // A seat that already hangs in a tree is reused where it is, so another player taking the same
    // slot causes no second addChild.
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
    // Actions still running must stop before the opacity and position are set, or an unfinished
    // move or fade would overwrite both on the next frames.
    seat->stopAllActions();
    seat->setOpacity(0);
    seat->setPosition(from);
    seat->runAction(
        eng::Spawn::create({eng::EaseExponentialOut::create(eng::MoveTo::create(0.4f, home)),
                            eng::FadeIn::create(0.4f)}));
}

void GPTLInterfaceLayer::updateMoney() {
    // No null test is needed in these loops, because buildSeats skips a seat that could not be
    // created and never stores null.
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

// Updates a single seat by position, and quietly does nothing when the position is out of range or
// the seat is inactive.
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
    // Applies to all seats, active or not, in contrast to the money and level updates above.
    for (GPTLUserSlotNode* seat : seats) {
        seat->resetState();
    }
}

void GPTLInterfaceLayer::setUserOnTurn(int position, bool on) {
    // Only the existence of the seat is tested here, so the mark is also passed to a seat that is
    // not active.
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
    // The zero point stands for a missing seat; a caller cannot tell it from a real position at
    // the origin.
    return seat ? seat->getPositionTextMoneyOnScreen() : Vec2::ZERO;
}

// The argument is a slot index, mapped through getSlotNode, and not a seat position as in
// getUserSlot.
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
        // The node arrives with its position in world coordinates and leaves with one relative to
        // root. Each node should pass through here once, since a second pass would treat the
        // converted position as a world one.
        node->setPosition(root->convertToNodeSpace(node->getPosition()));
        root->addChild(node, kZOrderHandNode);
    }
}

void GPTLInterfaceLayer::onAvatarClick(eng::Ref*) {}

// ----- Geometry -----

std::vector<Vec2> GPTLInterfaceLayer::markerList(const char* name) const {
    // The getters below all read through here. The result is returned by value, so a caller may
    // change its list without touching the stored markers.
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
        // An unknown position gives the zero point instead of being skipped, so the result has the
        // same length and order as the request. With four deal points, {2, 9} returns the point of
        // seat 2 followed by zero.
        points.push_back(position >= 0 && position < static_cast<int>(deal.size()) ? deal[position]
                                                                                   : Vec2::ZERO);
    }
    return points;
}

Vec2 GPTLInterfaceLayer::getDealHandPosition(int position) const {
    const std::vector<Vec2> points = getListSlotDealHandPosition({position});
    // One position in means exactly one point out, even for a position out of range, so front
    // always has an element to return.
    return points.front();
}

int GPTLInterfaceLayer::getEmptySlotIdx() const {
    for (int position : {2, 1, 2, 3}) {
        GPTLUserSlotNode* seat = getUserSlot(position);
        if (seat && !seat->isActive()) {
            // The value is a seat position, as getUserSlot expects, and not a slot index that
            // still needs mapping.
            return position;
        }
    }
    return -1;
}

// ----- Templates -----

eng::ui::Layout* GPTLInterfaceLayer::getLayoutTemplate(const std::string& name) const {
    // Finds the entry by the layout's own name, as stored by keepTemplates.
    return GameUtils::getLayoutTemplate(templates, name);
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutPassTemplate() const {
    // This and the next three getters use fixed indices that follow the order of the paths in
    // templateTable.
    return textTemplates[0].layout;
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutInstanceTemplate() const {
    return textTemplates[1].layout;
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutJailTemplate() const {
    return textTemplates[2].layout;
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutStartRound() const {
    return textTemplates[3].layout;
}
eng::ui::Layout* GPTLInterfaceLayer::getLayoutWinConsecutiveTemplate() const {
    return winConsecutiveTemplate.layout;
}
