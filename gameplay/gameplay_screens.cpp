/*
 * Hands SceneManager the function that builds the gameplay scene.
 */
#include "gameplay/gameplay_screens.h"

#include "client/scene_manager.h"
#include "gameplay/gp_tien_len_scene.h"

void installGameplayScreens() {
    SceneManager::setGameSceneBuilder(&GPTienLenScene::createScene);
}
