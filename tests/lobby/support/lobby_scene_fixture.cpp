#include "lobby/support/lobby_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "client/interface_popup_board.h"
#include "client/support/client_fixture.h"
#include "core/adapter_client_server.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/notification_manager.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/media/audio_engine.h"
#include "engine/media/silent_audio_engine.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/transition.h"
#include "engine/ui/helper.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_table_new.h"
#include "lobby/support/stand_ins.h"
#include "match/support/match_fixture.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_user_profile.h"

namespace lobby_test {

namespace {

constexpr const char* kSheets[] = {"ui/SpriteSheetCommon.plist",
                                   "ui/SpriteSheetNewLobbyScene.plist",
                                   "ui/SpriteSheetGameIcon.plist"};

void stopServer() {
    TienLenGameMatchManager::destroyInstance();
    ServerOffline::setMatchEngineProvider({});
    ServerOffline::destroyInstance();
}

}  // namespace

// Logs every message that reaches the screens' end.
struct LobbyTest::Listener : eng::Node {};

LobbyTest::LobbyTest() : writable_("tl_lobby") {}

void LobbyTest::SetUp() {
    ::setenv("TL_AUDIO", "silent", 1);
    stopServer();
    client_test::tearDownClient();
    eng::Director::destroyInstance();
    server_test::resetServerRunStatics();
    match_test::resetMatchStatics();
    stand_in::reset();
    eng::seedSharedRandomEngine(20240612);
    s_resolution_ratio = 1.5f;
    s_enableShowAds = true;
    s_versionCode = 0;
    LobbyScene::_backFromGameScene = false;

    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths({""});
    files->addSearchPath("cstd");
    files->addSearchPath("data");
    files->setWritablePath(writable_.string());
    micros_ = GameUtils::getCurrentTime() * 1000000;

    director = eng::Director::getInstance();
    for (const char* sheet : kSheets) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    TextManager::getInstance()->loadData("localize.json");
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    AdapterClientServer::getInstance();

    installLobbyScreens();
    stand_in::installStandIns();
    SceneManager::setGameSceneBuilder(
        [this](int city, int table, int rule, double bet, float bonus, float, bool jackpot) {
            gameScenes.push_back({city, table, rule, bet, bonus, jackpot});
            return eng::Scene::create();
        });

    listener_ = new Listener();
    for (int id = BOT_DATA; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
        const bool request = (id <= REQUEST_GOLD_BONUS_POPUP && id % 2 == 1) ||
                             (id >= REQUEST_VIDEO_ADS_MONEY &&
                              id <= REQUEST_LOCAL_NOTIFICATION_DATA && id % 2 == 0) ||
                             id == REQUEST_TL_START_GAME || id == REQUEST_TL_READY_GAME ||
                             id == REQUEST_TL_QUIT_GAME || id == REQUEST_TL_PLAY_CARD;
        auto& log = request ? requests_ : replies_;
        MessageHandler::getInstance()->registerHandleMessage(
            listener_, static_cast<MessageID>(id),
            [&log](MessageID received, const MessageDocument& document) {
                log.emplace_back(received, JsonHelper::convertDocumentToString(document));
            });
    }
    if (auto* audio = dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance())) {
        audio->clearCalls();
    }
}

void LobbyTest::TearDown() {
    MessageHandler::unregisterHandleMessage(listener_);
    eng::safeRelease(listener_);
    stopServer();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::drain();
    LobbyTableNew::setListTable({});
    LobbyPlace::setListPlace({});
    client_test::tearDownClient();
    stand_in::removeStandIns();
    stand_in::reset();
    SceneManager::setGameSceneBuilder({});
    SceneManager::setSceneBuilder(SceneID::LOBBY, {});
    server_test::resetServerRunStatics();
    match_test::resetMatchStatics();
    LobbyScene::_backFromGameScene = false;
    s_resolution_ratio = 1.0f;
    s_versionCode = 0;
}

void LobbyTest::startServer() {
    ServerOffline::getInstance()->resetUserData();
    installMatchEngine();
}

LobbyScene* LobbyTest::openLobby() {
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
    // The fade brings the new scene in at once and lets the old one go at its end.
    return lobby();
}

LobbyScene* LobbyTest::lobby() const {
    eng::Node* scene = director->getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    if (scene == nullptr) {
        return nullptr;
    }
    for (eng::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<LobbyScene*>(child)) {
            return found;
        }
    }
    return nullptr;
}

void LobbyTest::runPlainScene() {
    director->runWithScene(eng::Scene::create());
}

void LobbyTest::runFor(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        micros_ += 1000000 / 60;
        clock_.setMicroseconds(micros_);
        director->step(1.0f / 60.0f);
    }
}

void LobbyTest::advanceClock(double seconds) {
    micros_ += static_cast<std::int64_t>(seconds * 1000000.0);
    clock_.setMicroseconds(micros_);
}

std::vector<std::string> LobbyTest::pendingRequests() const {
    return AdapterClientServer::getInstance()->pendingClientMessages();
}

