/*
 * Builds the gameplay screen, seats the player and routes server messages and app notifications to
 * handlers and layers. createScene stores the table's settings first; initScreen later copies them
 * into the layers once the resources have loaded, while onEnter subscribes to both buses, resets
 * the match state and schedules the start. Messages that arrive before the layers exist are
 * dropped. Seats are known by slot index in the model and by position on the screen, so the
 * forwarding methods translate through positionOf before they call a layer.
 */
#include "gameplay/gp_tien_len_scene.h"

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/rating_popup_thank.h"
#include "client/scene_manager.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/user_data.h"
#include "core/host/remote_config.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "lobby/lobby_globals.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "server/svr_user_profile.h"

int s_startMatchCount = 0;
int s_countShowInterstitial = 0;
bool GPTienLenScene::_forceContinue = false;

namespace {

// onNotify has a case for each of these ids; a new case there also needs its id here, or this
// scene is not subscribed to it.
constexpr int kNotificationIds[] = {
    NotificationID::CHANGE_LANGUAGE,
    NotificationID::INTERSTITIAL_HIDE,
    NotificationID::SHOW_RATING_AND_REVIEW,
    NotificationID::COMPLETED_APP_REVIEW,
};

// The member of a value map, or the empty value.
const eng::Value& member(const eng::Value& value, const std::string& key) {
    // Results are returned by reference, so the fallback has to outlive the call. A found member
    // points into the caller's map and is valid only as long as that value lives.
    static const eng::Value empty;
    if (value.getType() != eng::Value::Type::MAP) {
        return empty;
    }
    const eng::ValueMap& map = value.asValueMap();
    auto it = map.find(key);
    return it == map.end() ? empty : it->second;
}

}  // namespace

