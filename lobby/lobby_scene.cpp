/*
 * Builds the lobby screen and connects its buttons, city panels and popups to the server, the ads
 * and the host. init() first subscribes to the server's replies, then initScreen() loads the
 * layout, binds the widgets and sets their listeners; onEnter() adds the notices and sends the
 * opening requests. After that the scene reacts: a button goes through onButtonClick(), the
 * profile panel through onLayoutClick(), and a city panel through the LobbyPlace controller that
 * owns it. Bound widgets may be null, so they are tested before use, while _rootNode is given a
 * substitute when the layout fails to load.
 */
#include "lobby/lobby_scene.h"

#include <algorithm>
#include <vector>

#include "client/ads_manager.h"
#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/pending_notices.h"
#include "client/screen_fit.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene_tags.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/lobby_shop_table_board.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

// Static, so the value outlives a single lobby scene. When it is true, onEnter() may ask whether
// to show the rating popup.
bool LobbyScene::_backFromGameScene = false;

namespace {

using lobby_scene::kEventDecorTag;
using lobby_scene::kPopupZ;

constexpr int kRootZ = 100;
constexpr int kChoosePlaceZ = 200;
// Shares of the root's width given to the row of cities. With a root 1000 wide, a narrow screen
// gets 750 and a wider one 620.
constexpr float kNarrowPlaceWidth = 0.75f;
constexpr double kWidePlaceWidth = 0.62;
constexpr float kWideWindowWidth = 1200.0f;
constexpr float kPressed = 0.95f;

// Accepts null, so callers can pass a widget that the layout does not have.
void show(eng::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

}  // namespace

eng::Scene* LobbyScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new LobbyScene();
    if (layer->init()) {
        // Handed to the autorelease pool only once init() has succeeded. A failed layer is still
        // owned here and is deleted directly, and the caller then gets a scene without a layer.
        layer->autorelease();
        scene->addChild(layer);
    } else {
        delete layer;
    }
    return scene;
}

LobbyScene::LobbyScene() = default;

LobbyScene::~LobbyScene() {
    // Both registrations hold callbacks that capture this. onExit() drops them as well, but a
    // scene destroyed without having been entered gets no onExit(), and its reply handlers date
    // from init().
    MessageHandler::unregisterHandleMessage(this);
    NotificationManager::unregisterNotification(this);
    releasePlaces();
}

void LobbyScene::releasePlaces() {
    std::vector<LobbyPlace*> places;
    // The member is emptied before the first release, so whatever a controller's destructor sets
    // off finds no half-released list in _places. Each release gives back the one reference the
    // scene holds.
    places.swap(_places);
    for (LobbyPlace* place : places) {
        place->release();
    }
}

