// What the lobby's boards ask of the host application, against the stand-in host classes: the
// leaderboards, the store pages of the more-games list by status, the news popup's daily policy
// and its store page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "lobby/game_center_item.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/news_popup.h"
#include "lobby/support/lobby_jvm_fixture.h"

namespace {

using lobby_test::LobbyJvmTest;
using Calls = std::vector<std::string>;

// Opens boards through the board manager and compares the calls the host recorded. Reading the
// calls also empties the record, so each check sees only what happened since the last read.
class BoardsHostTest : public LobbyJvmTest {
  protected:
    template <typename Board>
    Board* openBoard(BoardID id) {
        // The board type is installed under its id before the manager is asked to create that id.
        install<Board>(id);
        auto* board = dynamic_cast<Board*>(BoardManager::getInstance()->createBoard(id));
        // The cast gives null both for no board and for a board of another type. A fatal assertion
        // cannot be used in a function that returns a value, so callers get the null and must stop
        // on it themselves.
        EXPECT_NE(board, nullptr);
        if (board) {
            board->attach(scene, 300);
            runFor(0.3);
        }
        return board;
    }
};

TEST_F(BoardsHostTest, EachLeaderboardButtonAsksTheHostOnceAndThePopupStays) {
    auto* popup = openBoard<LeaderboardPopup>(LEADERBOARD_POPUP);
    ASSERT_NE(popup, nullptr);
    // Drops the calls made while opening, so the loop sees only those of the buttons.
    hostCalls({});
    const std::pair<const char*, const char*> buttons[] = {
        {"ButtonBillionaireClub", "PlayGameService.showLeaderBoardBillionaireClub()"},
        {"ButtonMillionaireClub", "PlayGameService.showLeaderBoardMillionaireClub()"},
        {"ButtonLevelClub", "PlayGameService.showLeaderBoardLevel()"}};
    for (const auto& [button, call] : buttons) {
        tap(find(popup, button));
        // Compared as a whole list: no call, a second call or another leaderboard's call all fail.
        EXPECT_EQ(hostCalls({"PlayGameService."}), Calls{call}) << button;
        EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::OPEN);
    }
    // With the games service switched off the buttons only click.
    s_enableGameService = false;
    // The same button that reached the host in the loop, so only the switch can explain the
    // silence.
    tap(find(popup, "ButtonLevelClub"));
    EXPECT_EQ(hostCalls({"PlayGameService."}), Calls{});
    // The switch outlives this test, so it is set back for the tests after it.
    s_enableGameService = true;
}

TEST_F(BoardsHostTest, TheMoreGamesListAsksTheHostForStatusesAndOpensStorePages) {
    // A minute after the test clock's start, which makes the second game one that is not released
    // yet.
    const std::int64_t later = client_test::kStartSeconds + 60;
    writeData("list_games_data.json",
              R"({"version": 1, "games": [
                   {"pi": "org.hostkit.velmora"},
                   {"pi": "org.other.soon", "rt": )" +
                  std::to_string(later) + R"(},
                   {"pi": "org.other.game", "l": "https://store.example/game"}]})");
    // Loaded without a popup, so the status questions can be checked on their own.
    GameCenterPopup::loadItemsData();
    std::vector<std::pair<std::string, int>> statuses;
    for (const GameCenterData& data : GameCenterPopup::_listGameItemsData) {
        // Kept in list order, because the order is checked too: the file names this app first, yet
        // it must come last, after the unreleased and the installed game.
        statuses.emplace_back(data.packageId, data.status);
    }
    // The host reports every package installed; a game not released is never asked about.
    EXPECT_EQ(statuses, (std::vector<std::pair<std::string, int>>{{"org.other.soon", NOT_RELEASED},
                                                                  {"org.other.game", INSTALLED},
                                                                  {"org.hostkit.velmora", SELF}}));
    // Three games but one installed question: this app is recognised by its package name and the
    // unreleased game is skipped.
    EXPECT_EQ(hostCalls({"AppActivity."}),
              (Calls{"AppActivity.getMyPackageName()",
                     "AppActivity.isPackageInstalled(\"org.other.game\")"}));

    auto* popup = openBoard<GameCenterPopup>(GAME_CENTER_POPUP);
    ASSERT_NE(popup, nullptr);
    // The rows are indexed below, so a wrong count must stop the test.
    ASSERT_EQ(popup->getItems().size(), 3u);
    hostCalls({});
    // Taps on a game not released and on this app do nothing.
    for (std::size_t row : {0u, 2u}) {
        // The handler is called directly with no sender, so it must not depend on its argument,
        // and the result does not hang on whether a tap could reach the row.
        popup->getItems()[row]->onButtonClick(nullptr);
    }
    EXPECT_EQ(hostCalls({"AppActivity.", "FirebaseAnalyticsController."}), Calls{});
    // An installed game opens its store page by package, even with a link.
    tap(find(popup->getItems()[1]->getLayout(), "BtnStatus"));
    // The order counts: the action is logged first, then the host is asked again whether the game
    // is installed instead of relying on the loaded status, and then the store opens.
    EXPECT_EQ(hostCalls({"AppActivity.", "FirebaseAnalyticsController."}),
              (Calls{"FirebaseAnalyticsController.logGameCenterAction(\"org.other.game\", 2)",
                     "AppActivity.isPackageInstalled(\"org.other.game\")",
                     "AppActivity.openAnotherAppInStore(\"org.other.game\")"}));
    // When the host cannot answer the game counts as not installed: its link is opened.
    jvm_test::setThrowing(true);
    // The same game that just opened by package now takes the other path, because the question
    // about it fails.
    popup->onGameCenterItemClick(GameCenterPopup::getGameCenterData("org.other.game"));
    jvm_test::setThrowing(false);
    const Calls calls = hostCalls({"AppActivity."});
    // Taking the last element of an empty list is undefined, so an empty one ends the test here.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(),
              "AppActivity.openAnotherAppInStoreByLink(\"https://store.example/game\")");
}

