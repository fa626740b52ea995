// The out-of-money popup's watch-video button on a device without a connection, against the
// stand-in host switched offline: the analytics event says why, the host's alert shows the
// offline text in the player's language, no video is asked for, and the popup stays open.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/support/client_jvm_fixture.h"
#include "client/support/dialog_fixture.h"

namespace {

class OfflineMoneyPopupTest : public client_test::DialogTestOn<client_test::ClientJvmTest> {
  protected:
    // The host calls recorded since the last take, but the remote configuration's reads.
    static std::vector<std::string> hostCalls() {
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> calls;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("FirebaseRC.", 0) != 0) {
                calls.push_back(line);
            }
        }
        return calls;
    }
};

TEST_F(OfflineMoneyPopupTest, WatchVideoWithoutAConnectionSaysSoInThePlayersLanguage) {
    GetMoneyToPlayPopup* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    ASSERT_NE(popup, nullptr);
    popup->attach(scene, 300);
    runFor(0.3);
    jvm_test::setOnline(false);
    for (Language language : {Language::VIETNAMESE, Language::ENGLISH}) {
        switchLanguage(language);
        jvm_test::takeHostLog();
        takeEffects();
        tap(find(popup, "ButtonViewAds"));
        runFor(1.5);
        // Asked whether a video is ready and whether the device is online; nothing is fetched.
        EXPECT_EQ(hostCalls(),
                  (std::vector<std::string>{
                      "Ads/AdManager.call_IsRewardedAdsAvailable()", "AppActivity.checkInternet()",
                      R"(FirebaseAnalyticsController.logOpenWatchVideo("no internet"))",
                      R"(AppActivity.showAlert(")" + text(8) + R"("))"}))
            << static_cast<int>(language);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
        EXPECT_EQ(popup->getParent(), scene);
        EXPECT_TRUE(pendingRequests().empty());
    }
    EXPECT_NE(text(8), "");
    switchLanguage(Language::VIETNAMESE);
    const std::string vietnamese = text(8);
    switchLanguage(Language::ENGLISH);
    EXPECT_NE(text(8), vietnamese);
}

}  // namespace
