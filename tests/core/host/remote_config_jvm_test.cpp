// Remote configuration against an embedded Java VM: the getters pass key and default to the
// host's FirebaseRC and return its answer; a remote data text replaces the asset file whenever
// it is not empty.

#include <gtest/gtest.h>

#include "core/host/remote_config.h"
#include "core/host/remote_config_files.h"
#include "engine/jni_embedded_jvm.h"

namespace {

using remote_config_test::AssetTree;
using remote_config_test::kBetFile;

class RemoteConfigJvmTest : public jvm_test::EmbeddedJvmTest {
  protected:
    void SetUp() override {
        jvm_test::EmbeddedJvmTest::SetUp();
        assets_.write("data/list_bet.json", kBetFile);
    }
    AssetTree assets_;
};

TEST_F(RemoteConfigJvmTest, GettersReturnTheRemoteValueAndPassKeyAndDefault) {
    jvm_test::setRemote("bot_sort_deal_card", "65");
    jvm_test::setRemote("function_show_ads", "false");
    jvm_test::setRemote("function_jackpot_require_money_minimum", "12500.75");
    jvm_test::setRemote("function_long", "-9007199254740993");
    jvm_test::setRemote("function_developer_name", "Nh\xC3\xA0 Quillmoor");

    EXPECT_EQ(RemoteConfig::getInteger("bot_sort_deal_card", 80), 65);
    EXPECT_FALSE(RemoteConfig::getBoolean("function_show_ads", true));
    EXPECT_DOUBLE_EQ(RemoteConfig::getDouble("function_jackpot_require_money_minimum", 1.0),
                     12500.75);
    EXPECT_EQ(RemoteConfig::getLong("function_long", 0), -9007199254740993LL);
    EXPECT_EQ(RemoteConfig::getString("function_developer_name", "Quillmoor Game"),
              "Nh\xC3\xA0 Quillmoor");
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseRC.getInteger(\"bot_sort_deal_card\", 80)\n"
              "FirebaseRC.getBoolean(\"function_show_ads\", true)\n"
              "FirebaseRC.getDouble(\"function_jackpot_require_money_minimum\", 1.0)\n"
              "FirebaseRC.getLong(\"function_long\", 0)\n"
              "FirebaseRC.getString(\"function_developer_name\", \"Quillmoor Game\")");
}

TEST_F(RemoteConfigJvmTest, EveryCallReadsTheCurrentRemoteValue) {
    jvm_test::setRemote("function_mailbox_checked_limit", "100");
    EXPECT_EQ(RemoteConfig::getInteger("function_mailbox_checked_limit", 1), 100);
    jvm_test::setRemote("function_mailbox_checked_limit", "7");
    EXPECT_EQ(RemoteConfig::getInteger("function_mailbox_checked_limit", 1), 7);
}

TEST_F(RemoteConfigJvmTest, NullRemoteTextReadsAsEmpty) {
    jvm_test::setRemote("function_suggest_update_data", "<null>");
    EXPECT_EQ(RemoteConfig::getString("function_suggest_update_data", "unused"), "");
}

TEST_F(RemoteConfigJvmTest, RemoteDataTextOverlaysTheAssetFile) {
    struct Case {
        const char* remote;  // nullptr: the host holds no value for the key
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, kBetFile},         // host answers the empty default: the file
        {"", kBetFile},              // empty remote text: the file
        {"<null>", kBetFile},        // null remote text: the file
        {" ", " "},                  // one space is not empty: the file is not used
        {"{not json", "{not json"},  // a remote text always wins, valid JSON or not
        {"{\"bets\":[7]}", "{\"bets\":[7]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "(absent)");
        jvm_test::clearRemote();
        if (c.remote != nullptr) {
            jvm_test::setRemote("function_bet_data", c.remote);
        }
        EXPECT_EQ(RemoteConfig::getStringData("function_bet_data", "list_bet.json"), c.expected);
        EXPECT_EQ(jvm_test::takeHostLog(), "FirebaseRC.getString(\"function_bet_data\", \"\")");
    }
}

TEST_F(RemoteConfigJvmTest, DataTextWithoutKeyOrFileAsksNothing) {
    jvm_test::setRemote("function_bet_data", "{\"bets\":[7]}");
    EXPECT_EQ(RemoteConfig::getStringData("", "list_bet.json"), "");
    EXPECT_EQ(RemoteConfig::getStringData("function_bet_data", ""), "");
    EXPECT_EQ(jvm_test::takeHostLog(), "");
}

TEST_F(RemoteConfigJvmTest, HostThatThrowsGivesTheDefault) {
    jvm_test::setThrowing(true);
    EXPECT_EQ(RemoteConfig::getInteger("bot_sort_deal_card", 80), 80);
    EXPECT_TRUE(RemoteConfig::getBoolean("function_show_ads", true));
    EXPECT_EQ(RemoteConfig::getStringData("function_bet_data", "list_bet.json"), kBetFile);
    jvm_test::setThrowing(false);
}

}  // namespace
