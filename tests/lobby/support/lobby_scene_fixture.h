#pragma once

// The common ground of the lobby scene's tests: the server's ground (a fresh in-memory store, a
// fixed clock and time zone, the repository's assets with their layouts, texts and sprite sheets),
// a writable folder of its own, the silent audio engine, a fresh director with a running scene, the
// buses and the transport, the real offline server with the match engine, the screens of the
// client framework and of the lobby as the program installs them, a recording builder in place of
// the gameplay scene, and every singleton torn down afterwards.
//
// The clock moves with the frames (runFor), so the hourly countdown and every delayed call-back
// run on virtual time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/message_handler.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/value.h"
#include "server/support/server_fixture.h"
#include "support/temp_folder.h"

class LobbyScene;

namespace eng {
class Director;
class Scene;
class SilentAudioEngine;
namespace ui {
class Widget;
}
}  // namespace eng

namespace lobby_test {

// What the gameplay builder was asked to build.
struct GameSceneRequest {
    int city = -1;
    int table = -1;
    int rule = -1;
    double bet = -1;
    float bonus = -1;
    bool jackpot = false;
};

class LobbySceneTest : public ::testing::Test, public server_test::ServerState {
  protected:
    LobbySceneTest();
    void SetUp() override;
    void TearDown() override;

    // The first start: the server prepares its record (and the match engine is installed), as
    // the start-up scene does before the lobby opens.
    void startServer();
    // Opens the lobby as the program does (SceneManager::openScene), without a frame.
    LobbyScene* openLobby();
    // The lobby scene shown now (or coming in); null when another screen is shown.
    LobbyScene* lobby() const;
    // A running scene without a screen, for the boards' own tests.
    void runPlainScene();

    // Frames of 1/60 s until the seconds have passed, the clock moving with them.
    void runFor(double seconds);
    void frame() { runFor(1.0 / 60.0); }
    // Moves the clock on without a frame.
    void advanceClock(double seconds);

    // The ids of the requests the screens queued for the next frame, oldest first.
    std::vector<int> pendingRequestIds() const;
    // The requests' texts.
    std::vector<std::string> pendingRequests() const;
    // The requests that reached the server's end since the last take, with their ids.
    std::vector<std::pair<int, std::string>> takeRequests();
    std::vector<int> takeRequestIds();
    // Steps frames (at least one) until a request of the id has reached the server, which has
    // then answered it; its text (taken from the log), or "" when none came within the seconds.
    std::string awaitRequest(int id, double seconds);
    // The texts of the messages that reached the screens since the last take, with their ids.
    std::vector<std::pair<int, std::string>> takeReplies();
    // The ids alone.
    std::vector<int> takeReplyIds();

    // A reply as the server would send it: queued on the transport and delivered in one frame.
    void deliver(const std::string& json);
    // A message posted on the bus at once (for the dispatcher's own tests).
    void post(int id, const std::string& json);
    void notify(int id, const eng::Value& value);

    // Widgets of the lobby, found from its "Root".
    eng::ui::Widget* widget(const std::string& name) const;
    // The popup on the lobby scene with that tag, null when there is none.
    eng::Node* popup(int tag) const;
    std::vector<eng::Node*> popups(int tag) const;

    // Touches at a node's centre: a tap (began then ended), or one phase.
    void tap(eng::Node* node);
    void touch(eng::Node* node, eng::EventTouch::EventCode code);
    void touchAt(const eng::Vec2& point, eng::EventTouch::EventCode code);
    void backKey();
    static eng::Vec2 centreOf(eng::Node* node);

    // The sound effects played since the last take, as file paths.
    std::vector<std::string> takeEffects();
    int clicksIn(const std::vector<std::string>& effects) const;

    // The first start as far as the lobby: the first answers read, the welcome gift collected
    // (the money then 100,000) and the avatar board that follows it closed; the city panels have
    // grown.
    LobbyScene* enterWithGift();
    // Closes (at once) every popup on the lobby and on the engine scene.
    void closePopups();

    // The player's answers to the real dialogs, given by tapping their buttons: the reward's
    // collect button, the notice's OK, the question's yes or no.
    void claim(eng::Node* reward);
    void pressOk(eng::Node* notice);
    void answer(eng::Node* question, bool yes);
    // The text a text widget or label shows; "<no text>" for null.
    static std::string textOf(eng::Node* node);
    // The text of an id in the language now chosen.
    static std::string text(int id);
    // The text of the widget of that name below the node; "<none>" when there is no such widget.
    static std::string textIn(eng::Node* node, const std::string& name);
    // What a real question shows: "first line|second line|yes|no|width x height" (the second
    // line empty while hidden); "<none>" for null.
    static std::string questionOf(eng::Node* question);
    // What a real notice shows: "message|button|width x height"; "<none>" for null.
    static std::string noticeOf(eng::Node* notice);
    // The popups of a class on the node, oldest first.
    template <typename Popup>
    static std::vector<Popup*> childrenOf(eng::Node* node) {
        std::vector<Popup*> found;
        if (node != nullptr) {
            for (eng::Node* child : node->getChildren()) {
                if (auto* popup = dynamic_cast<Popup*>(child)) {
                    found.push_back(popup);
                }
            }
        }
        return found;
    }

    // A data file found before the shipped one of the same name (the first search path).
    void writeData(const std::string& name, const std::string& text) const;

    // The more-games list as its data file holds it, one entry per game (package, icon in every
    // language, highlight, store link).
    struct Game {
        std::string package;
        std::string icon;
        int highlight = 0;
        std::string link;
    };
    static std::string gamesData(const std::vector<Game>& games);

    // The money the server keeps for the player.
    static void setServerMoney(double money);

    eng::Director* director = nullptr;
    std::vector<GameSceneRequest> gameScenes;

  private:
    test_support::TempFolder writable_;
    test_support::TempFolder overlay_;
    std::int64_t micros_ = 0;
    struct Listener;
    Listener* listener_ = nullptr;
    std::vector<std::pair<int, std::string>> replies_;
    std::vector<std::pair<int, std::string>> requests_;
};

}  // namespace lobby_test
