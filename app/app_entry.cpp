/*
 * Connects the engine's application callbacks to the game. Construction registers the screen
 * builders and the match engine, so they are in place by the time the launch callback opens the
 * splash scene. Launching prepares files, device data and the view in that order, and the
 * background and foreground callbacks mirror each other around pausing and notifications. State
 * lives in singletons and globals rather than in the object, so the destructor only has to run the
 * shared teardown list.
 */
#include "app/app_entry.h"

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/card_store.h"
#include "client/cheat_card_layer.h"
#include "client/client_screens.h"
#include "client/debug_layer.h"
#include "client/download_manager.h"
#include "client/loading_layer.h"
#include "client/my_actions_manager.h"
#include "client/native_call_back.h"
#include "client/resources_manager.h"
#include "client/scene_manager.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/adapter_client_server.h"
#include "core/app_globals.h"
#include "core/host/call_to_other_language.h"
#include "core/host/remote_config.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "gameplay/gameplay_screens.h"
#include "gameplay/slot_manager.h"
#include "lobby/lobby_screens.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"

void installGame() {
    installClientScreens();
    installLobbyScreens();
    installGameplayScreens();
    installMatchEngine();
}

AppEntry::AppEntry() {
    installGame();
}

// A derived destructor's body runs before the base destructor, so the singletons go while the
// engine's application part still exists.
AppEntry::~AppEntry() {
    Instance::destroyInstance();
}

void AppEntry::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppEntry::applicationDidFinishLaunching() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addSearchPath("cstd");
    files->addSearchPath("data");
    UserData::getInstance()->obtainDeviceInfo();

    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    // A view that the director already holds is kept; one is created only when there is none.
    // Either way the pointer is valid for the frame size read below.
    if (view == nullptr) {
        view = eng::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    const float frameWidth = view->getFrameSize().width;
    const float frameHeight = view->getFrameSize().height;
    // Width over height as floats, so a 1280 x 720 frame stores about 1.78.
    s_resolution_ratio = frameWidth / frameHeight;
    setAnimationInterval(kFrameInterval);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::FIXED_HEIGHT);

    // Opened last, once the search paths, the view and the design resolution are set.
    SceneManager::getInstance()->openScene(SceneID::SPLASH, eng::Value());
    return true;
}

void AppEntry::applicationDidEnterBackground() {
    CallToOtherLanguage::scheduleLocalNotification(s_localNotficationData);
    ScreenShortcuts::pauseGame();
}

void AppEntry::applicationWillEnterForeground() {
    // The remote setting, true by default, decides only about this first call; the cancelling
    // below happens whatever its value.
    if (RemoteConfig::getBoolean("function_local_notification_clean_current", true)) {
        CallToOtherLanguage::cleanAllLocalNotification();
    }
    CallToOtherLanguage::cancelAllLocalNotification();
    ScreenShortcuts::resumeGame();
}

void Instance::destroyInstance() {
    LoadingLayer::destroyInstance();
    SlotManager::destroyInstance();
    CardStore::destroyInstance();
    DebugLayer::destroyInstance();
    CheatCardLayer::destroyInstance();
    UserData::destroyInstance();
    SceneManager::destroyInstance();
    BoardManager::destroyInstance();
    ServerOffline::destroyInstance();
    MessageHandler::destroyInstance();
    TextManager::destroyInstance();
    DownloadManager::destroyInstance();
    ResourcesManager::destroyInstance();
    MyActionsManager::destroyInstance();
    SoundManager::destroyInstance();
    SceneManager::destroyInstance();  // again: nothing is left to destroy
    NotificationManager::destroyInstance();
    ClientManager::destroyInstance();
    TienLenGameMatchManager::destroyInstance();
    ServerManager::destroyInstance();
    AdapterClientServer::destroyInstance();
    CallToOtherLanguage::destroyInstance();
    NativeCallBack::destroyInstance();
    AdsManager::destroyInstance();
}