bool LobbyScene::init() {
    if (!InterfaceScene::init()) {
        return false;
    }
    MessageHandler* bus = MessageHandler::getInstance();
    // The catalogue decides which replies reach the scene, and they all enter through
    // onServerResponse(). The handlers are in place before initScreen() runs, and so before
    // onEnter() sends its first request.
    for (MessageID id : messagesHeardBy(kLobbyScene)) {
        bus->registerHandleMessage(this, id,
                                   [this](MessageID received, const MessageDocument& document) {
                                       onServerResponse(received, document);
                                   });
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<LobbyScene>& LobbyScene::widgetTable() {
    using Self = LobbyScene;
    // Built on the first call and shared by the scenes that follow. A path names a widget by its
    // place in the layout, so renaming one there has to be matched here. The room panels and the
    // scaled groups each bind a list of paths to one member, in the order given; LobbyPlace uses
    // the same kRoomPanels constants as the roots of its own table.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root", true}},
        {{"//TopPanel", &Self::_topPanel},
         {"//PanelBottom", &Self::_panelBottom},
         {"//ButtonSetting", &Self::_buttonSetting},
         {"//ButtonRating", &Self::_buttonRating},
         {"//ButtonFreeGold", &Self::_buttonFreeGold},
         {"//ButtonFreeGold//TextBMFreeGold", &Self::_textFreeGold},
         {"//ButtonVideoBonusReward", &Self::_buttonVideoBonusReward},
         {"//ButtonVideoBonusReward//TextBMMesage", &Self::_textVideoMessage},
         {"//ButtonVideoBonusReward//ImageBox", &Self::_imageBox},
         {"//ButtonVideoBonusReward//ImageGlow0", &Self::_imageGlow0},
         {"//ButtonVideoBonusReward//ImageGlow1", &Self::_imageGlow1},
         {"//ButtonGameCenter", &Self::_buttonGameCenter},
         {"//ButtonGameCenter//LabelGameCenter", &Self::_labelGameCenter},
         {"//ButtonGameCenter//ImageNotify", &Self::_gameCenterNotify},
         {"//ButtonPromoteGame1", &Self::_buttonPromoteGame1},
         {"//ButtonPromoteGame1/Label", &Self::_labelPromoteGame1},
         {"//ButtonPromoteGame1/SpriteGame", &Self::_spritePromoteGame1},
         {"//ButtonPromoteGame2", &Self::_buttonPromoteGame2},
         {"//ButtonPromoteGame2/Label", &Self::_labelPromoteGame2},
         {"//ButtonPromoteGame2/SpriteGame", &Self::_spritePromoteGame2},
         {"//ButtonHelp", &Self::_buttonHelp},
         {"//ButtonLeaderboard", &Self::_buttonLeaderboard},
         {"//ButtonLeaderboardShadow", &Self::_buttonLeaderboardShadow},
         {"//ButtonMail", &Self::_buttonMail},
         {"//ButtonMail/ImageNotify", &Self::_mailNotify},
         {"//ButtonShop", &Self::_buttonShop},
         {"//ButtonShop/ImageNotify", &Self::_shopNotify},
         {"//PanelBottom//TextVideoHint", &Self::_textVideoHint},
         {"//TextBMMoneyUser", &Self::_textMoneyUser},
         {"//PanelInfoUser", &Self::_panelInfoUser},
         {"//PanelInfoUser//PanelAvatar", &Self::_panelAvatar},
         {"//PanelInfoUser//TextBMNameUser", &Self::_textNameUser},
         {"//PanelInfoUser//TextLevel", &Self::_textLevel},
         {"//PanelInfoUser//LevelSlider", &Self::_levelSlider},
         {"//PanelChoosePlace", &Self::_panelChoosePlace},
         {{kRoomPanels[0], kRoomPanels[1], kRoomPanels[2]}, &Self::_roomPanels},
         {"//PanelEventBackground", &Self::_panelEventBackground},
         {"//ButtonHourlyBonus", &Self::_buttonHourlyBonus},
         {"//ButtonHourlyBonus/PanelParticle", &Self::_panelParticle},
         {"//BMLabelMoney", &Self::_hourlyMoney},
         {"//BMLabelCountDown", &Self::_hourlyCountDown},
         {"//BMLabelTitle", &Self::_hourlyTitle},
         {"//ImgGet", &Self::_hourlyGet},
         {"//BMLabelGetNow", &Self::_hourlyGetNow},
         {{"//TopRight", "//TopCenter", "//TopLeft", "//BottomRight", "//BottomLeft",
           "//CenterRight"},
          &Self::_scaledGroups}});
    return table;
}

void LobbyScene::initScreen() {
    setKeyboardEnabled(true);
    setContentSize(_winSize);
    // The cast also gives null when the loaded root is not a widget, so that case takes the same
    // fallback as a missing layout.
    _rootNode = dynamic_cast<eng::ui::Widget*>(eng::ui::LayoutLoader::loadRoot(kLayout).root);
    if (_rootNode == nullptr) {
        // Without its layout the lobby is an empty screen that still answers its replies.
        _rootNode = eng::ui::Layout::create();
        // Named like the root in the widget table's path. The node has to exist because
        // scaleForScreen() and checkAndEnableEventDecorLayer() use _rootNode without a null test.
        _rootNode->setName("Root");
        _rootNode->setContentSize(_winSize);
    }
    _rootNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    _rootNode->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f);
    addChild(_rootNode, kRootZ);
    widgetTable().bind(*this, _rootNode);

    // The bars are adjusted before doLayout(), so that the layout pass works with their final
    // size.
    if (s_enableSafeArea) {
        widenForSafeArea(_topPanel);
        widenForSafeArea(_panelBottom);
    }
    eng::ui::Helper::doLayout(this);

    // These buttons share one listener, and onButtonClick() tells them apart by pointer. The
    // hourly bonus button is set up separately below because its pressed action is also switched
    // off.
    for (eng::ui::Widget* button :
         {_buttonSetting, _buttonRating, _buttonFreeGold, _buttonVideoBonusReward,
          _buttonGameCenter, _buttonPromoteGame1, _buttonPromoteGame2, _buttonHelp,
          _buttonLeaderboard, _buttonMail, _buttonShop}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
        }
    }
    // Sets what is visible before the first reply: the rating and game center buttons follow the
    // stored user flags, while the video reward and promotion buttons start hidden.
    show(_buttonRating, UserData::getInstance()->isEnableButtonRating());
    show(_buttonVideoBonusReward, false);
    if (_imageBox) {
        // Keeps the scale the box has in the layout, so that code changing it later has the
        // original values to return to.
        _videoBoxScaleX = _imageBox->getScaleX();
        _videoBoxScaleY = _imageBox->getScaleY();
    }
    show(_buttonGameCenter, UserData::getInstance()->isEnableGameCenterPopup());
    show(_buttonPromoteGame1, false);
    show(_buttonPromoteGame2, false);
    show(_buttonLeaderboard, false);
    show(_buttonLeaderboardShadow, false);
    // The leaderboard and its shadow are hidden first and shown again only on a host with the play
    // game service.
    if (CallToOtherLanguage::havePlayGameService()) {
        show(_buttonLeaderboard, true);
        show(_buttonLeaderboardShadow, true);
    }
    if (_panelInfoUser) {
        _panelInfoUser->setTouchEnabled(true);
        _panelInfoUser->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onLayoutClick(sender, type);
            });
    }
    if (_levelSlider) {
        _levelSlider->setMaxPercent(100);
    }
    if (_panelChoosePlace) {
        _panelChoosePlace->setLocalZOrder(kChoosePlaceZ);
        for (eng::ui::Widget* room : _roomPanels) {
            if (room) {
                room->setTouchEnabled(true);
                room->addTouchEventListener(
                    [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                        onTouchLayoutPlaceListener(sender, type);
                    });
                // A room stays hidden at first, since no controller has filled it yet. Its
                // listener can be set now because it looks up the controller in _places at the
                // moment of the touch.
                room->setVisible(false);
            }
        }
    }
    checkAndEnableEventDecorLayer();
    if (_buttonHourlyBonus) {
        _buttonHourlyBonus->setPressedActionEnabled(false);
        _buttonHourlyBonus->addClickEventListener(
            [this](eng::Ref* sender) { onButtonClick(sender); });
    }
    LobbyActions::setText(_hourlyCountDown, "");
    if (_buttonHourlyBonus) {
        // Read after doLayout(), so this is the button's laid-out position and not the raw one
        // from the layout.
        _hourlyButtonPosition = _buttonHourlyBonus->getPosition();
    }

    changeLanguage(TextManager::getInstance()->getLanguageType());
    // Runs last, when the widgets are bound and the first layout pass is done, because it changes
    // the sizes that pass produced.
    scaleForScreen();
}

