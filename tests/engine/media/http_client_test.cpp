/*
 * Drives an HTTP client against a server on the loopback address and checks what each callback
 * reports, on which thread and in what order. A test sets up its routes, sends requests with a
 * recording callback, then steps the director frame by frame, because answers are delivered only
 * inside a frame. The callback copies each response into a shared list, which the test body reads
 * once enough answers have come in. Holding a route on the server and releasing it later makes the
 * order of completions predictable. The last test does without the fixture and exercises the
 * shared client, so it sets up and clears the singletons itself.
 */
#include "engine/media/http_client.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "support/loopback_http_server.h"
#include "support/media_test_support.h"

namespace {

using eng::HttpClient;
using eng::HttpResponse;
using media_test::LogCapture;
using media_test::LoopbackHttpServer;
using Kind = media_test::LoopbackHttpServer::Kind;

// Owns copies of what a callback saw, so a test can inspect an answer long after the callback has
// returned. The field order matters: record() fills it by position.
struct Answer {
    std::string url;
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    bool onEngineThread = false;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body but TearDown() still runs, which is harmless
        // with a null client.
        ASSERT_TRUE(server.ok());
        engineThread = std::this_thread::get_id();
        // The director is a process-wide singleton, so one left over from an earlier test is
        // dropped before a new one is made.
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        client = std::make_unique<HttpClient>();
    }
    void TearDown() override {
        // The client goes before the director it answers through. It also goes before the fixture
        // members that the callbacks from record() point into.
        client.reset();
        eng::Director::destroyInstance();
    }

    void frame() {
        // True only while step() runs, so a callback can tell that it was called from inside a
        // frame and not from get() or between frames.
        inFrame = true;
        director->step(1.0f / 60.0f);
        inFrame = false;
    }

    eng::HttpCallback record() {
        // The lambda holds the fixture's this, not copies. The ASSERT leaves only the lambda: a
        // null response records nothing, and the waiting test then fails when its time bound runs
        // out.
        return [this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, client.get());
            ASSERT_NE(response, nullptr);
            // The last field needs both conditions. A callback on another thread during a frame,
            // or on the engine thread outside one, is recorded as false.
            answers.push_back({response->getHttpRequest()->getUrl(),
                               response->getHttpRequest()->getTag(), response->isSucceed(),
                               response->getResponseCode(), response->getResponseData(),
                               response->getErrorBuffer(),
                               inFrame && std::this_thread::get_id() == engineThread});
        };
    }

    // Steps frames until the condition holds; the bound only ends a test that would hang.
    bool frameUntil(const std::function<bool()>& condition,
                    std::chrono::seconds bound = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        // The condition is tested before the first frame, so one that already holds steps no frame
        // at all.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool answered(std::size_t count) {
        // Waits for at least this many answers in total since the test began, not for new ones. A
        // test that needs an exact number must check the size itself.
        return frameUntil([&] { return answers.size() >= count; });
    }

    // Declared first and so destroyed last: the server outlives the client and its transfers.
    LoopbackHttpServer server;
    eng::Director* director = nullptr;
    std::unique_ptr<HttpClient> client;
    std::vector<Answer> answers;
    std::thread::id engineThread;
    bool inFrame = false;
};

TEST_F(HttpClientTest, AGetAnswersWithTheBodyOnTheEngineThreadInAFrame) {
    // The length does not fit in 16 bits, and the pattern runs through all 256 byte values, since
    // 31 is odd: index 0 gives 0, index 9 gives 279 - 256 = 23. The very first byte is zero, so a
    // body handled as a C string would come out empty.
    std::string body(70000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 31);
    }
    server.route("/avatar.png", {200, body});
    client->get(server.url("/avatar.png"), "tag-1", record());
    // Nothing arrives outside a frame, however long the transfer has been done.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(answered(1));
    const Answer& answer = answers[0];
    EXPECT_TRUE(answer.succeed) << answer.error;
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(answer.body, body);
    EXPECT_EQ(answer.tag, "tag-1");
    EXPECT_EQ(answer.url, server.url("/avatar.png"));
    EXPECT_TRUE(answer.error.empty());
    EXPECT_TRUE(answer.onEngineThread);
    EXPECT_EQ(client->getRequestCount(), 1u);
}

