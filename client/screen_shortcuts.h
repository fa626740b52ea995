#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// The short-cuts the screens share that need the client framework: the loading overlay, pausing
// and resuming the game, bringing the music back after another app's audio, and vibration. The
// core's GameUtils holds those that need no screen class (the rating request, layout templates
// and positions, bounding boxes); the core cannot reach the client, so the callers reach these
// here directly. Engine thread only.
class ScreenShortcuts {
  public:
    ScreenShortcuts() = delete;

    static constexpr float kVibrationSeconds = 1.0f;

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
    // The notice explaining the jackpot table's requirement on the parent (nothing for a null
    // parent); its OK runs the call-back, which may be empty.
    static void showJackpotExplain(eng::Node* parent, const std::function<void()>& onClose);
    // The rating prompt on the parent with a rating state and its opening condition (nothing for
    // a null parent).
    static void showRatingPopup(eng::Node* parent, int state, const std::string& condition);

  private:
    // The parent, or the running scene for null; null when there is neither.
    static eng::Node* parentOrRunningScene(eng::Node* parent);
};