void LobbyScene::scaleForScreen() {
    const float ratio = s_resolution_ratio;
    auto* places = dynamic_cast<eng::ui::Layout*>(_panelChoosePlace);
    // A narrow screen scales the corner and side groups and gives the cities three quarters of the
    // root. Otherwise only the cities change, and only in a window up to 1200 wide; a window of
    // 1201 keeps the width from the layout. Only the width is replaced, and doLayout() then places
    // the rooms within it.
    if (isNarrowScreen(ratio)) {
        const float scale = screenFitScale(ratio);
        for (eng::Node* group : _scaledGroups) {
            if (group) {
                group->setScale(scale);
            }
        }
        if (places) {
            places->setContentSize(eng::Size(_rootNode->getContentSize().width * kNarrowPlaceWidth,
                                             places->getContentSize().height));
            places->setScale(1.0f);
            eng::ui::Helper::doLayout(places);
        }
    } else if (_winSize.width <= kWideWindowWidth && places) {
        const double width =
            static_cast<double>(_rootNode->getContentSize().width) * kWidePlaceWidth;
        places->setContentSize(
            eng::Size(static_cast<float>(width), places->getContentSize().height));
        eng::ui::Helper::doLayout(places);
    }
}

void LobbyScene::onEnter() {
    InterfaceScene::onEnter();
    NotificationManager* notifications = NotificationManager::getInstance();
    // Notices are registered on entering and dropped in onExit(), so a lobby that is not on screen
    // does not react to them. A new id needs its case in onNotify() as well.
    for (NotificationID id : {CHANGE_LANGUAGE, MONEY_CHANGED, PLAY_GAME_SERVICE_SIGNED_OUT,
                              INTERSTITIAL_HIDE, SHOW_RATING_AND_REVIEW, COMPLETED_APP_REVIEW}) {
        notifications->registerNotificationWithData(
            this, id, [this](void* sender, int received, const eng::Value& value) {
                onNotify(sender, received, value);
            });
    }
    UserData* user = UserData::getInstance();
    // With background sound on, the music is stopped before it is started, so a track still
    // playing from another screen is replaced.
    if (user->getSoundBackground()) {
        SoundManager::getInstance()->stopBackgroundMusicAuto();
        SoundManager::getInstance()->playBackgroundMusicAuto();
    } else {
        ScreenShortcuts::checkToRestoreSoundBackground();
    }
    s_showInterstitial = RemoteConfig::getInteger("function_ads_show_ingame_frequency", 3);
    showStoreNotice();
    MessageSender::requestUserProfile("lobby", s_versionCode);
    // Asked only when the player returns from a table and the stored flag allows the popup; a
    // plain start of the lobby skips it.
    if (_backFromGameScene && user->isEnableShowRatingPopup()) {
        MessageSender::requestCheckShowRatingPopup(1);
    }
    MessageSender::requestVideoAdsMoney();
    MessageSender::requestLogInBonus();
    MessageSender::requestVideoRewardEnable();
    if (user->isEnableLocalNotification()) {
        MessageSender::requestLocalNotificationData();
    }
    AdsManager::getInstance()->initAds();
    // initAds() comes before the fetch. Fetching now gives the free gold button a chance to find a
    // video ready later; without a connection the player is told instead.
    if (CallToOtherLanguage::checkInternet()) {
        AdsManager::getInstance()->fetchRewardedAds();
    } else {
        CallToOtherLanguage::showAlert(text(text_id::kNoInternet).c_str());
    }
    // What the start-up or the table left for the player to read (a charge, a refusal).
    PendingNotices::showAll(this);
}