std::vector<int> LobbyTest::pendingRequestIds() const {
    std::vector<int> ids;
    for (const std::string& text : pendingRequests()) {
        ids.push_back(JsonHelper::getInt(JsonHelper::parseStringToJson(text), "message_id", -1));
    }
    return ids;
}

std::string LobbyTest::awaitRequest(int id, double seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60.0 + 0.5));
    for (int i = 0; i <= frames; ++i) {
        for (auto it = requests_.begin(); it != requests_.end(); ++it) {
            if (it->first == id) {
                const std::string text = it->second;
                requests_.erase(it);
                return text;
            }
        }
        if (i < frames) {
            frame();
        }
    }
    return "";
}

std::vector<std::pair<int, std::string>> LobbyTest::takeRequests() {
    std::vector<std::pair<int, std::string>> taken;
    taken.swap(requests_);
    return taken;
}

std::vector<int> LobbyTest::takeRequestIds() {
    std::vector<int> ids;
    for (const auto& [id, text] : takeRequests()) {
        ids.push_back(id);
    }
    return ids;
}

LobbyScene* LobbyTest::enterWithGift() {
    startServer();
    openLobby();
    frame();
    if (eng::Node* reward = popup(REWARD_POPUP)) {
        stand_in::claim(reward);
    }
    runFor(2.5);
    closePopups();
    frame();
    takeReplies();
    takeRequests();
    takeEffects();
    stand_in::log().clear();
    return lobby();
}

void LobbyTest::closePopups() {
    std::vector<InterfacePopupBoard*> open;
    for (eng::Node* parent :
         {static_cast<eng::Node*>(lobby()), lobby() ? lobby()->getParent() : nullptr}) {
        if (parent == nullptr) {
            continue;
        }
        for (eng::Node* child : parent->getChildren()) {
            if (auto* board = dynamic_cast<InterfacePopupBoard*>(child)) {
                open.push_back(board);
            }
        }
    }
    for (InterfacePopupBoard* board : open) {
        board->close(true);
    }
}

std::vector<std::pair<int, std::string>> LobbyTest::takeReplies() {
    std::vector<std::pair<int, std::string>> taken;
    taken.swap(replies_);
    return taken;
}

std::vector<int> LobbyTest::takeReplyIds() {
    std::vector<int> ids;
    for (const auto& [id, text] : takeReplies()) {
        ids.push_back(id);
    }
    return ids;
}

void LobbyTest::deliver(const std::string& json) {
    AdapterClientServer::getInstance()->addMessagServerSender(JsonHelper::parseStringToJson(json));
    frame();
}

void LobbyTest::post(int id, const std::string& json) {
    MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id),
                                               JsonHelper::parseStringToJson(json));
}

void LobbyTest::notify(int id, const eng::Value& value) {
    NotificationManager::getInstance()->postNotification(id, value);
}

eng::ui::Widget* LobbyTest::widget(const std::string& name) const {
    LobbyScene* scene = lobby();
    return scene ? eng::ui::Helper::seekWidgetByName(scene->getRootNode(), name) : nullptr;
}

eng::Node* LobbyTest::popup(int tag) const {
    LobbyScene* scene = lobby();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

std::vector<eng::Node*> LobbyTest::popups(int tag) const {
    std::vector<eng::Node*> found;
    if (LobbyScene* scene = lobby()) {
        for (eng::Node* child : scene->getChildren()) {
            if (child->getTag() == tag) {
                found.push_back(child);
            }
        }
    }
    return found;
}

eng::Vec2 LobbyTest::centreOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void LobbyTest::touchAt(const eng::Vec2& point, eng::EventTouch::EventCode code) {
    director->getEventDispatcher()->dispatchTouch(code, point);
}

void LobbyTest::touch(eng::Node* node, eng::EventTouch::EventCode code) {
    ASSERT_NE(node, nullptr);
    touchAt(centreOf(node), code);
}

void LobbyTest::tap(eng::Node* node) {
    touch(node, eng::EventTouch::EventCode::BEGAN);
    touch(node, eng::EventTouch::EventCode::ENDED);
}

void LobbyTest::backKey() {
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
}

std::vector<std::string> LobbyTest::takeEffects() {
    std::vector<std::string> effects;
    if (auto* audio = dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance())) {
        for (const eng::AudioCall& call : audio->getCalls()) {
            if (call.operation == "playEffect") {
                effects.push_back(call.path);
            }
        }
        audio->clearCalls();
    }
    return effects;
}

int LobbyTest::clicksIn(const std::vector<std::string>& effects) const {
    int clicks = 0;
    for (const std::string& path : effects) {
        clicks += path == "sound/effect/button_click2.mp3" ? 1 : 0;
    }
    return clicks;
}

void LobbyTest::setServerMoney(double money) {
    SvrUserProfile::setMoney("Test", money - SvrUserProfile::getMoney());
}

}  // namespace lobby_test
