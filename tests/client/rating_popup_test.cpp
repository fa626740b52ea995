// The rating prompt and its thank-you dialog: the texts, the stars' glitter and choice, Submit
// before and after a choice (request 38), the server's answer (reply 39 from the real offline
// server, and replies that carry a failure or bad members), Later, the closing flags, the
// subscription while on screen, and the short-cut that opens the prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/rating_popup.h"
#include "client/rating_popup_thank.h"
#include "client/screen_shortcuts.h"
#include "client/support/dialog_fixture.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/server_offline.h"

namespace {

using client_test::DialogTest;
using State = InterfacePopupBoard::State;
using ThankType = RatingPopupThank::Type;

// Fixture for the prompt and its thank-you. The tests open the prompt through the short-cut, find
// its nodes by name, and get an answer either from the real offline server or from reply(), which
// posts one by hand.
class RatingPopupTest : public DialogTest {
  protected:
    // Runs for each test, including those that never create the offline server, so none inherits a
    // server that would answer its requests.
    void TearDown() override {
        ServerOffline::destroyInstance();
        DialogTest::TearDown();
    }
    // Opens with rating 2 and condition "win_streak", the values the first test reads back.
    // EXPECT_NE records a missing prompt but does not stop the test, so the result can still be
    // null.
    RatingPopup* open() {
        ScreenShortcuts::showRatingPopup(scene, 2, "win_streak");
        auto* prompt = dynamic_cast<RatingPopup*>(scene->getChildByTag(RATING_POPUP));
        EXPECT_NE(prompt, nullptr);
        return prompt;
    }
    // Stars are numbered from 1 to 5, so i = 3 looks for "Star3".
    static eng::Node* star(eng::Node* prompt, int i) {
        return find(prompt, "Star" + std::to_string(i));
    }
    // The fill is a child of its star, so its opacity and scale are separate from those the star
    // has when it wiggles.
    static eng::Node* fill(eng::Node* prompt, int i) {
        return star(prompt, i)->getChildByName("SpriteFill");
    }
    // Counts a star only at full opacity, so one in mid-fade is left out. The numbers come out
    // ascending, which lets tests compare with {1, 2, 3}.
    static std::vector<int> lit(eng::Node* prompt) {
        std::vector<int> on;
        for (int i = 1; i <= 5; ++i) {
            if (fill(prompt, i)->getOpacity() == 255) {
                on.push_back(i);
            }
        }
        return on;
    }
    // Posts under the constant id whatever the JSON holds, so even "[]", which has no message_id,
    // goes out as a rating answer.
    static void reply(const std::string& json) {
        MessageHandler::getInstance()->postMessage(RESPONSE_RATING_SUBMIT,
                                                   JsonHelper::parseStringToJson(json));
    }
    // Null while no thank-you is on the scene. It yields a single child, so it cannot show whether
    // there are two.
    RatingPopupThank* thanks() const {
        return dynamic_cast<RatingPopupThank*>(scene->getChildByTag(RATING_POPUP_THANK));
    }
};

TEST_F(RatingPopupTest, ThePromptOpensWithItsTextsAndTheStarsGlitterOnceInTurn) {
    ScreenShortcuts::showRatingPopup(nullptr, 2, "x");  // no parent: nothing
    RatingPopup* prompt = open();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 300);
    EXPECT_EQ(prompt->getStateRating(), 2);
    EXPECT_EQ(prompt->getConditionOpen(), "win_streak");
    EXPECT_EQ(textOf(prompt, "TextTitle"), "Bạn thấy Velmora thế nào?");
    EXPECT_EQ(textOf(prompt, "TextContent"), text(53));
    EXPECT_EQ(textOf(find(prompt, "ButtonSubmit"), "Label"), text(57));
    EXPECT_EQ(textOf(find(prompt, "ButtonLater"), "Label"), text(58));
    EXPECT_TRUE(lit(prompt).empty());
    EXPECT_TRUE(prompt->isAnimatingStars());

