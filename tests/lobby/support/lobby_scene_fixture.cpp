/*
 * Runs the real lobby scene against the offline server inside a test, with a clock, temporary
 * folders and silent audio that the test controls. SetUp clears what an earlier test may have left
 * in singletons and statics, loads the assets and subscribes a listener that sorts bus messages
 * into a request log and a reply log. A test then starts the server, opens the lobby, moves time
 * on frame by frame and touches nodes through the engine's dispatcher. The take functions empty
 * the log they read, so each call reports only what came since the last one. TearDown unsubscribes
 * first and then takes the singletons down.
 */
#include "lobby/support/lobby_scene_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "client/client_screens.h"
#include "client/interface_popup_board.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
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
#include "lobby/game_center_popup.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_table_new.h"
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

// SetUp calls this before the test has a server of its own, and TearDown calls it again. The match
// engine provider is a static of the server class, so it is cleared separately from the instance;
// startServer installs the engine again.
void stopServer() {
    TienLenGameMatchManager::destroyInstance();
    ServerOffline::setMatchEngineProvider({});
    ServerOffline::destroyInstance();
}

}  // namespace

// Logs every message that reaches the screens' end.
struct LobbySceneTest::Listener : eng::Node {};

LobbySceneTest::LobbySceneTest() : writable_("tl_lobby"), overlay_("tl_lobby_data") {}

// The overlay is the first search path, so a file written here hides a shipped one of the same
// name. No folder is created, so the name must not contain a folder that does not exist yet.
void LobbySceneTest::writeData(const std::string& name, const std::string& text) const {
    std::ofstream(overlay_.string() + "/" + name, std::ios::binary) << text;
}

void LobbySceneTest::SetUp() {
    ::setenv("TL_AUDIO", "silent", 1);
    // Leftovers go before anything is built: server, client and director first, then the statics
    // they may have used.
    stopServer();
    client_test::tearDownClient();
    eng::Director::destroyInstance();
    server_test::resetServerRunStatics();
    match_test::resetMatchStatics();
    // A fixed seed makes the draws from the shared engine repeat from run to run.
    eng::seedSharedRandomEngine(20240612);
    s_resolution_ratio = 1.5f;
    s_enableShowAds = true;
    s_versionCode = 0;
    LobbyScene::_backFromGameScene = false;
    GameCenterPopup::_listGameItemsData.clear();
    GameCenterPopup::_versionGameCenter = 0;
    GameCenterPopup::_dataGameCenterJson.clear();

    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Search order is overlay, asset root, "cstd", "data"; the first match wins.
    files->setSearchPaths({overlay_.string(), ""});
    files->addSearchPath("cstd");
    files->addSearchPath("data");
    files->setWritablePath(writable_.string());
    // micros_ is the fixture's own time in microseconds. It starts from the game's current time in
    // seconds, and runFor and advanceClock move it on from there.
    micros_ = GameUtils::getCurrentTime() * 1000000;

    director = eng::Director::getInstance();
    for (const char* sheet : kSheets) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    TextManager::getInstance()->loadData("localize.json");
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    AdapterClientServer::getInstance();

    installClientScreens();
    installLobbyScreens();
    // Stands in for the match scene: it records the arguments the lobby passed and returns an
    // empty scene. The sixth argument is ignored. It is set after the install calls so that this
    // builder is the one that stays.
    SceneManager::setGameSceneBuilder(
        [this](int city, int table, int rule, double bet, float bonus, float, bool jackpot) {
            gameScenes.push_back({city, table, rule, bet, bonus, jackpot});
            return eng::Scene::create();
        });

    // The listener does no work itself; it is the key under which the lambdas below are
    // registered, and by which TearDown removes them all at once. The fixture owns this reference
    // until safeRelease.
    listener_ = new Listener();
    for (int id = BOT_DATA; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
        // Tells requests from replies by id. Up to REQUEST_GOLD_BONUS_POPUP the odd ids are
        // requests; from REQUEST_VIDEO_ADS_MONEY to REQUEST_LOCAL_NOTIFICATION_DATA it is the even
        // ones; the four match requests are named singly. Any other id in the loop's range is
        // logged as a reply, so a new request outside these rules would land in the wrong log.
        const bool request = (id <= REQUEST_GOLD_BONUS_POPUP && id % 2 == 1) ||
                             (id >= REQUEST_VIDEO_ADS_MONEY &&
                              id <= REQUEST_LOCAL_NOTIFICATION_DATA && id % 2 == 0) ||
                             id == REQUEST_TL_START_GAME || id == REQUEST_TL_READY_GAME ||
                             id == REQUEST_TL_QUIT_GAME || id == REQUEST_TL_PLAY_CARD;
        auto& log = request ? requests_ : replies_;
        // The capture refers to the member vector behind log, not to a loop variable, so it stays
        // valid as long as the fixture lives.
        MessageHandler::getInstance()->registerHandleMessage(
            listener_, static_cast<MessageID>(id),
            [&log](MessageID received, const MessageDocument& document) {
                log.emplace_back(received, JsonHelper::convertDocumentToString(document));
            });
    }
    // Drops sounds played during setup, so a test's first takeEffects starts from nothing.
    if (auto* audio = dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance())) {
        audio->clearCalls();
    }
}

