/*
 * Registers one builder per screen id with the scene and board factories; registering constructs
 * nothing, since a screen is made only when its builder runs.
 */
#include "client/client_screens.h"

#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/notify_popup.h"
#include "client/rating_popup.h"
#include "client/rating_popup_thank.h"
#include "client/reward_popup.h"
#include "client/scene_manager.h"
#include "client/splash_scene.h"
#include "client/suggest_update_popup.h"
#include "client/yes_no_confirm_popup.h"

namespace {

// Wraps one dialog class in a builder without captures. The builder runs the constructor alone; it
// does not call init() itself.
template <typename Board>
void installBoard(BoardID id) {
    BoardManager::setBoardBuilder(id, [] { return new Board(); });
}

}  // namespace

void installClientScreens() {
    SceneManager::setSceneBuilder(SceneID::SPLASH, [] { return SplashScene::createScene(); });
    installBoard<YesNoConfirmPopup>(YES_NO_CONFIRM_POPUP);
    installBoard<GetMoneyToPlayPopup>(GET_MONEY_TO_PLAY_POPUP);
    installBoard<NotifyPopup>(NOTIFY_POPUP);
    installBoard<RatingPopup>(RATING_POPUP);
    installBoard<RatingPopupThank>(RATING_POPUP_THANK);
    installBoard<RewardPopup>(REWARD_POPUP);
    installBoard<SuggestUpdatePopup>(SUGGEST_UPDATE_POPUP);
}
