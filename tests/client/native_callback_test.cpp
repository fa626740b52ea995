// Host call-backs: a report arriving on a host thread is carried to the engine thread and, after
// its fixed delay, turned into a request, a notification or an ads call-back; a repeat while it
// waits re-arms the wait and keeps the first report's values.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/native_call_back.h"
#include "client/support/native_callback_fixture.h"
#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/value.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Observed {
    std::string what;
    std::thread::id thread;
    double frameTime;
};

class NativeCallBackTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }

    // A fresh engine, buses and transport, with the observers installed. The call-back
    // singleton is made at launch, on the engine thread, as the program does.
    void start(bool makeCallBack = true) {
        tearDownAll();
        observed_.clear();
        director_ = eng::Director::getInstance();
        if (makeCallBack) {
            NativeCallBack::getInstance();
        }
        engineThread_ = std::this_thread::get_id();
        AdapterClientServer::getInstance();
        for (int id :
             {PLAY_GAME_SERVICE_SIGNED_IN, PLAY_GAME_SERVICE_SIGNED_OUT, COMPLETED_APP_REVIEW}) {
            NotificationManager::getInstance()->registerNotificationWithData(
                &observer_, id, [this](void* sender, int notification, const eng::Value& value) {
                    EXPECT_EQ(sender, nullptr);
                    record("notification " + std::to_string(notification) + " " + value.asString() +
                           pendingRequestsNote());
                });
        }
        NativeCallBack::setInterstitialHandler([this](const std::string& name, bool flag) {
            record("interstitial " + name + " " + (flag ? "true" : "false"));
        });
    }

    void TearDown() override {
        NativeCallBack::setInterstitialHandler(nullptr);
        tearDownAll();
    }

    static void tearDownAll() { native_callback_test::tearDownAll(); }

    void record(const std::string& what) {
        observed_.push_back({what, std::this_thread::get_id(), director_->getFrameTime()});
    }

    // The requests already queued for the server when a notification is delivered.
    static std::string pendingRequestsNote() {
        std::string note;
        for (const std::string& text :
             AdapterClientServer::getInstance()->pendingClientMessages()) {
            note += " after " + text;
        }
        return note;
    }

    // Requests the game queued for the server, as text, taken from the transport.
    static std::vector<std::string> takeRequests() {
        std::vector<std::string> texts =
            AdapterClientServer::getInstance()->pendingClientMessages();
        return texts;
    }

    // Runs the report on a thread of its own, as the host does.
    template <typename F>
    static void fromHostThread(F report) {
        std::thread host(report);
        host.join();
    }

    // Steps single frames until something is observed (at most `limit` frames).
    void stepUntilObserved(std::size_t count = 1, int limit = 120) {
        for (int i = 0; i < limit && observed_.size() < count; ++i) {
            director_->stepFrames(1);
        }
    }

    eng::Director* director_ = nullptr;
    std::thread::id engineThread_;
    int observer_ = 0;
    std::vector<Observed> observed_;
};

TEST_F(NativeCallBackTest, EachReportRunsOnTheEngineThreadAfterItsDelay) {
    struct Case {
        const char* name;
        void (*report)();
        double delay;
        std::string expected;
    };
    const Case cases[] = {
        {"signed in",
         [] { Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr, nullptr); },
         0.5, "notification 111 signin"},
        {"signed out",
         [] { Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(nullptr, nullptr); },
         0.5, "notification 112 signout"},
        {"interstitial",
         [] {
             Java_org_hostkit_cpp_Ads_AdManager_interstitialHide(nullptr, nullptr, nullptr,
                                                                 JNI_TRUE);
         },
         0.1, "interstitial  true"},
        {"review", [] { Java_org_hostkit_cpp_StoreService_completedAppReview(nullptr, nullptr); },
         0.1, "notification 116  after {\"message_id\":38,\"rating_star\":5}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        fromHostThread(c.report);
        EXPECT_TRUE(observed_.empty()) << "nothing may run on the host thread";
        // The posted function runs at the end of the next frame and starts the wait.
        director_->stepFrames(1);
        const double armedAt = director_->getFrameTime();
        EXPECT_TRUE(observed_.empty());
        stepUntilObserved();
        ASSERT_EQ(observed_.size(), 1u);
        EXPECT_EQ(observed_[0].what, c.expected);
        EXPECT_EQ(observed_[0].thread, engineThread_);
        EXPECT_NEAR(observed_[0].frameTime - armedAt, c.delay, kFrame + 1e-6);
        EXPECT_GE(observed_[0].frameTime - armedAt, c.delay - 1e-6);
        // A one-shot: nothing more happens.
        director_->stepSeconds(1.0);
        EXPECT_EQ(observed_.size(), 1u);
    }
}