    // 0.85 s lies between the two starts. The check asks only for more than 0, so it does not
    // depend on how far star 1's fade has got.
    runFor(0.85);  // star 1 lights at 0.80 s, star 2 at 0.88 s
    EXPECT_GT(fill(prompt, 1)->getOpacity(), 0);
    EXPECT_EQ(fill(prompt, 2)->getOpacity(), 0);
    runFor(1.2);  // 2.05 s: all lit, at rest
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(fill(prompt, i)->getOpacity(), 255) << i;
        EXPECT_NEAR(fill(prompt, i)->getScale(), 1.37f, 1e-3) << i;
    }
    runFor(0.5);  // 2.55 s: faded out together
    EXPECT_TRUE(lit(prompt).empty());

    // Neither the back key nor a tap outside closes it.
    back();
    tapOutside();
    // A prompt that flies away is off the scene within 0.45 s, so half a second would show a close
    // that had wrongly begun.
    runFor(0.5);
    EXPECT_EQ(prompt->getParent(), scene);
}

TEST_F(RatingPopupTest, ChoosingStarsLightsThatManyAndAChoiceDuringTheGlitterStopsIt) {
    RatingPopup* prompt = open();
    // At 1.0 s stars 1 and 2 have begun to light, so the tap has to override values that are being
    // animated.
    runFor(1.0);  // the glitter runs
    tap(star(prompt, 3));
    EXPECT_FALSE(prompt->isAnimatingStars());
    EXPECT_EQ(lit(prompt), (std::vector<int>{1, 2, 3}));
    // All five are checked, not just the chosen three: an action left on any fill could change it
    // after the choice.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(fill(prompt, i)->getScale(), 1.37f) << i;
        EXPECT_EQ(fill(prompt, i)->getNumberOfRunningActions(), 0u) << i;
    }
    EXPECT_TRUE(find<eng::ui::Button>(prompt, "ButtonSubmit")->isEnabled());
    // The pulse is read twice: enlarged after 0.1 s and back at its normal size after 0.3 s.
    runFor(0.1);
    EXPECT_GT(find(prompt, "ButtonSubmit")->getScale(), 1.05f);  // the pulse
    runFor(0.2);
    EXPECT_FLOAT_EQ(find(prompt, "ButtonSubmit")->getScale(), 1.0f);

    // Going from 5 down to 2 must switch stars 3, 4 and 5 off again, not only light new ones.
    tap(star(prompt, 5));
    tap(star(prompt, 2));
    EXPECT_EQ(lit(prompt), (std::vector<int>{1, 2}));
    EXPECT_EQ(prompt->getChosenStars(), 2);
    // Longer than the glitter's whole run of about 2.55 s, so a leftover or restarted one would
    // have touched the fills.
    runFor(3.0);
    EXPECT_EQ(lit(prompt), (std::vector<int>{1, 2}));  // no glitter comes back
}

TEST_F(RatingPopupTest, SubmitBeforeAChoiceOnlyWigglesTheStarsAndAfterOneSendsThem) {
    RatingPopup* prompt = open();
    runFor(0.3);
    // Empties the recorded effects, so the next call returns only the sound of the Submit tap.
    takeEffects();
    tap(find(prompt, "ButtonSubmit"));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    EXPECT_TRUE(pendingRequests().empty());
    // The wiggle peaks near 1.3 at 0.2 s and is over by 0.35 s. Star 4 stands for the row, as
    // nothing is chosen yet.
    runFor(0.2);
    EXPECT_NEAR(star(prompt, 4)->getScale(), 1.3f, 0.02f);
    runFor(0.15);
    EXPECT_NEAR(star(prompt, 4)->getScale(), 1.0f, 1e-3);

    tap(star(prompt, 4));
    tap(find(prompt, "ButtonSubmit"));
    // The whole string is compared, so the member order and the star count being a number, not a
    // string, are checked too.
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":38,"rating_star":4})"});
    runFor(1.0);
    EXPECT_EQ(prompt->getParent(), scene);  // it waits for the answer
}

