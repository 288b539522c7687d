// Network requests against a small HTTP server on loopback that the test starts itself; nothing
// here reaches the internet.

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

using testing_support::ClosedPort;
using testing_support::HttpAnswer;
using testing_support::LoopbackServer;

TEST(Network, DownloadReportsBytesAndElapsedTime) {
    const std::string body(1023, 'x');
    LoopbackServer server(HttpAnswer("200 OK", body));
    const auto before = std::chrono::steady_clock::now();
    const auto request = engine::NetworkRequest::Download(server.Url("/probe.png"));
    const auto result = request.Wait();
    // Measured from before the start until after Wait, this span encloses the whole transfer, so
    // the request's own time can never exceed it.
    const auto outside = std::chrono::steady_clock::now() - before;

    EXPECT_TRUE(request.Done());
    EXPECT_TRUE(result.reachable);
    EXPECT_EQ(result.bytes, 1023u);
    EXPECT_EQ(result.body, body);
    EXPECT_GT(result.elapsed.count(), 0);
    EXPECT_LE(result.elapsed, outside);
    EXPECT_DOUBLE_EQ(result.Seconds(), std::chrono::duration<double>(result.elapsed).count());
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(server.FirstRequest().rfind("GET /probe.png HTTP/1.1\r\n", 0), 0u);
    // The result stays readable after Wait has handed it out.
    EXPECT_EQ(request.Result().bytes, 1023u);
}

TEST(Network, EveryFailureIsPlainlyUnreachable) {
    LoopbackServer missing(HttpAnswer("404 Not Found", "no such page"));
    LoopbackServer large(HttpAnswer("200 OK", std::string(2000, 'y')));
    LoopbackServer toFile(HttpAnswer("302 Found", "", "Location: file:///etc/passwd\r\n"));
    LoopbackServer silent("", /*silent=*/true);
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    struct Case {
        const char* what;
        std::string url;
        // Applies to the cases that name no limit; only the last one sets its own.
        std::chrono::milliseconds limit = 5s;
    };
    // Failures of any kind must look alike to the caller: not reachable, no bytes, no body. In the
    // last case, if 0 ms were taken as "no limit", Wait would never return.
    for (const auto& c : {Case{"unset URL", ""}, Case{"nothing listens", closed},
                          Case{"HTTP error", missing.Url("/gone")}, Case{"too large", large.Url("/big")},
                          Case{"not a web address", "file:///etc/passwd"},
                          Case{"redirect away from the web", toFile.Url("/")},
                          Case{"not a URL", "::::"},
                          Case{"no time at all (not \"no limit\")", silent.Url("/"), 0ms}}) {
        SCOPED_TRACE(c.what);
        // The last argument caps the body at 1000 bytes, so the 2000-byte answer fails as a whole
        // and is not handed over in part.
        const auto result = engine::NetworkRequest::Download(c.url, c.limit, 1000).Wait();
        EXPECT_FALSE(result.reachable);
        EXPECT_EQ(result.bytes, 0u);
        EXPECT_TRUE(result.body.empty());
    }
}

TEST(Network, AnUnsetUrlHasFinishedAtOnce) {
    engine::Settings settings;  // in memory, no URLs set
    const auto probe = engine::StartSpeedProbe(settings);
    const auto check = engine::StartReachabilityCheck(settings);
    // Nobody has called Wait yet: without a URL the request must be finished as soon as it is
    // returned.
    EXPECT_TRUE(probe.Done());
    EXPECT_TRUE(check.Done());
    EXPECT_FALSE(probe.Result().reachable);
    EXPECT_FALSE(check.Result().reachable);
}

TEST(Network, ReachabilityTakesAnyAnswerAndReadsNoBody) {
    LoopbackServer server(HttpAnswer("404 Not Found", ""));
    engine::Settings settings;
    settings.SetString(engine::kReachabilityUrlKey, server.Url("/"));
    const auto result = engine::StartReachabilityCheck(settings).Wait();
    // A 404 counts as reachable here, although Download treats the same status as a failure: any
    // answer proves that the network works.
    EXPECT_TRUE(result.reachable);
    EXPECT_EQ(result.bytes, 0u);
    // HEAD asks for the headers only, so no body is sent.
    EXPECT_EQ(server.FirstRequest().rfind("HEAD / HTTP/1.1\r\n", 0), 0u);

    settings.SetString(engine::kReachabilityUrlKey, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    // The changed setting takes effect with the next check that is started.
    EXPECT_FALSE(engine::StartReachabilityCheck(settings).Wait().reachable);
}

TEST(Network, TheSpeedProbeUrlComesFromSettings) {
    LoopbackServer server(HttpAnswer("200 OK", "12345"));
    engine::Settings settings;
    settings.SetString(engine::kSpeedProbeUrlKey, server.Url("/image.jpg"));
    const auto result = engine::StartSpeedProbe(settings).Wait();
    EXPECT_TRUE(result.reachable);
    EXPECT_EQ(result.bytes, 5u);
    EXPECT_EQ(server.FirstRequest().rfind("GET /image.jpg ", 0), 0u);
}

TEST(Network, ASilentServerRunsIntoTheTimeLimit) {
    LoopbackServer server("", /*silent=*/true);
    const auto result = engine::NetworkRequest::Download(server.Url("/"), 200ms).Wait();
    EXPECT_FALSE(result.reachable);
    // The elapsed time is filled in for a failed request too, and shows that the limit was not cut
    // short.
    EXPECT_GE(result.elapsed, 200ms);
}

TEST(Network, DestroyingARunningRequestStopsIt) {
    LoopbackServer server("", /*silent=*/true);
    {
        // With a limit of 60 s, a destructor that only waited without cancelling would hold the
        // test up for about a minute.
        auto request = engine::NetworkRequest::Download(server.Url("/"), 60s);
        EXPECT_FALSE(request.Done());
        // Moving hands the running transfer over, so from here on only `moved` has anything to
        // cancel.
        engine::NetworkRequest moved = std::move(request);
        EXPECT_TRUE(request.Done());  // a moved-from request reads as finished
        EXPECT_FALSE(moved.Done());
    }  // the transfer is cancelled and its thread joined here, well before the limit
    // Getting here at all, without a hang or a crash, is what is tested.
    SUCCEED();
}

}  // namespace
