/*
 * Shows the start-up picture, logo and loading dots while a repeated check waits for permission to
 * go on, then brings the client up and opens the lobby. Control runs from updateCheckStartup to
 * openGate, which creates the singletons and loads their data, and after a delay to deferredStart,
 * which settles the music and requests the saved match. The reply comes back through
 * onServerResponse and leads to the lobby. Between request and reply, savedMatchAsked_ and
 * forceQuitBookedBefore_ hold what is needed to work out a force-quit charge.
 */
#include "client/splash_scene.h"

#include "client/ads_manager.h"
#include "client/card_store.h"
#include "client/client_globals.h"
#include "client/pending_notices.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/adapter_client_server.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "core/svr_log.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"
#include "server/server_offline.h"

eng::Scene* SplashScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be built the scene is still returned, without a child.
    if (SplashScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

SplashScene* SplashScene::create() {
    auto* scene = new SplashScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    // From here the autorelease pool holds the creator's reference, so the caller must add the
    // layer to a parent, which retains it, or it is freed.
    scene->autorelease();
    return scene;
}

SplashScene::~SplashScene() {
    // Repeats what onExit does, for a layer that is destroyed without ever having been entered,
    // such as one whose init failed.
    MessageHandler::unregisterHandleMessage(this);
}

bool SplashScene::init() {
    if (!InterfaceScene::init()) {
        return false;
    }
    MessageHandler* bus = MessageHandler::getInstance();
    // The handler captures this layer, so it must be unregistered before the layer is destroyed.
    const auto handler = [this](MessageID id, const MessageDocument& document) {
        onServerResponse(id, document);
    };
    for (MessageID id : messagesHeardBy(kStartUpScene)) {
        bus->registerHandleMessage(this, id, handler);
    }

    const eng::Size window = _winSize;
    // A picture that cannot be loaded has been logged by the image loader; the screen goes on
    // without it.
    if (eng::Sprite* background = eng::Sprite::create(kBackground)) {
        background->setPosition(window.width * 0.5f, window.height * 0.5f);
        const float backgroundWidth = background->getContentSize().width;
        // Only a window wider than the picture stretches it, and only sideways: 1600 over 1280
        // gives a scale of 1.25. The second test avoids a division by zero.
        if (window.width > backgroundWidth && backgroundWidth > 0.0f) {
            background->setScaleX(window.width / backgroundWidth);
        }
        addChild(background);
    }

    if (eng::Sprite* logo = eng::Sprite::create(kLogo)) {
        logo->setPosition(window.width * 0.5f, window.height * 0.5f + 10.0f);
        // Starts invisible, so that the fade after the delay brings it in from nothing.
        logo->setOpacity(0);
        logo->setScale(1.0f);
        addChild(logo);
        logo->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kLogoDelay), eng::FadeIn::create(kLogoFadeSeconds)}));
    }

    auto* caption = eng::ui::TextBMFont::create(" ", kFont);
    caption->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    caption->setPosition(eng::Vec2(window.width * 0.9f, window.height * 0.01f));
    addChild(caption);

    // The caption is anchored at its middle, so half its width further is its right edge; the dots
    // are set out from there.
    const float dotsX = caption->getPositionX() + caption->getContentSize().width * 0.5f;
    for (float offset : {30.0f, 50.0f, 70.0f}) {
        auto* dot = eng::ui::TextBMFont::create(".", kFont);
        dot->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        dot->setPosition(eng::Vec2(dotsX + offset, window.height * 0.01f));
        dot->setVisible(false);
        dots_.push_back(dot);
        addChild(dot);
    }
    dot1_ = dots_[0];
    dot2_ = dots_[1];
    dot3_ = dots_[2];

    // Only the dots wait for this delay. The gate check below is scheduled at once, so its time
    // counts from the start.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kDotsDelay), eng::CallFunc::create([this] {
             schedule([this](float dt) { updateLoading(dt); }, kDotsInterval, kDotsKey);
         })}));
    schedule([this](float dt) { updateCheckStartup(dt); }, kGateInterval, kGateKey);
    return true;
}

void SplashScene::onEnter() {
    InterfaceScene::onEnter();
}

void SplashScene::onExit() {
    MessageHandler::unregisterHandleMessage(this);
    InterfaceScene::onExit();
}

// Each step shows one more dot, and the step after the third hides them all, so the pattern
// repeats every four steps.
void SplashScene::updateLoading(float) {
    for (eng::ui::TextBMFont* dot : dots_) {
        if (!dot->isVisible()) {
            dot->setVisible(true);
            return;
        }
    }
    for (eng::ui::TextBMFont* dot : dots_) {
        dot->setVisible(false);
    }
}

