#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

class LoadingLayer;

// The short-cuts the screens share that need the client framework: the jackpot notices and the
// rating prompt, the loading overlay, pausing and resuming the game, bringing the music back after
// another app's audio, and vibration. The
// core's GameUtils holds those that need no screen class (the rating request, layout templates
// and positions, bounding boxes); the core cannot reach the client, so the callers reach these
// here directly. Engine thread only.
class ScreenShortcuts {
  public:
    ScreenShortcuts() = delete;

    static constexpr float kVibrationSeconds = 1.0f;
    static constexpr float kJackpotNoticeWidth = 700.0f;
    static constexpr float kJackpotNoticeHeight = 460.0f;
    static constexpr float kJackpotTableNoticeHeight = 470.0f;
    static constexpr int kPopupZOrder = 300;

    // The notice that explains the jackpot table (text 141 with the wins in a row and the money
    // needed), attached to the parent; the callback runs when it is answered. Nothing without a
    // parent.
    static void showJackpotExplain(eng::Node* parent, const std::function<void()>& callback);
    // The same for a table: text 142 with the seat's contribution, the rule, the bet, the wins in
    // a row and the money needed.
    static void showJackpotExplain2(eng::Node* parent, const std::function<void()>& callback,
                                    int rule, double bet, double contribution);
    // The rating prompt with the server's rating state and the condition that opened it, attached
    // to the parent with the tag 1033. Nothing without a parent.
    static void showRatingPopup(eng::Node* parent, int state, const std::string& condition);

    // A plain notice with the text and an OK button (no callback), attached to the parent at
    // z-order 300. Nothing without a parent or when the notice cannot be built.
    static void showNotice(eng::Node* parent, const std::string& text);

    // Shows the loading overlay on the parent (null: the running scene; with none nothing
    // happens) at once, with its 10 s auto-hide.
    static void showLoading(eng::Node* parent);
    // The same, then runs the action after `delay` seconds and hides the overlay 0.5 s later.
    static void showAdsLoading(eng::Node* parent, float delay, const std::function<void()>& action);
    // Hides the overlay when it exists.
    static void hideLoading();

    // Stops (restarts) the engine's frame loop, then pauses (resumes) the background music.
    static void pauseGame();
    static void resumeGame();

    // When the restore flag is set and no other app's music plays: registers the host's audio
    // focus listener again, clears the flag, switches the music setting on and restarts the
    // playlist; otherwise nothing.
    static void checkToRestoreSoundBackground();

    // Vibrates the device for 1 s when the player's vibration switch is on.
    static void vibration();

  private:
    // The loading overlay attached to the parent (null: the running scene), without delay and
    // with its auto-hide, for the caller to show; null when there is no such parent or no overlay.
    static LoadingLayer* attachLoading(eng::Node* parent);
};
