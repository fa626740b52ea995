// The reward popup (its opening sound, texts, the collect button that runs the callback once and
// closes, the closing flags that are off) and the update suggestion (its texts, the custom text
// and the language change, Later, Update, and the back key and taps outside that close it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/reward_popup.h"
#include "client/suggest_update_popup.h"
#include "client/support/dialog_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

using client_test::DialogTest;
using State = InterfacePopupBoard::State;

// Fixture for both popups. It keeps a reference to each suggestion it opens, so a test can still
// ask a closed one for its parent.
class RewardAndUpdatePopupTest : public DialogTest {
  protected:
    // Sets the text before attaching, lets the opening animation run, then empties the recorded
    // effects, so a test sees only the sounds of its own actions.
    SuggestUpdatePopup* openSuggestion(const std::string& custom) {
        SuggestUpdatePopup* popup = BoardManager::createSuggestUpdatePopup();
        popup->initValue(custom);
        popup->attach(scene, 300);
        runFor(0.3);
        takeEffects();
        popup->retain();
        held.push_back(popup);
        return popup;
    }
    // Gives the references back before the base class takes its part down.
    void TearDown() override {
        for (eng::Node* node : held) {
            node->release();
        }
        DialogTest::TearDown();
    }
    // Holds one reference per suggestion opened; TearDown() releases them.
    std::vector<eng::Node*> held;
};

TEST_F(RewardAndUpdatePopupTest, TheRewardPopupSoundsWhenBuiltAndItsCollectButtonEndsItOnce) {
    RewardPopup* popup = BoardManager::createRewardPopup();
    // The popup is not attached yet, so the sound comes from building it, not from showing it.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::REWARD_POPUP_OPEN)});
    EXPECT_EQ(popup->getTag(), REWARD_POPUP);
    popup->attach(scene, 300);
    popup->setContent(text(88));
    auto* collect = find<eng::ui::Button>(popup, "ButtonGetGold");
    // Disabled by hand first, so the check below proves that setRewardContent() enables the
    // button.
    collect->setEnabled(false);
    popup->setRewardContent("+25.000");
    EXPECT_TRUE(collect->isEnabled());
    int claims = 0;
    popup->setClaimRewardCallback([&claims] { ++claims; });
    EXPECT_EQ(textOf(popup, "TextContent"), text(88));
    EXPECT_EQ(textOf(collect, "Label"), "+25.000");
    runFor(0.3);

    // Neither the back key nor a tap outside ends it.
    back();
    tapOutside();
    runFor(0.3);
    EXPECT_EQ(popup->getState(), State::OPEN);

    popup->retain();
    tap(collect);
    // The callback runs with the tap, before the closing animation has had any time.
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK),
                                                       effect(SoundEvent::RECEIVE_MONEY)}));
    EXPECT_FALSE(collect->isEnabled());
    tap(collect);  // disabled while it closes
    EXPECT_EQ(claims, 1);
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(RewardAndUpdatePopupTest, ARewardPopupWithoutCallbackStillSoundsDisablesAndCloses) {
    RewardPopup* popup = BoardManager::createRewardPopup();
    popup->attach(scene, 300);
    popup->setRewardContent("+1.000");
    runFor(0.3);
    // Drops the opening sound, so the two effects counted below are the tap's own.
    takeEffects();
    popup->retain();
    tap(find(popup, "ButtonGetGold"));
    EXPECT_EQ(takeEffects().size(), 2u);
    EXPECT_FALSE(find<eng::ui::Button>(popup, "ButtonGetGold")->isEnabled());
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(RewardAndUpdatePopupTest,
       TheSuggestionShowsItsTextsKeepsTheDefaultForAnEmptyOneAndRereadsIt) {
    SuggestUpdatePopup* plain = openSuggestion("");
    EXPECT_EQ(plain->getTag(), SUGGEST_UPDATE_POPUP);
    EXPECT_NE(find<eng::ui::Text>(plain, "TextContent"), nullptr);  // a plain text
    EXPECT_EQ(textOf(plain, "TextContent"), text(86));
    EXPECT_EQ(textOf(find(plain, "ButtonLater"), "Label"), text(84));
    EXPECT_EQ(textOf(find(plain, "ButtonUpdate"), "Label"), text(85));
    // Closes without the animation, so the first suggestion is off the scene before the second
    // opens. The fixture's reference keeps the object alive.
    plain->close(true);

    SuggestUpdatePopup* custom = openSuggestion("Version 3 has new tables!");
    EXPECT_EQ(textOf(custom, "TextContent"), "Version 3 has new tables!");
    // A language change rereads every text, so the custom text gives way to the standard one in
    // the new language.
    switchLanguage(Language::ENGLISH);
    EXPECT_EQ(textOf(custom, "TextContent"), "A new version is out. Update for the best game.");
    EXPECT_EQ(textOf(find(custom, "ButtonUpdate"), "Label"), "Update");
}

TEST_F(RewardAndUpdatePopupTest, EveryWayOutOfTheSuggestionClosesIt) {
    // Each way gets a suggestion of its own, as the one before it is closed.
    enum class Way { LATER, UPDATE, BACK, OUTSIDE };
    for (Way way : {Way::LATER, Way::UPDATE, Way::BACK, Way::OUTSIDE}) {
        SuggestUpdatePopup* popup = openSuggestion("");
        switch (way) {
            case Way::LATER:
                tap(find(popup, "ButtonLater"));
                break;
            case Way::UPDATE:
                tap(find(popup, "ButtonUpdate"));  // the store page: the host's, none here
                break;
            case Way::BACK:
                back();
                break;
            case Way::OUTSIDE:
                tapOutside();
                break;
        }
        // Only the two buttons click; the back key and a tap outside close the popup silently.
        const std::vector<std::string> clicks =
            way == Way::LATER || way == Way::UPDATE
                ? std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)}
                : std::vector<std::string>{};
        EXPECT_EQ(takeEffects(), clicks) << static_cast<int>(way);
        runFor(0.2);
        EXPECT_EQ(popup->getParent(), nullptr) << static_cast<int>(way);
    }
}

}  // namespace
