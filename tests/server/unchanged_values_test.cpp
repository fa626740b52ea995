// Values the server writes again unchanged are not committed again: every commit of the store
// file is a synchronous write the player waits for, and one that changes nothing buys nothing.
// A second connection to the store file tells whether anything was committed in between.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/base/kv_store.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"
#include "support/temp_folder.h"

namespace {

using server_test::ServerRoadTest;

// A reader of the store file of its own: SQLite's data version of a connection changes exactly
// when another connection has committed to the database since it was last asked.
class CommitWatch {
  public:
    explicit CommitWatch(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
        last_ = version();
    }
    ~CommitWatch() { sqlite3_close(db_); }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // Whether anything was committed since the last asking.
    bool committed() {
        const long long now = version();
        const bool changed = now != last_;
        last_ = now;
        return changed;
    }

  private:
    long long version() {
        sqlite3_stmt* stmt = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return value;
    }

    sqlite3* db_ = nullptr;
    long long last_ = -1;
};

class UnchangedValuesTest : public ServerRoadTest {
  protected:
    void SetUp() override {
        path_ = folder_.string() + "/store.sqlite";
        eng::KeyValueStore::setInstance(eng::KeyValueStore::open(path_));
        ASSERT_TRUE(eng::KeyValueStore::getInstance()->isPersistent());
        startServer();
        watch_ = std::make_unique<CommitWatch>(path_);
    }

    test_support::TempFolder folder_{"tl_unchanged_values"};
    std::string path_;
    std::unique_ptr<CommitWatch> watch_;
};

TEST_F(UnchangedValuesTest, AProfileRequestCommitsTheVersionCodeOnlyWhenItChanges) {
    ask(R"({"message_id":3,"version_code":17,"where":"lobby"})");
    EXPECT_TRUE(watch_->committed());  // the first asking stores the code (and starts the ladder)
    EXPECT_EQ(text("version_code"), "17");

    for (const char* where : {"lobby", "ingame", "lobby"}) {
        const auto replies =
            ask(std::string(R"({"message_id":3,"version_code":17,"where":")") + where + "\"}");
        EXPECT_EQ(replies.size(), 2U) << where;
        EXPECT_FALSE(watch_->committed()) << where;
    }

    ask(R"({"message_id":3,"version_code":18,"where":"lobby"})");
    EXPECT_TRUE(watch_->committed());
    EXPECT_EQ(text("version_code"), "18");
    // A code stored as something else that reads as the same number is still written out whole.
    setText("version_code", "18 ");
    watch_->committed();
    ask(R"({"message_id":3,"version_code":18,"where":"lobby"})");
    EXPECT_TRUE(watch_->committed());
    EXPECT_EQ(text("version_code"), "18");
}

TEST_F(UnchangedValuesTest, ExperienceIsCommittedOnlyWhenTheMatchEarnsSome) {
    SvrLevel::addLevelExp(7);
    EXPECT_TRUE(watch_->committed());
    const int exp = SvrLevel::getLevelExp();
    const int level = SvrLevel::getLevel();

    SvrLevel::addLevelExp(0);
    EXPECT_FALSE(watch_->committed());
    EXPECT_EQ(SvrLevel::getLevelExp(), exp);
    EXPECT_EQ(SvrLevel::getLevel(), level);

    SvrLevel::addLevelExp(3);
    EXPECT_TRUE(watch_->committed());
    // Ten points are far from the next level.
    EXPECT_EQ(SvrLevel::getLevel(), level);
    EXPECT_EQ(SvrLevel::getLevelExp(), exp + 3);
}

TEST_F(UnchangedValuesTest, MoneyIsCommittedOnlyWhenTheBalanceChanges) {
    GameUtils::setDoubleForKeyUserDefault("user_money", 0);
    watch_->committed();
    SvrUserProfile::setMoney("EndMatch", -500);  // nothing left to lose
    SvrUserProfile::setMoney("EndMatch", 0);
    EXPECT_FALSE(watch_->committed());
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    EXPECT_EQ(spent("EndMatch"), 0);

    SvrUserProfile::setMoney("EndMatch", 700);
    EXPECT_TRUE(watch_->committed());
    EXPECT_EQ(SvrUserProfile::getMoney(), 700);
    EXPECT_EQ(earned("EndMatch"), 700);
}

}  // namespace
