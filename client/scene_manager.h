#pragma once

#include <functional>
#include <utility>

#include "engine/value.h"

namespace eng {
class Scene;
}

// The screens of the program. NONE also keys the shared resource list of the resource loader.
enum class SceneID : int {
    NONE = 0,
    SPLASH = 2,
    LOBBY = 4,
    TIENLEN_GAME = 6,
};

// Keys of the int-keyed value map that opens SceneID::TIENLEN_GAME (4 is not used).
enum GameSceneParamKey : int {
    GAME_SCENE_CITY = 0,
    GAME_SCENE_TABLE = 1,
    GAME_SCENE_BET = 2,
    GAME_SCENE_BONUS = 3,
    GAME_SCENE_RULE = 5,
    GAME_SCENE_JACKPOT = 6,
};

// Builds the screen of a SceneID from an argument value and makes it the running scene: at once
// for the first scene, otherwise through a 0.4 s fade through black.
//
// The screens live in the layers above the client framework (the lobby, the gameplay screen) or
// beside it (the start-up scene), so each installs the function that builds it when the program
// starts (setSceneBuilder, setGameSceneBuilder); a screen whose builder is not installed is not
// built, which openScene treats like an unknown id.
//
// A process-wide singleton, created on first use. Engine thread only.
class SceneManager {
  public:
    static constexpr float kFadeSeconds = 0.4f;

    // Builds SceneID::SPLASH or SceneID::LOBBY (the screen inside a new engine scene); null
    // when it cannot be built.
    using SceneBuilder = std::function<eng::Scene*()>;
    // Builds SceneID::TIENLEN_GAME for (city, table, rule, bet, bonus, unused float, jackpot).
    using GameSceneBuilder = std::function<eng::Scene*(int city, int table, int rule, double bet,
                                                       float bonus, float, bool jackpot)>;

    static SceneManager* getInstance();
    static void destroyInstance();

    // Installs (or, with an empty function, removes) the builder of SPLASH or LOBBY; other ids
    // are ignored. The builders outlive the singleton.
    static void setSceneBuilder(SceneID id, SceneBuilder builder);
    static void setGameSceneBuilder(GameSceneBuilder builder);

    // Builds the scene and shows it; nothing at all (the current id included) for NONE, an
    // unknown id or a screen that is not built.
    void openScene(SceneID id, const eng::Value& value);
    // Builds the scene only (its init() runs); null when nothing was built.
    eng::Scene* createNewScene(SceneID id, const eng::Value& value);
    // Builds without showing: the id and the scene, or (NONE, null).
    std::pair<SceneID, eng::Scene*> getScene(SceneID id, const eng::Value& value);
    // The id of the scene opened last; NONE before the first.
    SceneID getCurrentSceneID() const { return currentSceneId_; }

  private:
    SceneManager() = default;

    SceneID currentSceneId_ = SceneID::NONE;
};
