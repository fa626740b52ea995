// The leaderboards popup: built from its layout, its texts in the player's language and again
// after a language change, every button's click sound, the leaderboard buttons leaving it open and
// the close button closing it.

#include <gtest/gtest.h>

#include "client/board_manager.h"
#include "core/notification_manager.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/support/lobby_fixture.h"

namespace {

using lobby_test::LobbyTest;
using State = InterfacePopupBoard::State;

// Installs the popup's creator, builds the popup through BoardManager and attaches it to the
// scene. open() returns null when creation fails, so each test asserts on the result before
// touching it. One test builds the popup without open(), because there a null result is what it
// expects.
class LeaderboardPopupTest : public LobbyTest {
  protected:
    LeaderboardPopup* open() {
        install<LeaderboardPopup>(LEADERBOARD_POPUP);
        LeaderboardPopup* popup = BoardManager::createLeaderboardPopup();
        EXPECT_NE(popup, nullptr);
        if (popup) {
            EXPECT_EQ(popup->getTag(), LEADERBOARD_POPUP);
            popup->attach(scene, 300);
            runFor(0.3);
        }
        return popup;
    }
};

TEST_F(LeaderboardPopupTest, ShowsItsTextsAndRelabelsOnALanguageChange) {
    LeaderboardPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* widget;
        int id;
    } texts[] = {{"TextHint", 37},
                 {"TextTitle", 42},
                 {"ButtonBillionaireClub/Label", 43},
                 {"ButtonMillionaireClub/Label", 44},
                 {"ButtonLevelClub/Label", 45}};
    const auto check = [&](Language language) {
        for (const auto& [path, id] : texts) {
            const std::string name(path);
            // "ButtonLevelClub/Label" is split at index 15 into the button and its child. Without
            // a slash the position is npos, and substr then returns the whole name.
            const std::size_t slash = name.find('/');
            const eng::Node* widget = find(popup, name.substr(0, slash));
            if (slash != std::string::npos) {
                // The label is looked up under its own button because three buttons have a child
                // of that name, and a search from the popup could not tell them apart. A button
                // that was not found stays null and is not dereferenced.
                widget = widget ? widget->getChildByName(name.substr(slash + 1)) : nullptr;
            }
            EXPECT_EQ(textOf(widget), text(id)) << path << " in " << static_cast<int>(language);
        }
    };
    check(Language::VIETNAMESE);
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    // Posted after the language has been set, so that the popup finds the new language in force
    // when it reads its texts again.
    NotificationManager::getInstance()->postNotification(
        CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(1)}}));
    // A literal beside the table check, which takes its expected texts from the text manager and
    // would not notice if the language had never changed.
    EXPECT_EQ(textOf(find(popup, "TextTitle")), "Leaderboards");
    check(Language::ENGLISH);
}

TEST_F(LeaderboardPopupTest, LeaderboardButtonsClickAndStayOpenTheCloseButtonCloses) {
    LeaderboardPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    takeSounds(SoundEvent::BUTTON_CLICK);
    for (const char* button :
         {"ButtonBillionaireClub", "ButtonMillionaireClub", "ButtonLevelClub"}) {
        tap(find(popup, button));
        EXPECT_EQ(takeSounds(SoundEvent::BUTTON_CLICK), 1) << button;
        EXPECT_EQ(popup->getState(), State::OPEN) << button;
        EXPECT_EQ(popup->getParent(), scene) << button;
    }
    // Closing takes the popup off the scene, which may drop the last reference; the extra one
    // keeps the pointer usable for the checks until release().
    popup->retain();
    tap(find(popup, "ButtonClose"));
    EXPECT_EQ(takeSounds(SoundEvent::BUTTON_CLICK), 1);
    EXPECT_EQ(popup->getState(), State::CLOSED);
    // The state is CLOSED right after the tap, but the node leaves the scene a little later.
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(LeaderboardPopupTest, AMissingLayoutBuildsNoPopupSoNothingCoversTheScreen) {
    eng::FileUtils::getInstance()->setAssetRoot(overlayFolder());  // no layouts there
    install<LeaderboardPopup>(LEADERBOARD_POPUP);
    // Creation fails as a whole and returns null, not an empty popup, so a caller has to check
    // before attaching.
    EXPECT_EQ(BoardManager::createLeaderboardPopup(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