TEST_F(RatingPopupTest, TheServersAnswerFliesThePromptAwayIntoTheThankYouOfItsRating) {
    // Creating the instance is enough to have requests answered; the tests above never do so and
    // get no answer.
    ServerOffline::getInstance();
    // The two rows sit on either side of the limit: 3 stars is still a low rating, 4 already leads
    // to the store review.
    const struct {
        int stars;
        ThankType type;
        int textId;
    } cases[] = {{3, ThankType::LOW_RATING, 55}, {4, ThankType::STORE_REVIEW, 56}};
    for (const auto& row : cases) {
        RatingPopup* prompt = open();
        runFor(0.3);
        // The fly-away ends by taking the prompt off the scene. This reference keeps it and its
        // Root readable until the release below.
        prompt->retain();
        tap(star(prompt, row.stars));
        tap(find(prompt, "ButtonSubmit"));
        frame();  // the server answers in the next frame
        // CLOSED is set when the fly-away starts, while the parent goes only at its end.
        EXPECT_EQ(prompt->getState(), State::CLOSED) << row.stars;
        eng::Node* root = find(prompt, "Root");
        const float startY = root->getPositionY();
        // Still in flight at 0.2 s, so no thank-you yet; by 0.45 s the prompt is gone and the
        // thank-you stands in its place.
        runFor(0.2);
        EXPECT_EQ(thanks(), nullptr);
        runFor(0.25);
        EXPECT_EQ(prompt->getParent(), nullptr) << row.stars;
        EXPECT_NEAR(root->getPositionY() - startY, 80.0f, 0.5f);
        EXPECT_EQ(root->getOpacity(), 0);
        // The test still holds the prompt, so the subscription ended with its leaving the scene,
        // not with its destruction.
        EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_RATING_SUBMIT), 0u);
        prompt->release();

        RatingPopupThank* thank = thanks();
        ASSERT_NE(thank, nullptr) << row.stars;
        EXPECT_EQ(thank->getParent(), scene);
        EXPECT_EQ(thank->getLocalZOrder(), 300);
        EXPECT_EQ(thank->getType(), row.type);
        EXPECT_EQ(textOf(thank, "TextContent"), text(row.textId));
        EXPECT_EQ(textOf(thank, "TextTitle"), text(54));
        ASSERT_TRUE(thank->getCallbackOK());  // set, and empty of effect
        runFor(0.3);
        thank->retain();
        // Closing the thank-you here leaves the scene clear, so thanks() in the second round
        // cannot find the first round's dialog.
        tap(find(thank, "ButtonOK"));
        runFor(0.2);
        EXPECT_EQ(thank->getParent(), nullptr);
        thank->release();
    }
}

