// The application entry against the stand-in host: going to the background hands the planned
// local notifications to the host, coming back clears the shown ones (unless the remote switch
// says not to) and cancels the planned ones.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/support/app_fixture.h"
#include "client/support/client_jvm_fixture.h"
#include "client/user_data.h"

namespace {

using AppJvmTest = app_test::AppTestOn<client_test::ClientJvmTest>;

class AppEntryJvmTest : public AppJvmTest {
  protected:
    void TearDown() override {
        s_localNotficationData = "[]";
        AppJvmTest::TearDown();
    }
    static std::vector<std::string> notificationCalls() {
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> picked;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("LocalNotification") != std::string::npos) {
                picked.push_back(line);
            }
        }
        return picked;
    }
};

TEST_F(AppEntryJvmTest, TheBackgroundHandsThePlanOverAndTheForegroundClearsAndCancels) {
    AppEntry app;
    app.launch();
    s_localNotficationData = R"([{"id":1,"delay_time":3600}])";
    jvm_test::takeHostLog();
    app.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(notificationCalls(),
              std::vector<std::string>{
                  R"(AppActivity.scheduleLocalNotification("[{"id":1,"delay_time":3600}]"))"});
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(notificationCalls(),
              (std::vector<std::string>{"AppActivity.cleanAllLocalNotification()",
                                        "AppActivity.cancelAllLocalNotification()"}));

    jvm_test::setRemote("function_local_notification_clean_current", "false");
    app.enterBackground();
    jvm_test::takeHostLog();
    app.enterForeground();
    EXPECT_EQ(notificationCalls(),
              std::vector<std::string>{"AppActivity.cancelAllLocalNotification()"});
}

}  // namespace