TEST_F(NativeCallBackTest, VideoReportSendsTheRequestOfItsSource) {
    struct Case {
        int source;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {1, {"{\"message_id\":19}"}}, {2, {"{\"message_id\":52}"}}, {0, {}}, {3, {}}, {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        start();
        const int source = c.source;
        fromHostThread([source] {
            Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, source);
        });
        director_->stepFrames(1);  // posted function runs, the wait starts
        director_->stepFrames(5);
        EXPECT_TRUE(takeRequests().empty()) << "before the 0.1 s delay";
        director_->stepFrames(1);
        EXPECT_EQ(takeRequests(), c.requests);
    }
}

TEST_F(NativeCallBackTest, RepeatWhileWaitingReArmsAndKeepsTheFirstValues) {
    fromHostThread(
        [] { Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, 1); });
    director_->stepFrames(1);
    director_->stepFrames(3);  // 0.05 s of the 0.1 s wait
    fromHostThread(
        [] { Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, 2); });
    director_->stepFrames(1);  // the repeat reaches the engine thread: the wait starts again
    director_->stepFrames(5);
    EXPECT_TRUE(takeRequests().empty()) << "re-armed: the first wait would have ended by now";
    director_->stepFrames(1);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"{\"message_id\":19}"});
    director_->stepSeconds(1.0);
    // The request went to the server in the next transport update; nothing else was sent.
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(NativeCallBackTest, DifferentReportsWaitIndependently) {
    fromHostThread([] {
        Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr, nullptr);
        Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(nullptr, nullptr);
        Java_org_hostkit_cpp_StoreService_completedAppReview(nullptr, nullptr);
    });
    director_->stepSeconds(1.0);
    ASSERT_EQ(observed_.size(), 3u);
    EXPECT_EQ(observed_[0].what, "notification 116  after {\"message_id\":38,\"rating_star\":5}");
    EXPECT_EQ(observed_[1].what, "notification 111 signin");
    EXPECT_EQ(observed_[2].what, "notification 112 signout");
}

TEST_F(NativeCallBackTest, ManyHostThreadsReportingAtOnceGiveOneRunPerKey) {
    std::vector<std::thread> hosts;
    for (int i = 0; i < 8; ++i) {
        hosts.emplace_back([] {
            for (int j = 0; j < 50; ++j) {
                Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr, nullptr);
            }
        });
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    director_->stepSeconds(2.0);
    ASSERT_EQ(observed_.size(), 1u);
    EXPECT_EQ(observed_[0].what, "notification 111 signin");
    EXPECT_EQ(observed_[0].thread, engineThread_);
}

TEST_F(NativeCallBackTest, ReportsReachOnlyTheEngineThatRuns) {
    auto signOutReachesTheEngine = [this] {
        fromHostThread([] {
            Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(nullptr, nullptr);
        });
        director_->stepSeconds(1.0);
        ASSERT_EQ(observed_.size(), 1u);
        EXPECT_EQ(observed_[0].what, "notification 112 signout");
        EXPECT_EQ(observed_[0].thread, engineThread_);
    };
    // A report waiting in the first engine goes away with it; the next engine gets only its own
    // reports.
    fromHostThread(
        [] { Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, 1); });
    start();
    signOutReachesTheEngine();
    EXPECT_TRUE(takeRequests().empty());
    // The call-back singleton is made on the engine thread when the first report is due.
    start(false);
    signOutReachesTheEngine();
}