void LobbySceneTest::TearDown() {
    // Must come before the release: the bus still holds this key, and the lambdas write into the
    // fixture's logs.
    MessageHandler::unregisterHandleMessage(listener_);
    eng::safeRelease(listener_);
    stopServer();
    eng::Director::destroyInstance();
    // Objects that were autoreleased and not yet freed go now, before the client and the static
    // lists are reset for the next test.
    eng::AutoreleasePool::drain();
    LobbyTableNew::setListTable({});
    LobbyPlace::setListPlace({});
    client_test::tearDownClient();
    // Covers ids 1000 to 1099, so no board builder of this test in that range remains for the next
    // one.
    for (int id = 1000; id < 1100; ++id) {
        BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
    }
    SceneManager::setSceneBuilder(SceneID::SPLASH, {});
    SceneManager::setGameSceneBuilder({});
    SceneManager::setSceneBuilder(SceneID::LOBBY, {});
    server_test::resetServerRunStatics();
    match_test::resetMatchStatics();
    LobbyScene::_backFromGameScene = false;
    GameCenterPopup::_listGameItemsData.clear();
    GameCenterPopup::_versionGameCenter = 0;
    GameCenterPopup::_dataGameCenterJson.clear();
    s_resolution_ratio = 1.0f;
    s_versionCode = 0;
}

void LobbySceneTest::startServer() {
    ServerOffline::getInstance()->resetUserData();
    installMatchEngine();
}

LobbyScene* LobbySceneTest::openLobby() {
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
    // The fade brings the new scene in at once and lets the old one go at its end.
    return lobby();
}

// While a transition runs, the running scene is the transition itself, so the lobby is looked for
// in its incoming scene. Only direct children of the scene are checked. Null means that no lobby
// is up, and widget, popup and popups then return null or an empty list.
LobbyScene* LobbySceneTest::lobby() const {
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

// Gives the director an empty scene, for tests that need one running without a lobby; lobby() is
// null then.
void LobbySceneTest::runPlainScene() {
    director->runWithScene(eng::Scene::create());
}

// Adding 0.5 rounds to the nearest frame: 0.45 seconds gives 27.5, cut to 27 frames. The clock is
// moved before each step, so code that reads the time within a frame sees that frame's time. A
// clock step is the whole number 16666, so 60 frames move it 999960 microseconds, slightly less
// than a second.
void LobbySceneTest::runFor(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        micros_ += 1000000 / 60;
        clock_.setMicroseconds(micros_);
        director->step(1.0f / 60.0f);
    }
}

// Moves only the clock. The director is not stepped, so actions and timers driven by frame time
// stay where they are.
void LobbySceneTest::advanceClock(double seconds) {
    micros_ += static_cast<std::int64_t>(seconds * 1000000.0);
    clock_.setMicroseconds(micros_);
}

std::vector<std::string> LobbySceneTest::pendingRequests() const {
    return AdapterClientServer::getInstance()->pendingClientMessages();
}

