// Analytics events against an embedded Java VM: each event reaches the analytics controller's
// method of its name with its parameters in order and with their Java types; the JNI_ twin of
// an event does exactly the same.

#include <gtest/gtest.h>

#include "core/host/firebase.h"
#include "core/host/host_call_table.h"
#include "engine/jni_embedded_jvm.h"

namespace {

class AnalyticsJvmTest : public jvm_test::EmbeddedJvmTest {};

TEST_F(AnalyticsJvmTest, EveryEventAndItsTwinReachTheControllerAlike) {
    for (const host_table::HostCall& event : host_table::analyticsCalls()) {
        SCOPED_TRACE(event.name);
        event.call();
        EXPECT_EQ(jvm_test::takeHostLog(), event.record);
        event.twin();
        EXPECT_EQ(jvm_test::takeHostLog(), event.record);
    }
}

TEST_F(AnalyticsJvmTest, UserPropertiesCarryTheMoneyRangeNotThePlayersName) {
    // The second text is whatever range name the caller computed from the money.
    Firebase::logUserProperties("2.7.1", "Millionaire", 12, 3, 4);
    EXPECT_EQ(
        jvm_test::takeHostLog(),
        "FirebaseAnalyticsController.logUserProperties(\"2.7.1\", \"Millionaire\", 12, 3, 4)");
}

TEST_F(AnalyticsJvmTest, EventTheHostCannotTakeIsDroppedWithoutRetry) {
    jvm_test::setThrowing(true);
    Firebase::logEarnMoney("EndMatch", 3000.0);
    EXPECT_FALSE(eng::JniHelper::getEnv()->ExceptionCheck());
    jvm_test::setThrowing(false);
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseAnalyticsController.logEarnMoney(\"EndMatch\", 3000.0)");
    Firebase::logNetwork(true);
    EXPECT_EQ(jvm_test::takeHostLog(), "FirebaseAnalyticsController.logNetwork(true)");
}

}  // namespace
