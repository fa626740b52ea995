// Replies the lobby cannot trust: members missing or of another type, lists of things that are no
// entries, documents that are no objects. None may crash the lobby; each reads the defaults.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "core/message_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;

constexpr int kReplies[] = {4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                            27, 29, 33, 37, 41, 43, 45, 47, 49, 55};

// Bodies that are wrong in every way the lobby reads them.
const std::vector<std::string>& badBodies() {
    static const std::vector<std::string> bodies = {
        "",
        R"("result":"1","money":"lots","city_id":[],"table_id":{},"bet":null,"rule":"x")",
        R"("result":1,"money":null,"list_cities":{"city_id":1},"list_tables":"tables",)"
        R"("mailbox_list":7,"savior_list":{"savior_type":0},"notifications":"none")",
        R"("result":1,"list_cities":[1,null,"x",{"city_id":"1"},{"city_id":1,"city_status":"open",)"
        R"("city_price":"free","city_name":5}],"list_tables":[[],{"table_id":null}],)"
        R"("mailbox_list":[1,"reward",{"mailbox_type":7}],"savior_list":[null,{"savior_type":1,)"
        R"("video_reward_enable":1}])",
        R"("result":-1,"require":"much","count_down_time":"soon","free_money":[],"ads_money":{})",
        R"("result":3,"bonus_money":"x","welcome_back_day":"y","suggest_content":"not json",)"
        R"("suggest_version":"9","rating_state":"2","rating_condition":3)",
        R"("result":1,"min_bet":1e308,"max_bet":-1e308,"lucky_bonus":1e300,"level":-5,)"
        R"("level_exp":2147483647,"next_exp":0,"money":1e300)",
    };
    return bodies;
}

class BadRepliesTest : public LobbySceneTest {};

TEST_F(BadRepliesTest, EveryHandledReplyToleratesMissingAndMistypedMembers) {
    LobbyScene* scene = enterWithGift();
    ASSERT_NE(scene, nullptr);
    for (int id : kReplies) {
        for (const std::string& body : badBodies()) {
            if (id == RESPONSE_JOIN_GAME && body.rfind(R"("result":1,)", 0) == 0) {
                continue;  // a join that succeeds leaves the lobby (its defaults: the join tests)
            }
            const std::string text =
                "{\"message_id\":" + std::to_string(id) + (body.empty() ? "" : ",") + body + "}";
            deliver(text);
            runFor(0.2);
            ASSERT_EQ(lobby(), scene) << text;
            closePopups();
        }
    }
    runFor(2.0);  // every delayed call-back has run
    EXPECT_EQ(lobby(), scene);
}

TEST_F(BadRepliesTest, DocumentsThatAreNoObjectsAreIgnoredOrReadAsEmpty) {
    LobbyScene* scene = enterWithGift();
    for (int id : kReplies) {
        for (const char* text : {"[]", "7", "null", "\"text\""}) {
            post(id, text);
            runFor(0.05);
            ASSERT_EQ(lobby(), scene) << id << " " << text;
            closePopups();
        }
    }
    // A reply the lobby does not subscribe to reaches no handler.
    scene->onServerResponse(static_cast<MessageID>(31), JsonHelper::parseStringToJson("{}"));
    EXPECT_EQ(lobby(), scene);
}

TEST_F(BadRepliesTest, TheProfileReadsItsDefaults) {
    LobbyScene* scene = enterWithGift();
    post(RESPONSE_USER_PROFILE, R"({"message_id":4})");
    EXPECT_EQ(UserData::getInstance()->getUserName(), "");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 0);
    EXPECT_TRUE(scene->getPlaces().empty());
    EXPECT_EQ(scene->getMailboxData(), "null");
    EXPECT_FALSE(widget("ButtonMail")->getChildByName("ImageNotify")->isVisible());
    EXPECT_TRUE(UserData::getInstance()->isEnableInterferingAds());
    // A city without a price costs 1; a status the controller does not know is kept as given.
    post(RESPONSE_USER_PROFILE,
         R"({"message_id":4,"money":0,"list_cities":[{"city_id":3,"city_status":9}]})");
    ASSERT_EQ(scene->getPlaces().size(), 1u);
    EXPECT_EQ(scene->getPlaces()[0]->getPrice(), 1);
    EXPECT_EQ(static_cast<int>(scene->getPlaces()[0]->getState()), 9);
    // An experience beyond the level's need fills the slider; a need of 0 does not divide.
    auto* slider = dynamic_cast<eng::ui::Slider*>(widget("LevelSlider"));
    post(RESPONSE_USER_PROFILE, R"({"message_id":4,"level_exp":50,"next_exp":10})");
    EXPECT_EQ(slider->getPercent(), 100);
    post(RESPONSE_USER_PROFILE, R"({"message_id":4,"level_exp":5,"next_exp":0})");
    EXPECT_EQ(slider->getPercent(), 100);
    post(RESPONSE_USER_PROFILE, R"({"message_id":4,"level_exp":0,"next_exp":0})");
    EXPECT_EQ(slider->getPercent(), 0);
    post(RESPONSE_USER_PROFILE, R"({"message_id":4,"level_exp":-5,"next_exp":10})");
    EXPECT_EQ(slider->getPercent(), 0);
    post(RESPONSE_USER_PROFILE, R"({"message_id":4,"level_exp":7,"next_exp":36})");
    EXPECT_EQ(slider->getPercent(), 19);
    // An avatar reply before any avatar node changes only the player model.
    EXPECT_EQ(lobby(), scene);
}

}  // namespace