void LobbyScene::onExit() {
    InterfaceScene::onExit();
    MessageHandler::unregisterHandleMessage(this);
    NotificationManager::unregisterNotification(this);
}

void LobbyScene::onKeyReleased(eng::KeyCode, eng::Event*) {}

void LobbyScene::onLoadResourcesSyncDone() {}

void LobbyScene::onLoadResourcesAsyncDone() {}

SceneID LobbyScene::getSceneID() {
    return SceneID::LOBBY;
}

LobbyTableNew* LobbyScene::getLobbyTableSelected() const {
    return _lobbyTableSelected;
}

// Stores the pointer without retaining it, so the row must be cleared or replaced here before it
// is destroyed.
void LobbyScene::setLobbyTableSelected(LobbyTableNew* row) {
    _lobbyTableSelected = row;
}

void LobbyScene::changeLanguage(Language) {
    // The name is no translated text, but rewriting it here lets initScreen() use this method for
    // the first fill of the labels too.
    LobbyActions::setText(_textNameUser, UserData::getInstance()->getShownUserName());
    LobbyActions::setText(_textVideoHint, text(text_id::kWatchVideoForMoney));
    LobbyActions::setText(_hourlyTitle, text(text_id::kHourlyGift));
    LobbyActions::setText(_hourlyGetNow, text(text_id::kGetNow));
    LobbyActions::setText(_labelGameCenter, text(text_id::kMoreGames));
    LobbyActions::setText(_textVideoMessage, text(text_id::kVideoRewards));
    for (eng::Node* label : {_labelPromoteGame1, _labelPromoteGame2}) {
        if (label) {
            LobbyActions::setText(label, text(text_id::kGet));
        }
    }
}

