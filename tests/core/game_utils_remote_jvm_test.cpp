// The GameUtils operations that follow remote configuration, against the stand-in host: the
// developer's name given remotely, and the rating request going to the host's in-app review while
// its switch is on (and to the screens' own prompt while it is off).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/jni_embedded_jvm.h"

namespace {

class GameUtilsRemoteTest : public jvm_test::EmbeddedJvmTest {
  protected:
    void TearDown() override {
        NotificationManager::destroyInstance();
        jvm_test::EmbeddedJvmTest::TearDown();
    }
    // The host's in-app review calls since the last take.
    static std::vector<std::string> reviews() {
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("StoreService.showInAppReview", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
};

TEST_F(GameUtilsRemoteTest, TheDeveloperNameIsTheRemoteTextUnlessThatIsEmpty) {
    struct Case {
        const char* remote;  // nullptr: no remote value
        std::string shown;
    };
    const Case cases[] = {{nullptr, "Quillmoor Game"},
                          {"", "Quillmoor Game"},
                          {"Lantern Tables", "Lantern Tables"},
                          {"Tr\xE1\xBA\xA7n Studio", "Tr\xE1\xBA\xA7n Studio"}};
    for (const Case& c : cases) {
        jvm_test::clearRemote();
        if (c.remote) {
            jvm_test::setRemote("function_developer_name", c.remote);
        }
        EXPECT_EQ(GameUtils::getDeveloperName(), c.shown) << (c.remote ? c.remote : "<none>");
    }
}

TEST_F(GameUtilsRemoteTest, WithTheInAppReviewSwitchOnTheHostReviewsAndNoPromptIsPosted) {
    std::vector<std::string> prompts;
    NotificationManager::getInstance()->registerNotificationWithData(
        this, SHOW_RATING_AND_REVIEW, [&prompts](void*, int, const eng::Value& value) {
            const eng::ValueMap& map = value.asValueMap();
            prompts.push_back(std::to_string(map.at("state").asInt()) + " " +
                              map.at("condition").asString());
        });

    jvm_test::setRemote("function_rating_in_app_review_enable", "true");
    jvm_test::takeHostLog();
    GameUtils::showRatingAndReview(2, "win_streak");
    EXPECT_EQ(reviews(),
              std::vector<std::string>{R"(StoreService.showInAppReview(2, "win_streak"))"});
    EXPECT_TRUE(prompts.empty());

    // Switched off again: the screens open their own prompt and the host is not asked.
    jvm_test::setRemote("function_rating_in_app_review_enable", "false");
    GameUtils::showRatingAndReview(1, "level_up");
    EXPECT_TRUE(reviews().empty());
    EXPECT_EQ(prompts, std::vector<std::string>{"1 level_up"});
}

}  // namespace
