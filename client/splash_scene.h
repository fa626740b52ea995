#pragma once

#include <vector>

#include "client/interface_scene.h"
#include "core/message_handler.h"

namespace eng {
class Scene;
namespace ui {
class TextBMFont;
}
}  // namespace eng

// The first screen of every run: a background, the logo and three loading dots while the common
// sprite sheets load. Once the sheets are in and either 7 s have passed or the host reports its
// own start-up done (the gate, checked every second), it writes the start-up values, creates the
// transport, the ads manager and the offline server, has the server prepare the player record and
// loads the texts and the card definitions; 2 s later it restores the music, signs in to the
// games service when asked to and sends the load-saved-match request (30). Its reply (31) opens
// the lobby. Nothing of the game's services exists before the gate opens. When the server charged
// a match that an earlier run left unfinished (what it booked as "ForceQuitMatch" in the money
// book while answering 30), a notice with the amount waits for the lobby (PendingNotices).
class SplashScene : public InterfaceScene {
  public:
    static constexpr const char* kBackground = "ui/background/bg2.png";
    static constexpr const char* kLogo = "background/logo.png";
    static constexpr const char* kFont = "ui/fonts/font_normal.fnt";
    static constexpr const char* kGateKey = "updateCheckStartup";
    static constexpr const char* kDotsKey = "updateLoading";
    static constexpr float kGateInterval = 1.0f;
    static constexpr double kGateSeconds = 7.0;
    static constexpr float kDotsInterval = 0.2f;
    static constexpr float kDotsDelay = 1.0f;
    static constexpr float kLogoDelay = 0.5f;
    static constexpr float kLogoFadeSeconds = 1.0f;
    static constexpr float kDeferredStartSeconds = 2.0f;
    // The money book's reason of the charge for an unfinished match, and the notice that names
    // the amount ({0}).
    static constexpr const char* kForceQuitReason = "ForceQuitMatch";

    static eng::Scene* createScene();
    static SplashScene* create();

    SplashScene() = default;
    // A scene built but never shown leaves the message bus too.
    ~SplashScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onLoadResourcesSyncDone() override {}
    void onLoadResourcesAsyncDone() override { loaded_ = true; }
    SceneID getSceneID() override { return SceneID::SPLASH; }

    void onServerResponse(MessageID id, const MessageDocument& document);
    // Copies the user-data reply (14) into UserData.
    void onUserData(const MessageDocument& document);
    // Opens the lobby as reply 31 does.
    void onLoadSave(const MessageDocument& document);
    void updateCheckStartup(float dt);
    void updateLoading(float dt);

    bool isLoaded() const { return loaded_; }
    double getElapsed() const { return elapsed_; }
    const std::vector<eng::ui::TextBMFont*>& getDots() const { return dots_; }

  private:
    void openGate();
    void deferredStart();
    // After reply 31: the notice of the charge, when the server booked one for request 30.
    void noteForceQuitCharge();
    // The money spent under kForceQuitReason in the book since its last flush.
    static double forceQuitBooked();

    eng::ui::TextBMFont* dot1_ = nullptr;
    eng::ui::TextBMFont* dot2_ = nullptr;
    eng::ui::TextBMFont* dot3_ = nullptr;
    std::vector<eng::ui::TextBMFont*> dots_;
    bool loaded_ = false;
    double elapsed_ = 0.0;
    double forceQuitBookedBefore_ = 0.0;  // when request 30 was sent
    bool savedMatchAsked_ = false;
};