void LobbyScene::checkAndEnableEventDecorLayer() {
    const bool enabled = UserData::getInstance()->isEventDecorEnabled();
    show(_panelEventBackground, enabled);
    // The running timeline is stopped in both cases. Disabling has to end it, and enabling twice
    // would otherwise run two timelines on the same root.
    _rootNode->stopActionByTag(kEventDecorTag);
    if (!enabled) {
        return;
    }
    if (eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(kLayout)) {
        // The tag is what lets the next call find this timeline and stop it. The layout may have
        // no timeline, in which case the background is shown without movement.
        timeline->setTag(kEventDecorTag);
        _rootNode->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

void LobbyScene::onButtonClick(eng::Ref* sender) {
    // Buttons missing from the layout are null members. Without this test a null sender would
    // equal the first of them, for example _buttonSetting, and open its board.
    if (sender == nullptr) {
        // Nothing to compare: only the click below.
    } else if (sender == _buttonSetting) {
        if (auto* board = BoardManager::createLobbySettingBoard()) {
            board->initValue(0);
            board->attach(this, kPopupZ);
        }
    } else if (sender == _buttonRating) {
        Firebase::logOpenAppRating();
        CallToOtherLanguage::openAppInStore();
    } else if (sender == _buttonFreeGold) {
        AdsManager* ads = AdsManager::getInstance();
        // Three outcomes: a loaded video is shown at once; with a connection but no video, a new
        // fetch is started and the player is told that none is ready; with no connection only the
        // alert appears. Each one logs its own word.
        if (ads->isRewardedAdsAvailable()) {
            Firebase::logOpenWatchVideo("available");
            ads->showRewardedAds(VideoAdsRequestSourceEnum::BONUS_MONEY_WATCH_VIDEO);
        } else if (CallToOtherLanguage::checkInternet()) {
            ads->fetchRewardedAds();
            Firebase::logOpenWatchVideo("not available");
            CallToOtherLanguage::showAlert(text(text_id::kNoVideoReady).c_str());
        } else {
            Firebase::logOpenWatchVideo("no internet");
            CallToOtherLanguage::showAlert(text(text_id::kNoInternet).c_str());
        }
    } else if (sender == _buttonHelp) {
        // Only the click.
    } else if (sender == _buttonShop) {
        openShopTable();
    } else if (sender == _buttonHourlyBonus) {
        MessageSender::requestHourlyBonus();
    } else if (sender == _buttonPromoteGame1 || sender == _buttonPromoteGame2) {
        openPromotedGame(static_cast<eng::ui::Widget*>(sender));
    } else if (sender == _buttonLeaderboard) {
        openLeaderboard();
    } else if (sender == _buttonMail) {
        MessageSender::requestMailbox();
    } else if (sender == _buttonGameCenter) {
        openGameCenter();
    } else if (sender == _buttonVideoBonusReward) {
        MessageSender::requestVideoRewardInfo();
    }
    // Reached by each branch, so the called methods need no click of their own.
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

void LobbyScene::openPromotedGame(eng::ui::Widget* button) {
    // The widget's name serves as the package name here. A promotion button therefore has to be
    // renamed before it is shown, or its layout name would be looked up as a package.
    const std::string package = button->getName();
    const GameCenterData game = GameCenterPopup::getGameCenterData(package);
    // The link is used only for a game that is not installed and has one. An installed game, or
    // one without a link, is opened by its package name.
    if (!CallToOtherLanguage::isPackageInstalled(game.packageId) && !game.link.empty()) {
        CallToOtherLanguage::openAnotherAppInStoreByLink(game.link);
    } else {
        CallToOtherLanguage::openAnotherAppInStore(package);
    }
    Firebase::logOpenApp(package);
}

void LobbyScene::onLayoutClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (sender == nullptr || _panelInfoUser == nullptr ||
        (sender != _panelInfoUser && sender != _panelAvatar)) {
        return;
    }
    // Besides ending the press animation, this cancels an opening still waiting in the sequence
    // below, so a quick second tap does not open two boards.
    _panelInfoUser->stopAllActions();
    switch (type) {
        case eng::ui::Widget::TouchEventType::BEGAN:
            _panelInfoUser->runAction(LobbyActions::pressScale(kPressed));
            break;
        case eng::ui::Widget::TouchEventType::CANCELED:
            _panelInfoUser->runAction(LobbyActions::pressScale(1.0f));
            break;
        case eng::ui::Widget::TouchEventType::ENDED:
            // The board opens after the scale back, from within the sequence. It has to be filled
            // before it is attached, and it takes over the avatar node created for it.
            _panelInfoUser->runAction(eng::Sequence::create(
                {LobbyActions::pressScale(1.0f), eng::CallFunc::create([this] {
                     if (auto* board = BoardManager::createLobbyInfoUserBoard()) {
                         auto* avatar = eng::createNode<Avatar>();
                         board->initValue(UserData::getInstance()->getShownUserName(), avatar);
                         board->attach(this, kPopupZ);
                     }
                     SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
                 })}));
            break;
        default:
            break;
    }
}

void LobbyScene::onTouchLayoutPlaceListener(eng::Ref* sender,
                                            eng::ui::Widget::TouchEventType type) {
    // A sender that is not a layout becomes null, and checkTouchCity() matches null with no
    // controller.
    auto* layout = dynamic_cast<eng::ui::Layout*>(sender);
    // Walks a copy, so that a handler changing _places cannot upset the loop.
    const std::vector<LobbyPlace*> places = _places;
    for (LobbyPlace* place : places) {
        if (!place->checkTouchCity(layout)) {
            continue;
        }
        switch (type) {
            case eng::ui::Widget::TouchEventType::BEGAN:
                place->touchBegin();
                break;
            case eng::ui::Widget::TouchEventType::ENDED:
                place->touchEnd();
                break;
            case eng::ui::Widget::TouchEventType::CANCELED:
                // A cancelled touch only restores the size. Calling touchEnd() here would also
                // select the city.
                place->playActionTouchEnd();
                break;
            default:
                break;
        }
    }
}

void LobbyScene::openShopTable() {
    // Empty until a reply has been stored, so the shop button does nothing but click before then.
    if (_tablesData.empty()) {
        return;
    }
    // The tables of the stored profile or purchase reply.
    const std::vector<TableEntry> tables =
        decodeMessage<UserProfileReply>(JsonHelper::parseStringToJson(_tablesData)).tables;
    auto* board = BoardManager::createLobbyShopTableBoard();
    if (board == nullptr) {
        return;
    }
    // Set before initValue(), whose row building may already need the scene.
    board->setLobbyScene(this);
    // Building the rows selects the stored table, which may open its buy confirmation or its
    // notice on the scene before the board is attached: those go back on top of the board, or
    // the board would cover them.
    const std::vector<eng::Node*> before = getChildren();
    board->initValue(tables);
    std::vector<InterfacePopupBoard*> opened;
    // Popups are collected first and attached afterwards, because attaching can change the child
    // list this loop is walking. A child counts as new when it is missing from the copy taken
    // before initValue(): with children A and B before and A, B and C after, only C is a
    // candidate.
    for (eng::Node* child : getChildren()) {
        auto* popup = dynamic_cast<InterfacePopupBoard*>(child);
        if (popup && std::find(before.begin(), before.end(), child) == before.end()) {
            opened.push_back(popup);
        }
    }
    board->attach(this, kPopupZ);
    for (InterfacePopupBoard* popup : opened) {
        popup->attach(this, kPopupZ);
    }
}

void LobbyScene::openLeaderboard() {
    if (auto* popup = BoardManager::createLeaderboardPopup()) {
        popup->attach(this, kPopupZ);
    }
}

void LobbyScene::openGameCenter() {
    // Tested again although the button is hidden when the flag is off, since the flag may have
    // changed after initScreen() read it.
    if (!UserData::getInstance()->isEnableGameCenterPopup()) {
        CallToOtherLanguage::showAlert(text(text_id::kNotAvailable).c_str());
        return;
    }
    if (auto* popup = BoardManager::createGameCenterPopup()) {
        popup->attach(this, kPopupZ);
    }
    // Read after the popup has been opened, so the badge shows the state at that point and not the
    // one from before the tap.
    show(_gameCenterNotify, GameCenterPopup::isNew());
}
