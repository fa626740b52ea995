// Remote configuration with no host: every getter gives the caller's default, and data texts
// come from the asset files.

#include <gtest/gtest.h>

#include "core/host/remote_config.h"
#include "core/host/remote_config_files.h"
#include "engine/jni/jni_helper.h"

namespace {

using remote_config_test::AssetTree;
using remote_config_test::kBetFile;

// Each test gets its own asset tree, and SetUp fills it before the test body runs, so the file
// cases read exactly these four files.
class RemoteConfigWithoutHost : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running; with a Java VM present, the
        // getters could answer from a host and not from their defaults.
        ASSERT_EQ(eng::JniHelper::getJavaVM(), nullptr);
        assets_.write("data/list_bet.json", kBetFile);
        assets_.write("data/empty.json", "");
        // The same name is written under both search paths with different content, so the text
        // that comes back tells which path was searched first.
        assets_.write("cstd/localize.json", "{\"lang\":\"cstd\"}");
        assets_.write("data/localize.json", "{\"lang\":\"data\"}");
    }
    AssetTree assets_;
};

TEST_F(RemoteConfigWithoutHost, GettersReturnTheirDefaults) {
    EXPECT_TRUE(RemoteConfig::getBoolean("function_show_ads", true));
    EXPECT_FALSE(RemoteConfig::getBoolean("function_auto_sign_in_game_service", false));
    EXPECT_EQ(RemoteConfig::getInteger("bot_sort_deal_card", 80), 80);
    // A default of -2^62 does not fit in 32 bits, so it would come back changed if it were
    // narrowed on the way.
    EXPECT_EQ(RemoteConfig::getLong("function_long", -(std::int64_t{1} << 62)),
              -(std::int64_t{1} << 62));
    EXPECT_DOUBLE_EQ(RemoteConfig::getDouble("function_jackpot_require_money_minimum", 1e15), 1e15);
    EXPECT_EQ(RemoteConfig::getString("function_developer_name", "Quillmoor Game"),
              "Quillmoor Game");
    EXPECT_EQ(RemoteConfig::getString("function_suggest_update_data", ""), "");
}

TEST_F(RemoteConfigWithoutHost, DataTextFallsBackToTheAssetFile) {
    struct Case {
        const char* key;
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"function_bet_data", "list_bet.json", kBetFile},
        {"function_localize_text", "localize.json", "{\"lang\":\"cstd\"}"},  // first search path
        {"function_empty", "empty.json", ""},           // exists, empty: returned as it is
        {"function_missing", "no_such_file.json", ""},  // exists nowhere
        {"", "list_bet.json", ""},                      // no key
        {"function_bet_data", "", ""},                  // no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.file);
        // An empty result has several causes here: an existing empty file, a missing file, an
        // empty key or an empty file name.
        EXPECT_EQ(RemoteConfig::getStringData(c.key, c.file), c.expected);
    }
}

}  // namespace