// Two-phase construction: a layer whose init fails is deleted here and the caller gets null;
// otherwise the autorelease pool holds it until a parent takes it.
GPTienLenScene* GPTienLenScene::create() {
    auto* layer = new GPTienLenScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Returns null when the engine scene could not be made, and a scene without a gameplay layer when
// only the layer failed. initRoom runs before addChild, so rule, bet and table type are in place
// by the time initScreen reads them.
eng::Scene* GPTienLenScene::createScene(int city, int table, int rule, double bet, float bonus,
                                        float second, bool jackpot) {
    eng::Scene* scene = eng::Scene::create();
    GPTienLenScene* layer = create();
    if (!scene || !layer) {
        return scene;
    }
    layer->initRoom(city, table, rule, bet, bonus, second, jackpot);
    scene->addChild(layer);
    return scene;
}

GPTienLenScene::GPTienLenScene() {
    setContentSize(_winSize);
    // The seats model is a shared instance and not owned by this scene, so it is initialised again
    // for each new screen.
    slotManager = SlotManager::getInstance();
    slotManager->init();
}

GPTienLenScene::~GPTienLenScene() = default;

bool GPTienLenScene::init() {
    return InterfaceScene::init();
}

// Only stores the settings; layers that are already built are not refreshed from here, unlike with
// setBetMoney, setBonusRate and setRule.
void GPTienLenScene::initRoom(int city, int table, int ruleValue, double bet, float bonus, float,
                              bool jackpot) {
    cityType = city;
    tableType = table;
    rule = ruleValue;
    betMoney = bet;
    bonusRate = bonus;
    jackpotTable = jackpot;
    const int seats = SvrUserProfile::getNumberPlayer(city);
    // A city without a positive seat count leaves the slot manager's current number of seats
    // unchanged.
    if (seats > 0) {
        slotManager->setNumSlot(seats);
    }
}

SceneID GPTienLenScene::getSceneID() {
    return SceneID::TIENLEN_GAME;
}

// Nothing is built at this stage: the layers wait for the asynchronous load below.
void GPTienLenScene::onLoadResourcesSyncDone() {}

void GPTienLenScene::onLoadResourcesAsyncDone() {
    initScreen();
}

void GPTienLenScene::onEnter() {
    InterfaceScene::onEnter();
    // The subscriptions come first, so the handlers are in place before the start is scheduled and
    // the video amount is requested. The ids come from the catalogue, so a case added to
    // handleMessage has no effect through this loop until the catalogue lists its id for this
    // scene.
    for (MessageID id : messagesHeardBy(kGameplayScene)) {
        registerHandleMessage(id);
    }
    for (int id : kNotificationIds) {
        NotificationManager::getInstance()->registerNotificationWithData(
            this, id, [this](void* sender, int got, const eng::Value& value) {
                onNotify(sender, got, value);
            });
    }
    initGame();
    waitToStart(kStartDelay);
    MessageSender::requestVideoAdsMoney();
}

void GPTienLenScene::onExit() {
    InterfaceScene::onExit();
    // The registered lambdas capture this, so both buses must let go of the scene before it can be
    // destroyed.
    MessageHandler::unregisterHandleMessage(this);
    NotificationManager::unregisterNotification(this);
}

void GPTienLenScene::registerHandleMessage(MessageID id) {
    MessageHandler::getInstance()->registerHandleMessage(
        this, id, [this](MessageID got, const MessageDocument& document) {
            onServerResponse(got, document);
        });
}

// Creates and wires the four layers in order of dependency. The table layer needs the interface
// layer's bonus text position, the interface layer takes the table layer's hand nodes, and the
// deal layer needs positions from both the interface and the hand layer, so it comes last.
void GPTienLenScene::initScreen() {
    if (interfaceLayer) {
        return;  // the layers are built once
    }
    setKeyboardEnabled(true);
    const eng::Size size = getContentSize();

    interfaceLayer = GPTLInterfaceLayer::create();
    interfaceLayer->setGPTLScene(this);
    interfaceLayer->initLayout(size);
    interfaceLayer->initTable(tableType);
    interfaceLayer->setVisible(true);
    interfaceLayer->setQuitCallback([this] { onQuit(); });
    interfaceLayer->setTag(GameLayerTag::INTERFACE);
    interfaceLayer->setRule(rule);

    cardLayer = GPTLCardLayer::create();
    cardLayer->setGPTLScene(this);
    cardLayer->setInterfaceLayer(interfaceLayer);
    cardLayer->initLayout(size);
    cardLayer->setPositionOfTextBonus(interfaceLayer->getPositionTextBonus());
    cardLayer->setVisible(true);
    cardLayer->setTag(GameLayerTag::CARD);
    interfaceLayer->addUserHandNode(cardLayer->getListUserHandNode());

    controlCardLayer = GPTLControlCardLayer::create();
    controlCardLayer->setGameTL(this);
    controlCardLayer->initLayout(size);
    controlCardLayer->setVisible(false);
    controlCardLayer->setTag(GameLayerTag::CONTROL);

    // Cards are dealt from a point 15 units above the centre: on a 960 by 640 screen that is (480,
    // 335). Creation may yield null, which is why later uses of this layer are guarded.
    dealCardLayer = DealCardLayer::createLayerForGame(
        size, eng::Vec2(0.0f, 0.0f), interfaceLayer->getListDealCardPosition(), 0,
        eng::Vec2(size.width / 2.0f, size.height / 2.0f + 15.0f), 0);
    if (dealCardLayer) {
        // The first callback is left empty, the second plays the card sound, and the last passes
        // control to posDealCardCallback.
        dealCardLayer->setDealCardCallback(
            nullptr,
            [] {
                SoundManager::getInstance()->playSoundEffect(SoundEvent::DEAL_CARD, false, 1.0f);
            },
            [this] { posDealCardCallback(); });
        dealCardLayer->setVisible(false);
        dealCardLayer->setTag(GameLayerTag::DEAL);
        dealCardLayer->setListDealCardPropertyOfMainUser(controlCardLayer->getPositionDealCard());
    }

    addChild(interfaceLayer, ZOrder::LAYER);
    if (dealCardLayer) {
        addChild(dealCardLayer, ZOrder::LAYER);
        dealCardLayer->setCascadeOpacityEnabled(true);
        // The fade starts after 1 second and takes 0.75, so it ends 1.75 seconds after this call.
        dealCardLayer->runAction(eng::Sequence::create({
            eng::DelayTime::create(kDealFadeDelay),
            eng::FadeIn::create(kDealFadeTime),
        }));
    }
    addChild(cardLayer, ZOrder::LAYER);
    addChild(controlCardLayer, ZOrder::LAYER);

    interfaceLayer->setBonusRate(bonusRate);
    interfaceLayer->setBetMoney(betMoney);

    // The jackpot display starts from an empty round; the fields and the interface layer are
    // cleared together so that they agree.
    jackpotMoney = 0.0;
    roundJackpotData.clear();
    interfaceLayer->setRoundJackpot(0.0, 0);
    interfaceLayer->setRoundJackpotUser(nullptr);
    interfaceLayer->setRoundJackpotWinConsecutive(0);
    updateUserRank1();
    roundInProgress = false;

    // Runs last, when all the layers it updates exist. It also picks up a language change that was
    // announced before they were built.
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

// Prepares the table for a newly entered screen: clears the match state, then leaves the player as
// the sole occupant, in slot 0. Code such as onMainUserPass relies on that index.
void GPTienLenScene::initGame() {
    reset();
    SlotInfo player;
    player.copyFrom(UserData::getInstance());
    player.setReady(true);
    player.setSlotIdx(0);
    player.setMain(true);
    slotManager->clearAllSlot();
    slotManager->addSlot(player);
    if (interfaceLayer) {
        // The interface layer gets the seat held by the manager, not the local player, which is
        // gone when this method returns. The seat must therefore be added first.
        interfaceLayer->setMainSlot(slotManager->getSlotInfo(0));
    }

    if (UserData::getInstance()->getSoundBackground()) {
        SoundManager::getInstance()->stopBackgroundMusicAuto();
        SoundManager::getInstance()->playBackgroundMusicAuto();
    } else {
        ScreenShortcuts::checkToRestoreSoundBackground();
    }

    forcedAdsShown = false;
    // This counter is a global that outlives the scene, so it is cleared here to keep matches from
    // an earlier visit from counting towards the next interstitial.
    s_countShowInterstitial = 0;
    s_showInterstitial = RemoteConfig::getInteger("function_ads_show_ingame_frequency", 3);
    exitAdsEnabled = RemoteConfig::getBoolean("function_ads_show_exit_game_enable", true);
}

// Clears what belongs to one match and keeps the seats, bet, rule and jackpot round. The layer
// checks are needed because onEnter can get here, through initGame, before initScreen has run.
void GPTienLenScene::reset() {
    lastMoneyChange = 0.0;
    changingBet = false;
    for (SlotInfo* seat : slotManager->getSlotInfo()) {
        seat->setDone(false);
    }
    if (cardLayer) {
        cardLayer->reset();
    }
    if (dealCardLayer) {
        dealCardLayer->reset();
    }
    if (interfaceLayer) {
        interfaceLayer->reset();
    }
    listResultInfo.clear();
    listCardBotThrowDown.clear();
}

// ----- Dispatch -----

void GPTienLenScene::onServerResponse(MessageID id, const MessageDocument& document) {
    handleMessage(id, document);
}

void GPTienLenScene::handleMessage(MessageID id, const MessageDocument& document) {
    // One test covers the table and hand layers too, since initScreen creates them in the same
    // call. The deal layer can still be null after it. Messages dropped here are not queued for
    // later.
    if (!interfaceLayer) {
        return;  // nothing to show on before the screen is built
    }
    switch (id) {
        case BOT_DATA:
            handleBotJoin(document);
            break;
        case RESPONSE_USER_PROFILE:
            handleUserProfile(document);
            break;
        case RESPONSE_OPEN_TICKET:
            handleTicker(document);
            break;
        case RESPONSE_JOIN_GAME:
            handleRejoinGame(document);
            break;
        case RESPONSE_USER_DATA:
            handleUserData(document);
            break;
        case RESPONSE_BONUS_MONEY_WATCH_VIDEO:
            handleGoldBonus(document);
            break;
        case RESPONSE_GOLD_BONUS:
            handleSaviorGoldBonus(document);
            break;
        case RESPONSE_GOLD_BONUS_POPUP:
            handleSaviorGoldBonusPopup(document);
            break;
        case MATCH_INFO:
            handleMatchInfor(document);
            break;
        case RESPONSE_VIDEO_ADS_MONEY:
            interfaceLayer->onVideoAdsMoney(document);
            break;
        case RESPONSE_HOURLY_BONUS:
            interfaceLayer->onHourlyBonusData(document);
            break;
        case RESPONSE_CHECK_RATING_POPUP:
            handleCheckRatingPopup(document);
            break;
        case RESPONSE_VIDEO_REWARD_ENABLE:
            handleVideoRewardEnable(document);
            break;
        case RESPONSE_VIDEO_REWARD_INFO:
            handleVideoRewardInfo(document);
            break;
        case RESPONSE_LOCAL_NOTIFICATION_DATA:
            onGetLocalNotificationData(document);
            break;
        case RESPONSE_TL_QUIT_GAME:
            handleQuitInGame(document);
            break;
        case RESPONSE_TL_PLAY_CARD:
            handleUserAction(document);
            break;
        case TL_DEAL_CARDS:
            handleDealCards(document);
            break;
        case TL_START_TURN:
            handleMainUserTurn(document);
            break;
        case TL_END_TURN:
            handleUserEndTurn(document);
            break;
        case TL_BOT_BEGIN_TURN:
            handleUserTurn(document);
            break;
        case TL_BOT_DONE:
            handleUserWin(document);
            break;
        case TL_RESULT:
            handleMatchFinished(document);
            break;
        case TL_BOT_PLAY_CARD:
            handleBotAction(document);
            break;
        case TL_USER_WIN_RESULT:
            handleMainUserWin(document);
            break;
        case TL_CLEAR_TABLE:
            handleClearTable(document);
            break;
        case TL_BOMB_RESULT:
            handleBombResult(document);
            break;
        case TL_IN_BOMB_MODE:
            handleInBombMode(document);
            break;
        case TL_BOT_HAND_CARD:
            handleBotHandCard(document);
            break;
        case TL_HISTORY:
            handleHistoryData(document);
            break;
        case TL_BOT_BANNED:
            handlePlayerBanned(document);
            break;
        case TL_MAIN_USER_BANNED:
            handleMainPlayerBanned(document);
            break;
        case TL_JACKPOT:
            handleResultPoint(document);
            break;
        case TL_GIVE_JACKPOT:
            handleGiveJackpot(document);
            break;
        case TL_ROUND_JACKPOT:
            handleRoundJackpot(document);
            break;
        case TL_CLAIM_JACKPOT:
            handleClaimJackpot(document);
            break;
        case TL_CHECK_MONEY_JACKPOT:
            handleCheckJackpotMoney(document);
            break;
        default:
            break;  // 35 and anything else: nothing
    }
}

void GPTienLenScene::onNotify(void*, int id, const eng::Value& value) {
    switch (id) {
        case NotificationID::CHANGE_LANGUAGE: {
            const eng::Value& type = member(value, "language_type");
            // A missing language_type means Vietnamese; otherwise 1 selects language 1 and any
            // other number selects 0.
            changeLanguage(type.isNull() ? Language::VIETNAMESE
                                         : static_cast<Language>(type.asInt() == 1 ? 1 : 0));
            break;
        }
        case NotificationID::INTERSTITIAL_HIDE: {
            const eng::Value& name = member(value, "name_function");
            const std::string function = name.isNull() ? std::string() : name.asString();
            if (function == "exitingame") {
                // The flag lets the lobby be opened once, even if the notification is repeated.
                if (!exitingGame) {
                    exitingGame = true;
                    openLobby();
                }
            } else if (function == "endgame") {
                const eng::Value& closed = member(value, "closed");
                // A missing "closed" member counts as false.
                onEndGameInterstitialClosed(!closed.isNull() && closed.asBool());
            }
            break;
        }
        case NotificationID::SHOW_RATING_AND_REVIEW: {
            const eng::Value& state = member(value, "state");
            const eng::Value& condition = member(value, "condition");
            const int stateValue = state.isNull() ? 0 : state.asInt();
            const std::string conditionText = condition.isNull() ? "" : condition.asString();
            // The popup is opened from an action instead of inside the notification callback. The
            // state and text are captured by value because the references into the notification's
            // map may no longer be valid by then.
            runAction(eng::CallFunc::create([this, stateValue, conditionText] {
                ScreenShortcuts::showRatingPopup(this, stateValue, conditionText);
            }));
            break;
        }
        case NotificationID::COMPLETED_APP_REVIEW: {
            auto* popup = BoardManager::createRatingThankPopup();
            if (popup) {
                popup->setType(RatingPopupThank::Type::STORE_REVIEW);
                popup->setCallbackOK([] {});
                popup->attach(this, ZOrder::POPUP);
            }
            break;
        }
        default:
            break;
    }
}

// Each layer is checked because a language notification can arrive before the screen is built.
void GPTienLenScene::changeLanguage(Language language) {
    if (interfaceLayer) {
        interfaceLayer->changeLanguage(language);
    }
    if (controlCardLayer) {
        controlCardLayer->changeLanguage(language);
    }
    if (cardLayer) {
        cardLayer->changeLanguage(language);
    }
}

void GPTienLenScene::openLobby() {
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
}

// ----- Small operations -----

int GPTienLenScene::positionOf(int slot) const {
    // Layers address seats by place on the screen, while messages and the seats model use slot
    // indexes. Pass a slot index here exactly once; translating a position again would pick the
    // wrong seat.
    return slotManager->getSlotOrderIdx(slot);
}

void GPTienLenScene::showCardsOnTable(const std::vector<TLCardProperty>& poses,
                                      const std::vector<int>& cards, int type, int count,
                                      int bombFlag) {
    if (cardLayer) {
        // The layer takes the cards before the poses, the reverse of this method's own order.
        cardLayer->showMainUserCardsOnTable(cards, poses, type, count, bombFlag);
    }
}

void GPTienLenScene::onMainUserPass() {
    if (cardLayer) {
        cardLayer->setUserPass(positionOf(0), true);
    }
}

void GPTienLenScene::setBonusRate(float rate) {
    // Stored before the layer check, so a value set before the screen is built still reaches the
    // interface layer through initScreen. The bet and the rule below work the same way.
    bonusRate = rate;
    if (interfaceLayer) {
        interfaceLayer->setBonusRate(rate);
    }
}

void GPTienLenScene::setBetMoney(double bet) {
    betMoney = bet;
    if (interfaceLayer) {
        interfaceLayer->setBetMoney(bet);
    }
}

void GPTienLenScene::setRule(int value) {
    rule = value;
    if (interfaceLayer) {
        interfaceLayer->setRule(value);
    }
}

void GPTienLenScene::setUserPass(int slot, bool on) {
    // There is no null check here or in the seat methods below, so they may be called only after
    // initScreen. Handlers reached through handleMessage meet that condition.
    cardLayer->setUserPass(positionOf(slot), on);
}

// The table and interface layers each show the turn, so both must be updated together or they
// would disagree about whose turn it is.
void GPTienLenScene::setUserOnTurn(int slot, bool on) {
    const int position = positionOf(slot);
    cardLayer->setUserOnTurn(position, on);
    interfaceLayer->setUserOnTurn(position, on);
}

void GPTienLenScene::setUserBanned(int slot) {
    cardLayer->setUserBanned(positionOf(slot));
    // A banned seat also loses its turn mark, in both layers.
    setUserOnTurn(slot, false);
}

void GPTienLenScene::setMainUserBanned(int slot) {
    // The player's own ban also collects the cards in the hand layer, which other seats do not
    // have.
    controlCardLayer->collectAllCards();
    setUserBanned(slot);
}

void GPTienLenScene::showUserCards(int slot, const std::vector<int>& cards, int type, int count,
                                   int bombFlag) {
    cardLayer->showCardOnTable(positionOf(slot), cards, type, count, bombFlag);
}

void GPTienLenScene::setUserRemainCardNum(int slot, int count) {
    cardLayer->setUserRemainCard(positionOf(slot), count);
}

void GPTienLenScene::showUserRemainCards(int slot, const std::vector<int>& cards) {
    cardLayer->showUserRemainCards(positionOf(slot), cards);
}

void GPTienLenScene::setUserRank1(int slot, bool on) {
    interfaceLayer->setUserRank1(positionOf(slot), on);
}

void GPTienLenScene::playBombSound() {
    SoundManager::playSoundEffectRandom({SoundEvent::BOMB_1, SoundEvent::BOMB_2, SoundEvent::BOMB_3,
                                         SoundEvent::BOMB_4, SoundEvent::BOMB_5});
}

void GPTienLenScene::showBombResult() {
    cardLayer->showBombResult();
}

void GPTienLenScene::showFinalResult() {
    cardLayer->showResult();
}

void GPTienLenScene::joinRoom() {
    // Joining again uses the same 1 second delay as entering the screen.
    waitToStart(kStartDelay);
}

void GPTienLenScene::prepareQuit() {
    hideLayerForQuit();
}

// Returns true when the player is short of money, having already asked for the gold-bonus offer,
// so a caller should stop on true. The limit is strict: 999 gives true and 1000 gives false.
bool GPTienLenScene::checkGetMoney() {
    if (UserData::getInstance()->getMoney() < kMinimumMoney) {
        MessageSender::requestShowGoldBonusPopup();
        return true;
    }
    return false;
}

void GPTienLenScene::showNotice(const std::string& text, float width, float height) {
    auto* popup = BoardManager::createNotifyPopup();
    if (!popup) {
        return;
    }
    popup->initValue(text, nullptr);
    // Both sides must be positive: a call with 400 and 0 keeps the popup's own size.
    if (width > 0.0f && height > 0.0f) {
        popup->setSize(width, height);
    }
    popup->attach(this, ZOrder::POPUP);
}

void GPTienLenScene::runSteps(float delay, const std::function<void()>& step) {
    // The step runs after this method has returned, so it must not capture the caller's locals by
    // reference.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create(step)}));
}