TEST_F(RatingPopupTest, OnceSubmittedTheRatingIsSentAndAnsweredOnlyOnce) {
    ServerOffline::getInstance();
    RatingPopup* prompt = open();
    runFor(0.3);
    prompt->retain();
    tap(star(prompt, 5));
    eng::Node* submit = find(prompt, "ButtonSubmit");
    tap(submit);
    // No frame runs between the two taps, so the second one meets a prompt that is still waiting;
    // it must not queue a second request.
    tap(submit);  // before the answer
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":38,"rating_star":5})"});
    client_test::MessageLog answers({RESPONSE_RATING_SUBMIT});
    frame();  // the server answers: the prompt flies away
    ASSERT_EQ(answers.ids().size(), 1u);
    EXPECT_EQ(prompt->getState(), State::CLOSED);
    // During the fly-away: neither a tap nor a second answer does anything again.
    tap(star(prompt, 2));
    tap(submit);
    tap(find(prompt, "ButtonLater"));
    EXPECT_TRUE(pendingRequests().empty());
    // Posted by hand while the prompt is CLOSED but still on the scene; handling it would add a
    // second thank-you.
    reply(R"({"message_id":39,"result":1,"rating_star":5})");
    runFor(0.6);
    EXPECT_EQ(prompt->getParent(), nullptr);
    prompt->release();
    // Counted by tag over all children, because thanks() would hide a duplicate.
    int thankYous = 0;
    for (const eng::Node* child : scene->getChildren()) {
        thankYous += child->getTag() == RATING_POPUP_THANK ? 1 : 0;
    }
    EXPECT_EQ(thankYous, 1);

    // A refused answer leaves the prompt open, and the player may submit again.
    RatingPopup* again = open();
    runFor(0.3);
    tap(star(again, 3));
    tap(find(again, "ButtonSubmit"));
    // The refusal is posted before any frame runs, so it comes ahead of the offline server's own
    // answer and the first request is still pending. That is why the list below holds the request
    // twice.
    reply(R"({"message_id":39,"result":0})");
    EXPECT_EQ(again->getState(), State::OPEN);
    tap(find(again, "ButtonSubmit"));
    const std::string sent = R"({"message_id":38,"rating_star":3})";
    EXPECT_EQ(pendingRequests(), (std::vector<std::string>{sent, sent}));
}

TEST_F(RatingPopupTest, AnAnswerWithAFailureOrBadMembersLeavesThePromptOrReadsAsALowRating) {
    RatingPopup* prompt = open();
    runFor(0.3);
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_RATING_SUBMIT), 1u);
    // The cases are a missing result, a zero, a string, a fraction and an array instead of an
    // object. One prompt takes them all in turn, so each must leave it open for the next.
    for (const char* failed : {R"({"message_id":39})", R"({"message_id":39,"result":0})",
                               R"({"message_id":39,"result":"1","rating_star":5})",
                               R"({"message_id":39,"result":1.5,"rating_star":5})", "[]"}) {
        reply(failed);
        EXPECT_EQ(prompt->getState(), State::OPEN) << failed;
    }
    // The result is the number 1, so the answer counts as a success; 0 stars then falls on the low
    // side of the limit.
    reply(R"({"message_id":39,"result":1,"rating_star":"5"})");  // stars unreadable: 0
    runFor(0.5);
    ASSERT_NE(thanks(), nullptr);
    EXPECT_EQ(thanks()->getType(), ThankType::LOW_RATING);
}

TEST_F(RatingPopupTest, LaterFliesThePromptAwayWithoutThanksAndTheThankYouClosesOnBackOrTap) {
    RatingPopup* prompt = open();
    runFor(0.3);
    prompt->retain();
    tap(find(prompt, "ButtonLater"));
    EXPECT_EQ(prompt->getState(), State::CLOSED);
    runFor(0.5);
    EXPECT_EQ(prompt->getParent(), nullptr);
    EXPECT_EQ(thanks(), nullptr);
    prompt->close(true);  // closing again never removes twice
    runFor(0.5);
    prompt->release();

    // One round closes by the back key, the other by a tap outside. Each builds its own thank-you
    // without a prompt before it.
    for (bool byKey : {true, false}) {
        RatingPopupThank* thank = BoardManager::createRatingThankPopup();
        int called = 0;
        thank->setCallbackOK([&called] { ++called; });
        thank->setType(ThankType::LOW_RATING);
        EXPECT_EQ(textOf(thank, "TextContent"), text(55));
        // A valid type was set first, so text 55 remaining shows that the unknown value was
        // ignored.
        thank->setType(static_cast<ThankType>(9));  // no such type: the text stays
        EXPECT_EQ(textOf(thank, "TextContent"), text(55));
        thank->attach(scene, 300);
        runFor(0.3);
        thank->retain();
        if (byKey) {
            back();
        } else {
            tapOutside();
        }
        runFor(0.2);
        EXPECT_EQ(thank->getParent(), nullptr) << byKey;
        EXPECT_EQ(called, 0);  // only OK runs the callback
        thank->release();
    }
}

}  // namespace