// A message without a "message_id" is listed as -1, so the list keeps the length and order of
// pendingRequests.
std::vector<int> LobbySceneTest::pendingRequestIds() const {
    std::vector<int> ids;
    for (const std::string& text : pendingRequests()) {
        ids.push_back(JsonHelper::getInt(JsonHelper::parseStringToJson(text), "message_id", -1));
    }
    return ids;
}

// Looks before the first frame and again after each one, so a request already logged is returned
// without running any. Even 0 seconds allows one frame and two looks. Only the oldest request with
// this id is removed; the others stay logged in order. An empty string means none came in time.
std::string LobbySceneTest::awaitRequest(int id, double seconds) {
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

// Swapping with an empty vector hands over the log and clears it in one step.
std::vector<std::pair<int, std::string>> LobbySceneTest::takeRequests() {
    std::vector<std::pair<int, std::string>> taken;
    taken.swap(requests_);
    return taken;
}

std::vector<int> LobbySceneTest::takeRequestIds() {
    std::vector<int> ids;
    for (const auto& [id, text] : takeRequests()) {
        ids.push_back(id);
    }
    return ids;
}

// The usual start of a test: server reset, lobby open, the reward claimed if its popup is there,
// other popups closed. The logs are emptied last, so the test sees only what it causes itself.
LobbyScene* LobbySceneTest::enterWithGift() {
    startServer();
    openLobby();
    frame();
    if (eng::Node* reward = popup(REWARD_POPUP)) {
        claim(reward);
    }
    runFor(2.5);
    closePopups();
    frame();
    takeReplies();
    takeRequests();
    takeEffects();
    return lobby();
}

// Boards may hang on the lobby or on the scene that holds it, so both are searched. They are
// collected first and closed afterwards, because closing one may change the child list being
// walked. Without a lobby both parents are null and nothing happens.
void LobbySceneTest::closePopups() {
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

void LobbySceneTest::claim(eng::Node* reward) {
    tap(eng::ui::Helper::seekWidgetByName(reward, "ButtonGetGold"));
}

void LobbySceneTest::pressOk(eng::Node* notice) {
    tap(eng::ui::Helper::seekWidgetByName(notice, "ButtonOk"));
}

void LobbySceneTest::answer(eng::Node* question, bool yes) {
    tap(eng::ui::Helper::seekWidgetByName(question, yes ? "ButtonYes" : "ButtonNo"));
}

std::string LobbySceneTest::textOf(eng::Node* node) {
    return node ? widget_helper::getText(node) : "<no text>";
}

std::string LobbySceneTest::text(int id) {
    return TextManager::getInstance()->getTextById(id);
}

std::string LobbySceneTest::textIn(eng::Node* node, const std::string& name) {
    eng::Node* widget = node ? eng::ui::Helper::seekWidgetByName(node, name) : nullptr;
    return widget ? widget_helper::getText(widget) : "<none>";
}

namespace {

// Size of the board's "Root" node as whole numbers, such as "600x400", with fractions cut off. "?"
// means the node is not a popup board or has no "Root".
std::string sizeText(const eng::Node* popup) {
    const auto* board = dynamic_cast<const InterfacePopupBoard*>(popup);
    const eng::Node* content = board ? board->getChildByName("Root") : nullptr;
    if (content == nullptr) {
        return "?";
    }
    const eng::Size size = content->getContentSize();
    return std::to_string(static_cast<int>(size.width)) + "x" +
           std::to_string(static_cast<int>(size.height));
}

}  // namespace

// Puts a question into one line to compare: first text, second text, yes label, no label, size,
// separated by "|". A second text that is missing or hidden leaves its place empty, so the number
// of parts stays the same.
std::string LobbySceneTest::questionOf(eng::Node* question) {
    if (question == nullptr) {
        return "<none>";
    }
    eng::Node* second = eng::ui::Helper::seekWidgetByName(question, "TextContent2");
    return textIn(question, "TextContent1") + "|" +
           (second && second->isVisible() ? widget_helper::getText(second) : "") + "|" +
           textIn(eng::ui::Helper::seekWidgetByName(question, "ButtonYes"), "Label") + "|" +
           textIn(eng::ui::Helper::seekWidgetByName(question, "ButtonNo"), "Label") + "|" +
           sizeText(question);
}

std::string LobbySceneTest::noticeOf(eng::Node* notice) {
    if (notice == nullptr) {
        return "<none>";
    }
    return textIn(notice, "TextContent") + "|" +
           textIn(eng::ui::Helper::seekWidgetByName(notice, "ButtonOk"), "Label") + "|" +
           sizeText(notice);
}

std::vector<std::pair<int, std::string>> LobbySceneTest::takeReplies() {
    std::vector<std::pair<int, std::string>> taken;
    taken.swap(replies_);
    return taken;
}

std::vector<int> LobbySceneTest::takeReplyIds() {
    std::vector<int> ids;
    for (const auto& [id, text] : takeReplies()) {
        ids.push_back(id);
    }
    return ids;
}

// Sends the reply from the server's end of the transport and then runs a frame, so that the
// screens can react before the test goes on.
void LobbySceneTest::deliver(const std::string& json) {
    AdapterClientServer::getInstance()->addMessagServerSender(JsonHelper::parseStringToJson(json));
    frame();
}

// Unlike deliver, this goes straight to the message bus under the given id, past the transport,
// and runs no frame.
void LobbySceneTest::post(int id, const std::string& json) {
    MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id),
                                               JsonHelper::parseStringToJson(json));
}

