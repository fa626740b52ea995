// Host call-backs from Java: the stand-in host classes declare the native methods, bound to the
// library's exported functions, and call them from Java threads of their own, as the ad and
// games SDKs do.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "client/native_call_back.h"
#include "client/support/native_callback_fixture.h"
#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/jni_embedded_jvm.h"

namespace {

// Sends ad and sign-in reports from Java into the exported native functions and checks what
// reaches the game's side. The reports arrive on Java threads, but their effects appear only once
// the test steps the director, after a short delay. SetUp binds the natives and registers two
// listeners that write into calls_, while the finished video shows up as a pending client message
// instead. The singletons are shared by the whole process, so they are torn down both before and
// after each test.
class NativeCallBackJvmTest : public jvm_test::EmbeddedJvmTest {
  protected:
    void SetUp() override {
        jvm_test::EmbeddedJvmTest::SetUp();
        // The base SetUp may skip or fail, and that ends only the base method, so the state is
        // checked here before any JNI call is made.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        tearDownAll();
        bindNatives();
        director_ = eng::Director::getInstance();
        // Made here, before any Java thread can report, so that the instance is not first created
        // on a foreign thread.
        NativeCallBack::getInstance();  // on the engine thread
        engineThread_ = std::this_thread::get_id();
        AdapterClientServer::getInstance();
        // The handler checks that it runs on the thread that steps the director. calls_ has no
        // lock and relies on this.
        NativeCallBack::setInterstitialHandler([this](const std::string& name, bool flag) {
            EXPECT_EQ(std::this_thread::get_id(), engineThread_);
            calls_.push_back(name + " " + (flag ? "true" : "false"));
        });
        NotificationManager::getInstance()->registerNotificationWithData(
            &observer_, PLAY_GAME_SERVICE_SIGNED_IN,
            [this](void*, int, const eng::Value& value) { calls_.push_back(value.asString()); });
    }

    void TearDown() override {
        // The handler captures this fixture, so it is cleared before the fixture goes away.
        // GoogleTest also calls TearDown after a skipped or failed SetUp, when no handler was set.
        NativeCallBack::setInterstitialHandler(nullptr);
        tearDownAll();
    }

    static void tearDownAll() { native_callback_test::tearDownAll(); }

    // RegisterNatives ties each declared Java native to a C++ function. Name and signature must
    // match the Java declaration exactly: "(Ljava/lang/String;Z)V" takes a String and a boolean
    // and returns nothing. The count passed with each table must follow its length when an entry
    // is added.
    static void bindNatives() {
        JNIEnv* env = eng::JniHelper::getEnv();
        jclass ads = env->FindClass("org/hostkit/cpp/Ads/AdManager");
        ASSERT_NE(ads, nullptr);
        JNINativeMethod adMethods[] = {
            {const_cast<char*>("interstitialHide"), const_cast<char*>("(Ljava/lang/String;Z)V"),
             reinterpret_cast<void*>(&Java_org_hostkit_cpp_Ads_AdManager_interstitialHide)},
            {const_cast<char*>("watchVideoCompleted"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted)},
        };
        ASSERT_EQ(env->RegisterNatives(ads, adMethods, 2), JNI_OK);
        env->DeleteLocalRef(ads);
        jclass games = env->FindClass("org/hostkit/cpp/PlayGameService");
        ASSERT_NE(games, nullptr);
        JNINativeMethod gameMethods[] = {
            {const_cast<char*>("onPlayGameServiceSignedIn"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(
                 &Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn)},
        };
        ASSERT_EQ(env->RegisterNatives(games, gameMethods, 1), JNI_OK);
        env->DeleteLocalRef(games);
    }

    static void reportInterstitialHide(const std::string& name, bool flag) {
        JNIEnv* env = eng::JniHelper::getEnv();
        jvalue args[2];
        args[0].l = eng::JniHelper::string2jstring(env, name);
        args[1].z = flag ? JNI_TRUE : JNI_FALSE;
        jvm_test::callVoid("org/hostkit/cpp/Ads/AdManager", "reportInterstitialHideFromHostThread",
                           "(Ljava/lang/String;Z)V", {args[0], args[1]});
        // The string is a local reference made outside any Java call, so it is not released by a
        // return to Java and has to be deleted by hand.
        env->DeleteLocalRef(args[0].l);
    }

    eng::Director* director_ = nullptr;
    std::thread::id engineThread_;
    // Only its address is used, as the observer's identity at the notification manager.
    int observer_ = 0;
    std::vector<std::string> calls_;
};

TEST_F(NativeCallBackJvmTest, InterstitialClosingCarriesItsPlacementAndFlag) {
    // The four-byte UTF-8 character lies outside the range JNI's modified UTF-8 encodes the same
    // way, so the name survives the trip only if both conversions handle it.
    reportInterstitialHide("EndMatch \xF0\x9F\x82\xA1", false);
    EXPECT_TRUE(calls_.empty());
    // The first frame takes the report over on the engine thread and starts the delay. Five more
    // frames are too few and the sixth fires it, which fits frames of 1/60 s: 6 / 60 = 0.1 s.
    director_->stepFrames(1);
    director_->stepFrames(5);
    EXPECT_TRUE(calls_.empty()) << "before the 0.1 s delay";
    director_->stepFrames(1);
    EXPECT_EQ(calls_, std::vector<std::string>{"EndMatch \xF0\x9F\x82\xA1 false"});
}

TEST_F(NativeCallBackJvmTest, TwoClosingsWithinTheDelayGiveOneCallWithTheFirstValues) {
    reportInterstitialHide("First", true);
    director_->stepFrames(1);
    director_->stepFrames(2);
    // The second report comes three frames after the first, inside its delay, and is dropped with
    // its values. Stepping a full second would reveal a late second call.
    reportInterstitialHide("Second", false);
    director_->stepSeconds(1.0);
    EXPECT_EQ(calls_, std::vector<std::string>{"First true"});
}

TEST_F(NativeCallBackJvmTest, VideoAndSignInFromJavaThreads) {
    jvalue source;
    source.i = 2;
    jvm_test::callVoid("org/hostkit/cpp/Ads/AdManager", "reportWatchVideoCompletedFromHostThread",
                       "(I)V", {source});
    jvm_test::callVoid("org/hostkit/cpp/PlayGameService", "reportSignedInFromHostThread", "()V",
                       {});
    // Seven frames are enough for the video's message but not for the sign-in, whose notification
    // comes within the following half second.
    director_->stepFrames(7);
    EXPECT_EQ(AdapterClientServer::getInstance()->pendingClientMessages(),
              std::vector<std::string>{"{\"message_id\":52}"});
    EXPECT_TRUE(calls_.empty());
    director_->stepSeconds(0.5);
    EXPECT_EQ(calls_, std::vector<std::string>{"signin"});
}

}  // namespace