void SplashScene::updateCheckStartup(float dt) {
    // Time is counted even before loaded_ is set, so slow loading can use up the whole wait.
    elapsed_ += static_cast<double>(dt);
    if (!loaded_) {
        return;
    }
    // Once loaded, the gate opens when the host agrees or when kGateSeconds have passed, whichever
    // is first. After that time the host is no longer asked.
    if (elapsed_ < kGateSeconds && !CallToOtherLanguage::checkStartup()) {
        return;
    }
    openGate();
}

void SplashScene::openGate() {
    // These globals are filled before the singletons below are first requested here, so code that
    // runs in their set-up can read them.
    s_versionCode = CallToOtherLanguage::getVersionCode();
    s_versionName = CallToOtherLanguage::getVersionName();
    s_enableShowAds = RemoteConfig::getBoolean("function_show_ads", true);
    s_enableGameService = RemoteConfig::getBoolean("function_game_service_enable", true);
    s_enableSafeArea = CallToOtherLanguage::hasSafeArea();

    AdapterClientServer::getInstance();
    AdsManager::getInstance();
    ServerOffline::getInstance();
    ServerOffline::getInstance()->resetUserData();
    TextManager::getInstance()->loadData("localize.json");
    CardStore::getInstance()->loadCardDefine("card_define.json");

    runAction(eng::Sequence::create({eng::DelayTime::create(kDeferredStartSeconds),
                                     eng::CallFunc::create([this] { deferredStart(); })}));
    // Without this the next check would find its conditions still met and run the whole start-up
    // again.
    unschedule(kGateKey);
}

void SplashScene::deferredStart() {
    UserData* user = UserData::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    if (user->getSoundBackground()) {
        if (sound->isMusicActive()) {
            // The setting is switched off because of the other app, not by the player. The restore
            // flag records that, so checkToRestoreSoundBackground can switch it on again later.
            user->setSoundBackground(false);
            user->setRestoreSoundBG(true);
            sound->stopBackgroundMusicAuto();
        } else {
            user->setRestoreSoundBG(false);
            sound->stopBackgroundMusicAuto();
            sound->playBackgroundMusicAuto();
        }
    } else {
        // The setting may be off from an earlier run that gave way to another app; the restore
        // flag tells that apart from the player's own choice.
        ScreenShortcuts::checkToRestoreSoundBackground();
    }
    if (CallToOtherLanguage::havePlayGameService() &&
        RemoteConfig::getBoolean("function_auto_sign_in_game_service", false)) {
        CallToOtherLanguage::signinPlayGameService();
    }
    // The amount and the flag are stored before the request goes out, so they are in place even if
    // the reply arrives during the call.
    forceQuitBookedBefore_ = forceQuitBooked();
    savedMatchAsked_ = true;
    MessageSender::requestLoadSavedMatch();
}

double SplashScene::forceQuitBooked() {
    // Uses find because operator[] would add an entry for a reason that has not been booked.
    const auto found = SvrLog::_mapSpendMoney.find(kForceQuitReason);
    return found == SvrLog::_mapSpendMoney.end() ? 0.0 : found->second;
}

void SplashScene::noteForceQuitCharge() {
    if (!savedMatchAsked_) {
        return;
    }
    savedMatchAsked_ = false;  // once: a second reply 31 says nothing again
    // Only requests the screens send later flush the book, so the difference is what answering
    // request 30 took.
    const double charge = forceQuitBooked() - forceQuitBookedBefore_;
    // If 200 was booked before the request and 1200 after it, the notice names 1000. With no
    // difference nothing is posted.
    if (charge > 0.0) {
        PendingNotices::post(GameUtils::formatTemplate(text(text_id::kForceQuitCharge),
                                                       {GameUtils::MoneyFormat(charge, "$")}));
    }
}

void SplashScene::onServerResponse(MessageID id, const MessageDocument& document) {
    switch (id) {
        case RESPONSE_LOAD_SAVED_MATCH:
            // Comes before onLoadSave, so the notice is already posted when the lobby is built.
            noteForceQuitCharge();
            onLoadSave(document);
            break;
        case RESPONSE_USER_DATA:
            onUserData(document);
            break;
        default:
            break;
    }
}

// The arrival of the reply is the signal; its content is not read here. The empty value is enough
// because the lobby's builder takes no arguments.
void SplashScene::onLoadSave(const MessageDocument&) {
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
}

// Overwrites the player's values in UserData with those of the reply, without comparing them
// first.
void SplashScene::onUserData(const MessageDocument& document) {
    const auto reply = decodeMessage<UserDataReply>(document);
    UserData* user = UserData::getInstance();
    user->setLevel(reply.level);
    user->setLevelExp(reply.levelExp);
    user->setNextLevelExp(reply.nextExp);
    user->setMoney(reply.money);
    user->setUserName(reply.name);
    user->setAvatarLink(reply.imagePath);
}