void LobbySceneTest::notify(int id, const eng::Value& value) {
    NotificationManager::getInstance()->postNotification(id, value);
}

eng::ui::Widget* LobbySceneTest::widget(const std::string& name) const {
    LobbyScene* scene = lobby();
    return scene ? eng::ui::Helper::seekWidgetByName(scene->getRootNode(), name) : nullptr;
}

eng::Node* LobbySceneTest::popup(int tag) const {
    LobbyScene* scene = lobby();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

// Finds several popups with the same tag, where popup returns just one; a test can use it to check
// that a board was not opened twice.
std::vector<eng::Node*> LobbySceneTest::popups(int tag) const {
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

eng::Vec2 LobbySceneTest::centreOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void LobbySceneTest::touchAt(const eng::Vec2& point, eng::EventTouch::EventCode code) {
    director->getEventDispatcher()->dispatchTouch(code, point);
}

// The assertion leaves only this function. After a null node, tap still makes its second call and
// the test itself continues, with the failures recorded.
void LobbySceneTest::touch(eng::Node* node, eng::EventTouch::EventCode code) {
    ASSERT_NE(node, nullptr);
    touchAt(centreOf(node), code);
}

void LobbySceneTest::tap(eng::Node* node) {
    touch(node, eng::EventTouch::EventCode::BEGAN);
    touch(node, eng::EventTouch::EventCode::ENDED);
}

void LobbySceneTest::backKey() {
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
}

// Clears the whole call list, music included, so music calls must be read before this is called.
// With an audio engine other than the silent one the result is empty.
std::vector<std::string> LobbySceneTest::takeEffects() {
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

int LobbySceneTest::clicksIn(const std::vector<std::string>& effects) const {
    int clicks = 0;
    for (const std::string& path : effects) {
        clicks += path == "sound/effect/button_click2.mp3" ? 1 : 0;
    }
    return clicks;
}

// Builds the game list JSON by joining strings, with a comma before each entry but the first.
// Nothing is escaped, so the fields must not contain quotes or backslashes. The one icon serves
// both languages, and an empty list gives "games":[].
std::string LobbySceneTest::gamesData(const std::vector<Game>& games) {
    std::string entries;
    for (const Game& game : games) {
        entries += std::string(entries.empty() ? "" : ",") + R"({"pi":")" + game.package +
                   R"(","nau":{"ENGLISH":")" + game.icon + R"(","VIETNAMESE":")" + game.icon +
                   R"("},"hl":)" + std::to_string(game.highlight) + R"(,"l":")" + game.link +
                   R"("})";
    }
    return R"({"version":1,"games":[)" + entries + "]}";
}

// Passes setMoney the difference, not the total: with 1000 held and 5000 wanted it passes 4000.
// Only the server's record is touched here; the profile tests reopen the lobby so that the client
// asks for it again.
void LobbySceneTest::setServerMoney(double money) {
    SvrUserProfile::setMoney("Test", money - SvrUserProfile::getMoney());
}

}  // namespace lobby_test
