/*
 * Turns a screen id and an argument value into a scene and makes it the running one. The builder
 * functions live in function-local statics, apart from the singleton, so they can be installed
 * before it exists and survive destroyInstance. openScene takes its scene from createNewScene,
 * records the id and hands the scene to the director, while getScene stops after the building.
 */
#include "client/scene_manager.h"

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/transition.h"

namespace {

SceneManager* s_sceneManager = nullptr;

// A static inside a function is constructed on the first call, so a builder can be installed even
// during static initialisation.
SceneManager::SceneBuilder& splashBuilder() {
    static SceneManager::SceneBuilder builder;
    return builder;
}

SceneManager::SceneBuilder& lobbyBuilder() {
    static SceneManager::SceneBuilder builder;
    return builder;
}

SceneManager::GameSceneBuilder& gameBuilder() {
    static SceneManager::GameSceneBuilder builder;
    return builder;
}

// The entry of the int-keyed map, or the empty value (which reads as 0, 0.0 or false).
const eng::Value& entry(const eng::ValueMapIntKey& map, int key) {
    // Returns a reference into the map, so the result must be used while the map is alive.
    const auto found = map.find(key);
    return found == map.end() ? eng::Value::Null : found->second;
}

}  // namespace

SceneManager* SceneManager::getInstance() {
    if (s_sceneManager == nullptr) {
        s_sceneManager = new SceneManager();
    }
    return s_sceneManager;
}

void SceneManager::destroyInstance() {
    delete s_sceneManager;
    s_sceneManager = nullptr;
}

void SceneManager::setSceneBuilder(SceneID id, SceneBuilder builder) {
    switch (id) {
        case SceneID::SPLASH:
            splashBuilder() = std::move(builder);
            break;
        case SceneID::LOBBY:
            lobbyBuilder() = std::move(builder);
            break;
        default:
            break;
    }
}

void SceneManager::setGameSceneBuilder(GameSceneBuilder builder) {
    gameBuilder() = std::move(builder);
}

eng::Scene* SceneManager::createNewScene(SceneID id, const eng::Value& value) {
    switch (id) {
        case SceneID::SPLASH:
            return splashBuilder() ? splashBuilder()() : nullptr;
        case SceneID::LOBBY:
            return lobbyBuilder() ? lobbyBuilder()() : nullptr;
        case SceneID::TIENLEN_GAME: {
            // Calling an empty std::function throws, so a builder is tested before it is called.
            if (!gameBuilder()) {
                return nullptr;
            }
            const eng::ValueMapIntKey& map = value.asIntKeyMap();
            const int city = entry(map, GAME_SCENE_CITY).asInt();
            const int table = entry(map, GAME_SCENE_TABLE).asInt();
            const double bet = entry(map, GAME_SCENE_BET).asDouble();
            const float bonus = entry(map, GAME_SCENE_BONUS).asFloat();
            const int rule = entry(map, GAME_SCENE_RULE).asInt();
            const bool jackpot = entry(map, GAME_SCENE_JACKPOT).asBool();
            // The builder takes the rule before the bet, which is not the order of the keys.
            return gameBuilder()(city, table, rule, bet, bonus, 0.0f, jackpot);
        }
        default:
            return nullptr;
    }
}

std::pair<SceneID, eng::Scene*> SceneManager::getScene(SceneID id, const eng::Value& value) {
    eng::Scene* scene = createNewScene(id, value);
    return scene ? std::make_pair(id, scene) : std::make_pair(SceneID::NONE, nullptr);
}

void SceneManager::openScene(SceneID id, const eng::Value& value) {
    // The builder reads this copy, so it does not depend on the caller's value staying unchanged.
    const eng::Value argument = value;
    eng::Scene* scene = createNewScene(id, argument);
    if (id == SceneID::NONE || scene == nullptr) {
        return;
    }
    // Set before the fade starts, so the id already names the incoming screen while the old one is
    // still fading.
    currentSceneId_ = id;
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
    } else {
        director->runWithScene(scene);
    }
}