// Sets up every condition for the news to show: the remote switch is on, enough matches are played
// and a log-in is stored. Each test then changes only what it is about.
class NewsPolicyTest : public BoardsHostTest {
  protected:
    void SetUp() override {
        BoardsHostTest::SetUp();
        install<NewsPopup>(NEWS_POPUP);
        jvm_test::setRemote("function_news_popup_enable", "true");
        // Enough matches to pass; a case below shows that 49 are not.
        GameUtils::setIntegerForKeyUserDefault("match_count_2", 60);
        // The server stores the log-in of the day before the lobby asks.
        GameUtils::setDoubleForKeyUserDefault("last_login",
                                              static_cast<double>(client_test::kStartSeconds));
    }
    // Both arguments are raw JSON pasted in unchanged. An empty policy gives {"data": []} for the
    // data [], and a policy of "version_code": 5 is put before it with a comma.
    void writeNews(const std::string& policy, const std::string& data) {
        writeData("news.json",
                  "{" + policy + (policy.empty() ? "" : ", ") + R"("data": )" + data + "}");
    }
    // A single usable page. Its bundle id and log string are what the host calls are later
    // expected to carry.
    static std::string page() {
        return R"([{"type": 0, "ads_image_path": "background/table/table_1.png",
                    "icon_image_path": "BotAvatar/1.png", "game_name": "Phom",
                    "bundle_id": "org.other.phom", "firebase_log_string": "news_phom"}])";
    }
};

TEST_F(NewsPolicyTest, ShowsOnceADayAndOpensTheStorePageFromItsAction) {
    writeNews("", page());
    EXPECT_TRUE(NewsPopup::showNewsPopup(scene, false));
    // The popup is found in the scene by its board id, which serves as its tag.
    auto* popup = dynamic_cast<NewsPopup*>(scene->getChildByTag(NEWS_POPUP));
    ASSERT_NE(popup, nullptr);
    // Showing the popup stores the count, and that count is what refuses the second request.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("dailynewsshowcount", 0), 1);
    EXPECT_FALSE(NewsPopup::showNewsPopup(scene, false));  // the same day

    runFor(1.0);
    // Drops the host calls made so far, leaving those of the action button.
    hostCalls({});
    tap(find(popup->getPageView()->getItem(0), "ButtonAction"));
    EXPECT_EQ(hostCalls({"AppActivity.", "FirebaseAnalyticsController."}),
              (Calls{"FirebaseAnalyticsController.logOpenApp(\"news_phom\")",
                     "AppActivity.openAnotherAppInStore(\"org.other.phom\")"}));
    // The action also closes the popup, with no further time run.
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
}

TEST_F(NewsPolicyTest, NoPageNoNewerAppAndTooFewMatchesShowNothing) {
    // Each row spoils one condition and keeps the rest good, so a popup that shows points to the
    // check that failed to hold it back.
    const struct {
        const char* name;
        std::string policy;
        std::string data;
        int matches;
    } cases[] = {
        {"empty data", "", "[]", 60},
        {"data no array", "", "{}", 60},
        {"no usable page", "", R"([{"type": 2}])", 60},
        {"newer app needed", R"("version_code": 5)", page(), 60},
        {"too few matches", "", page(), 49},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a refusal cannot come from the daily count instead of the
        // condition under test.
        eng::KeyValueStore::getInstance()->setIntegerForKey("dailynewsshowcount", 0);
        GameUtils::setIntegerForKeyUserDefault("match_count_2", c.matches);
        writeNews(c.policy, c.data);
        EXPECT_FALSE(NewsPopup::showNewsPopup(scene, false)) << c.name;
        // The returned value and the scene are checked separately: a refusal must not leave a
        // popup behind.
        EXPECT_EQ(scene->getChildByTag(NEWS_POPUP), nullptr) << c.name;
    }
}

TEST_F(NewsPolicyTest, TheResettingVariantCountsTheDayAfterAsking) {
    // With a maximum of 3 the two requests below reach a day count of 2, so neither meets the
    // limit.
    writeNews(R"("max_show_day": 3)", page());
    EXPECT_TRUE(NewsPopup::showNewsPopup(scene, true));
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("dailynewsshowdaycount", 0), 1);
    // The reset lets it show again the same day while the day count is below the maximum.
    EXPECT_TRUE(NewsPopup::showNewsPopup(scene, true));
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("dailynewsshowdaycount", 0), 2);
}

}  // namespace