TEST_F(HttpClientTest, ErrorStatusesTruncatedBodiesAndGarbageFailWithTheirReason) {
    // The error column is a substring to look for. An empty one is found in any text, so those
    // failing rows only require that some reason was given.
    const struct {
        const char* path;
        LoopbackHttpServer::Reply reply;
        bool succeed;
        long code;
        const char* error;
    } cases[] = {
        {"/missing", {404, "no such picture"}, false, 404, "HTTP status 404"},
        {"/broken", {500, "oops"}, false, 500, "HTTP status 500"},
        {"/empty", {204, ""}, true, 204, ""},
        {"/cut", {200, std::string(5000, 'x'), "", Kind::TRUNCATED, 1200}, false, 200, ""},
        {"/garbage", {200, "", "", Kind::GARBAGE}, false, 0, ""},
        {"/moved", {302, "", "Location: /empty\r\n"}, true, 204, ""},
        {"/to-ftp", {302, "", "Location: ftp://127.0.0.1/x\r\n"}, false, 302, ""},
    };
    // Every route exists before the first request goes out, so the redirect to "/empty" finds its
    // target whichever transfer runs first.
    for (const auto& c : cases) {
        server.route(c.path, c.reply);
    }
    LogCapture log;
    for (const auto& c : cases) {
        client->get(server.url(c.path), c.path, record());
    }
    ASSERT_TRUE(answered(std::size(cases)));
    const std::string lines = log.take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Looked up by tag, because transfers that run side by side may finish in any order. The
        // path serves as the tag and is unique in the table.
        auto found = std::find_if(answers.begin(), answers.end(),
                                  [&](const Answer& a) { return a.tag == c.path; });
        ASSERT_NE(found, answers.end());
        EXPECT_EQ(found->succeed, c.succeed) << found->error;
        EXPECT_EQ(found->code, c.code);
        EXPECT_TRUE(found->onEngineThread);
        if (!c.succeed) {
            EXPECT_FALSE(found->error.empty());
            EXPECT_NE(found->error.find(c.error), std::string::npos) << found->error;
            EXPECT_NE(lines.find("[media] download \"" + server.url(c.path) + "\" failed: "),
                      std::string::npos)
                << lines;
        }
    }
    // The error page's body is handed over too.
    auto missing = std::find_if(answers.begin(), answers.end(),
                                [](const Answer& a) { return a.tag == "/missing"; });
    EXPECT_EQ(missing->body, "no such picture");
    EXPECT_EQ(server.requests("/empty"), 2);  // asked for, and reached again by the redirect
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAndOthersFailAtOnceOnTheEngineThread) {
    const std::vector<std::string> refused = {
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/x",
        "file:///etc/passwd",
        "gopher://127.0.0.1/",
        "javascript:alert(1)",
        "",
        "no url at all",
        "//127.0.0.1/relative",
    };
    for (const std::string& url : refused) {
        client->get(url, "refused", record());
    }
    EXPECT_TRUE(answers.empty());  // not during send
    // A single frame must deliver all the refusals, as no transfer has to be waited for.
    frame();
    ASSERT_EQ(answers.size(), refused.size());
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(answers[i].url, refused[i]);  // in the order sent
        EXPECT_FALSE(answers[i].succeed);
        EXPECT_EQ(answers[i].code, 0);
        EXPECT_TRUE(answers[i].onEngineThread);
        // Either reason will do here, since some entries have a foreign scheme and others do not
        // parse as a URL. The file URL is pinned to the scheme message below.
        EXPECT_TRUE(answers[i].error == "only http and https URLs are fetched" ||
                    answers[i].error == "not a URL")
            << answers[i].error;
    }
    EXPECT_EQ(answers[1].error, "only http and https URLs are fetched");
    EXPECT_EQ(server.requests(), 0);
    // Refused requests count as requests too, although none of them reached the server.
    EXPECT_EQ(client->getRequestCount(), refused.size());

    // Upper-case schemes are the same schemes.
    server.route("/ok", {200, "fine"});
    client->get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", "upper", record());
    // The refused answers are still in the list, so the new one is number 8 after those 7.
    ASSERT_TRUE(answered(refused.size() + 1));
    EXPECT_TRUE(answers.back().succeed);
}