TEST_F(NativeCallBackTest, ReportsWhileNoEngineRunsAreDroppedAndMakeNone) {
    tearDownAll();
    fromHostThread([] {
        Java_org_hostkit_cpp_Ads_AdManager_interstitialHide(nullptr, nullptr, nullptr, JNI_TRUE);
        Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, 1);
        Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr, nullptr);
        Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(nullptr, nullptr);
        Java_org_hostkit_cpp_StoreService_completedAppReview(nullptr, nullptr);
    });
    EXPECT_FALSE(eng::Director::hasInstance()) << "a host thread never makes an engine";
    start();
    director_->stepSeconds(1.0);
    EXPECT_TRUE(observed_.empty());
    EXPECT_TRUE(takeRequests().empty());
}

// Host threads keep reporting while the engine starts, runs a few frames and shuts down, again
// and again: every report that is handled is handled on the engine thread, none reaches an
// engine that is gone (the sanitizer builds catch that), and no host thread makes an engine.
TEST_F(NativeCallBackTest, HostThreadsReportingWhileTheEngineComesAndGoes) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> hosts;
    for (int i = 0; i < 4; ++i) {
        hosts.emplace_back([&stop, i] {
            while (!stop.load()) {
                switch (i) {
                    case 0:
                        Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr,
                                                                                       nullptr);
                        break;
                    case 1:
                        Java_org_hostkit_cpp_Ads_AdManager_interstitialHide(nullptr, nullptr,
                                                                            nullptr, JNI_FALSE);
                        break;
                    case 2:
                        Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(nullptr, nullptr, 2);
                        break;
                    default:
                        Java_org_hostkit_cpp_StoreService_completedAppReview(nullptr, nullptr);
                        break;
                }
            }
        });
    }
    for (int cycle = 0; cycle < 60; ++cycle) {
        start(cycle % 2 == 0);
        director_->stepFrames(8);
        tearDownAll();
        EXPECT_FALSE(eng::Director::hasInstance());
    }
    stop.store(true);
    for (std::thread& host : hosts) {
        host.join();
    }
    for (const Observed& o : observed_) {
        EXPECT_EQ(o.thread, engineThread_) << o.what;
    }
    // With the hosts quiet, a report is handled as usual.
    start();
    fromHostThread(
        [] { Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(nullptr, nullptr); });
    director_->stepSeconds(1.0);
    ASSERT_EQ(observed_.size(), 1u);
    EXPECT_EQ(observed_[0].what, "notification 111 signin");
}

TEST_F(NativeCallBackTest, OperationsOnTheEngineThread) {
    NativeCallBack* callBack = NativeCallBack::getInstance();
    EXPECT_EQ(NativeCallBack::getInstance(), callBack);

    callBack->interstitialHide("EndMatch", false);
    callBack->onPlayGameServiceSignedIn();
    callBack->onPlayGameServiceSignedOut();
    callBack->completedAppReview();
    ASSERT_EQ(observed_.size(), 4u);
    EXPECT_EQ(observed_[0].what, "interstitial EndMatch false");
    EXPECT_EQ(observed_[1].what, "notification 111 signin");
    EXPECT_EQ(observed_[2].what, "notification 112 signout");
    EXPECT_EQ(observed_[3].what, "notification 116  after {\"message_id\":38,\"rating_star\":5}");

    // With no ads manager installed an interstitial closing is dropped.
    NativeCallBack::setInterstitialHandler(nullptr);
    callBack->interstitialHide("EndMatch", true);
    EXPECT_EQ(observed_.size(), 4u);

    NativeCallBack::destroyInstance();
    NativeCallBack::destroyInstance();
}

}  // namespace
