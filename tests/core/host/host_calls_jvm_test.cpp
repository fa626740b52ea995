// Host calls against an embedded Java VM with stand-in host classes: each call reaches the
// Java method of the exact class, name and signature, with its arguments, and its answer comes
// back converted.

#include <gtest/gtest.h>

#include "core/host/call_to_other_language.h"
#include "core/host/host_call_table.h"
#include "engine/jni_embedded_jvm.h"

namespace {

class HostCallsJvmTest : public jvm_test::EmbeddedJvmTest {
  protected:
    void SetUp() override {
        jvm_test::EmbeddedJvmTest::SetUp();
        s_enableGameService = true;
    }
    void TearDown() override { s_enableGameService = true; }
};

TEST_F(HostCallsJvmTest, EveryCallReachesItsJavaMethodWithItsArguments) {
    for (const host_table::HostCall& call : host_table::hostCalls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), call.withHost);
        EXPECT_EQ(jvm_test::takeHostLog(), call.record);
    }
}

TEST_F(HostCallsJvmTest, GameServiceSwitchedOffNeverReachesTheHost) {
    s_enableGameService = false;
    for (const host_table::HostCall& call : host_table::hostCalls()) {
        SCOPED_TRACE(call.name);
        const std::string result = call.call();
        const std::string log = jvm_test::takeHostLog();
        if (call.gameService) {
            EXPECT_EQ(result, call.withoutHost);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(result, call.withHost);
            EXPECT_EQ(log, call.record);
        }
    }
}

TEST_F(HostCallsJvmTest, HostMethodThatThrowsGivesTheDefault) {
    jvm_test::setThrowing(true);
    for (const host_table::HostCall& call : host_table::hostCalls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), call.withoutHost);
        EXPECT_FALSE(eng::JniHelper::getEnv()->ExceptionCheck());
        // The call did reach the host, once, before it threw.
        EXPECT_EQ(jvm_test::takeHostLog(), call.record);
    }
    jvm_test::setThrowing(false);
    EXPECT_EQ(CallToOtherLanguage::getVersionCode(), 4242);
}

TEST_F(HostCallsJvmTest, OperationsWithoutHostMethodCallNothing) {
    CallToOtherLanguage::showBannerAds("lobby", 1, 0.5f, 0.0f);
    CallToOtherLanguage::hideBannerAds("lobby");
    CallToOtherLanguage::showAppTrackingTransparency();
    EXPECT_FALSE(CallToOtherLanguage::hasSafeArea());
    EXPECT_EQ(jvm_test::takeHostLog(), "");
}

TEST_F(HostCallsJvmTest, TextsKeepEveryCharacterOnTheWayIn) {
    const std::string text =
        std::string("Velmora \xF0\x9F\x82\xA1 ") + std::string(1, '\0') + " end";
    CallToOtherLanguage::copyToClipboard(text);
    EXPECT_EQ(jvm_test::takeHostLog(), "AppActivity.copyToClipboard(\"" + text + "\")");
    // Malformed bytes arrive as U+FFFD instead of breaking the call.
    CallToOtherLanguage::copyToClipboard(
        "a\xFF"
        "b");
    EXPECT_EQ(jvm_test::takeHostLog(),
              "AppActivity.copyToClipboard(\"a\xEF\xBF\xBD"
              "b\")");
}

}  // namespace