TEST_F(HttpClientTest, AnswersArriveInTheOrderTheTransfersComplete) {
    server.route("/slow", {200, "slow body"});
    server.route("/fast", {200, "fast body"});
    // The hold has to be in place before the request is sent, or the reply could go out at once.
    server.hold("/slow");
    client->get(server.url("/slow"), "slow", record());
    // Makes sure the slow request reached the server before the fast one is sent. The answers then
    // come in the reverse of the sending order, which rules out delivery by sending order.
    ASSERT_TRUE(server.waitForRequests(1));
    client->get(server.url("/fast"), "fast", record());
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(answers[0].tag, "fast");
    server.release("/slow");
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(answers[1].tag, "slow");
    EXPECT_EQ(answers[1].body, "slow body");
    EXPECT_TRUE(answers[1].succeed);
}

TEST_F(HttpClientTest, NoMoreThanTheTransferLimitRunAtOnce) {
    client->setMaxConcurrentTransfers(2);
    EXPECT_EQ(client->getMaxConcurrentTransfers(), 2);
    const int count = 6;
    for (int i = 0; i < count; ++i) {
        const std::string path = "/held" + std::to_string(i);
        server.route(path, {200, path});
        server.hold(path);
        client->get(server.url(path), path, record());
    }
    ASSERT_TRUE(server.waitForRequests(2));
    // The first two wait for an answer; the others have not been sent. Releasing one at a time
    // lets exactly one more in.
    std::vector<std::string> first = server.paths();
    // The two admitted requests may reach the server in either order, so the paths are sorted
    // before comparing.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"/held0", "/held1"}));
    // Waiting for each answer before the next release fixes the order. Releasing "/held0" yields
    // answer 1 and frees a place for "/held2", while "/held1" stays held until the next round.
    for (int i = 0; i < count; ++i) {
        server.release("/held" + std::to_string(i));
        ASSERT_TRUE(answered(static_cast<std::size_t>(i + 1)));
    }
    EXPECT_EQ(server.mostWaiting(), 2);
    EXPECT_EQ(server.requests(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(answers[static_cast<std::size_t>(i)].tag, "/held" + std::to_string(i));
    }
    // A limit of zero is raised to 1.
    client->setMaxConcurrentTransfers(0);
    EXPECT_EQ(client->getMaxConcurrentTransfers(), 1);
}

TEST_F(HttpClientTest, SilentServersTimeOutAndClosedPortsFail) {
    server.route("/silent", {200, "", "", Kind::SILENT});
    // Set before the request is sent, and far shorter than the 30 seconds that answered() is ready
    // to wait.
    client->setTimeoutForRead(0.3);
    EXPECT_EQ(client->getTimeoutForRead(), 0.3);
    client->get(server.url("/silent"), "silent", record());

    // A port with nobody listening: bind one, note it, close it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one; getsockname() then tells
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int closedPort = ntohs(address.sin_port);
    ::close(probe);
    client->get("http://127.0.0.1:" + std::to_string(closedPort) + "/", "closed", record());

    ASSERT_TRUE(answered(2));
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.tag);
        EXPECT_FALSE(answer.succeed);
        // No status line came back in either case, so there is no code to report.
        EXPECT_EQ(answer.code, 0);
        EXPECT_FALSE(answer.error.empty());
        EXPECT_TRUE(answer.onEngineThread);
    }
    auto silent = std::find_if(answers.begin(), answers.end(),
                               [](const Answer& a) { return a.tag == "silent"; });
    // Leaves out the first letter, so that "Timed out" and "timed out" both match.
    EXPECT_NE(silent->error.find("imed out"), std::string::npos) << silent->error;
}

TEST_F(HttpClientTest, BodiesAboveTheLimitFail) {
    // The limit is inclusive: a body of exactly 1000 bytes passes, one of 5000 fails.
    client->setMaxBodyBytes(1000);
    server.route("/big", {200, std::string(5000, 'b')});
    server.route("/small", {200, std::string(1000, 's')});
    client->get(server.url("/big"), "big", record());
    client->get(server.url("/small"), "small", record());
    ASSERT_TRUE(answered(2));
    for (const Answer& answer : answers) {
        if (answer.tag == "big") {
            EXPECT_FALSE(answer.succeed);
            EXPECT_EQ(answer.error, "the body is larger than the limit");
        } else {
            EXPECT_TRUE(answer.succeed);
            EXPECT_EQ(answer.body.size(), 1000u);
        }
    }
}

TEST_F(HttpClientTest, AClientDestroyedWithTransfersInFlightAnswersNothingMore) {
    server.route("/pending", {200, "late"});
    server.route("/done", {200, "done"});
    server.hold("/pending");
    client->get(server.url("/pending"), "pending", record());
    client->get(server.url("/done"), "done", record());
    ASSERT_TRUE(server.waitForRequests(2));
    // "/done" may have been answered and posted already; destroying the client drops it too.
    client.reset();
    server.release("/pending");
    // Several frames give an answer that was still queued somewhere the chance to show up and fail
    // the test.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(HttpClientTest, AnAnswerCompletingWhileNoDirectorRunsIsDropped) {
    server.route("/late", {200, "late"});
    server.route("/after", {200, "after"});
    server.hold("/late");
    client->get(server.url("/late"), "late", record());
    ASSERT_TRUE(server.waitForRequests(1));
    // The director goes while the transfer is in flight; its answer has no engine thread to go
    // to and is dropped, not posted into the scheduler that is gone.
    eng::Director::destroyInstance();
    director = nullptr;
    server.release("/late");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // answered() cannot be used here, as it steps a director and there is none. The client's own
    // count of completed transfers is polled instead.
    while (client->getCompletedCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The late transfer must be over before a new director exists. Otherwise its answer could be
    // delivered there, and the test would no longer cover the drop.
    ASSERT_EQ(client->getCompletedCount(), 1u);
    // A director made afterwards hears the client's later answers, and only those.
    director = eng::Director::getInstance();
    client->get(server.url("/after"), "after", record());
    ASSERT_TRUE(answered(1));
    // Further frames after the expected answer, so that a late one kept back by mistake would be
    // noticed.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].tag, "after");
    EXPECT_TRUE(answers[0].onEngineThread);
}

TEST(HttpSharedClientTest, TheSharedClientAnswersOnTheDirectorsScheduler) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    server.route("/x", {200, "shared"});
    eng::Director::destroyInstance();
    eng::Director* director = eng::Director::getInstance();
    std::string body;
    HttpClient::getInstance()->get(server.url("/x"), "x", [&](HttpClient*, HttpResponse* response) {
        body = response->getResponseData();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A body that is no longer empty is the sign that the callback ran, which works because the
    // reply has text in it.
    while (body.empty() && std::chrono::steady_clock::now() < deadline) {
        director->stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(body, "shared");
    EXPECT_EQ(HttpClient::getInstance()->getRequestCount(), 1u);
    // The shared client outlives the test unless destroyed here, and it goes before the director,
    // as in the fixture.
    HttpClient::destroyInstance();
    eng::Director::destroyInstance();
}

}  // namespace
