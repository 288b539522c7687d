// The start-up speed probe against a server on loopback.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/platform/Network.h"
#include "shell/DetectInternetSpeed.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::LoopbackServer;

TEST(SpeedProbe, TheLoggedNumber) {
    struct Case {
        std::uint64_t bytes;
        double seconds;
        const char* text;
    } cases[] = {
        {1023, 0.001, "0"},          // under a whole kilobyte
        {10240, 4, "2.5"},
        {81257ull * 1024 + 1023, 100, "812.57"},  // the part kilobyte is dropped
        {193 * 1024, 2, "96.5"},
        {1024 * 100, 1, "100"},
        {0, 2, "0"},
        {4096, 0, "0"},
        {2048, 3, "0.67"},
    };
    // The expected text is whole kilobytes divided by seconds, rounded to two decimals with
    // trailing zeros dropped: 2048 bytes in 3 s is 2 / 3, shown as "0.67". A time of zero gives
    // "0" instead of a division.
    for (const Case& c : cases) EXPECT_EQ(DetectInternetSpeed::SpeedText(c.bytes, c.seconds), c.text) << c.bytes;
}

// Runs the probe on a screen of its own until it logs; returns the lines it wrote.
std::vector<std::string> Probe(const std::string& url, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
    // The settings are shared by the whole process, so each run sets its own state first; an empty
    // url means the key is absent, not that it holds an empty value.
    engine::Settings::Shared().Open({});
    if (url.empty()) engine::Settings::Shared().DeleteKey(engine::kSpeedProbeUrlKey);
    else engine::Settings::Shared().SetString(engine::kSpeedProbeUrlKey, url);
    engine::LogCapture log;
    engine::Runtime rt;
    DetectInternetSpeed& probe = rt.CreateObject("Probe").AddComponent<DetectInternetSpeed>();
    probe.timeLimit = limit;
    // The deadline is real time, five seconds past the probe's own limit. A probe that never logs
    // therefore gives an empty list, which fails the caller's comparison instead of hanging the
    // test.
    const auto until = std::chrono::steady_clock::now() + limit + std::chrono::seconds(5);
    while (log.Lines().empty() && std::chrono::steady_clock::now() < until) {
        rt.RunFrame(engine::TicksPerFrame(60));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    // The key would otherwise outlive this call and reach the next user of the shared settings.
    engine::Settings::Shared().DeleteKey(engine::kSpeedProbeUrlKey);
    return lines;
}

TEST(SpeedProbe, UnderAKilobyteLogsZero) {
    // One byte short of a kilobyte gives "0" at any speed, so the request is checked too: it shows
    // that the server was really asked.
    LoopbackServer server(HttpAnswer("200 OK", std::string(1023, 'x')));
    EXPECT_EQ(Probe(server.Url("/probe.png")), std::vector<std::string>{"0"});
    EXPECT_NE(server.FirstRequest().find("GET /probe.png"), std::string::npos);
}

TEST(SpeedProbe, ADownloadLogsOnePositiveNumber) {
    LoopbackServer server(HttpAnswer("200 OK", std::string(200 * 1024, 'x')));
    const auto lines = Probe(server.Url("/probe.png"));
    ASSERT_EQ(lines.size(), 1u);
    const auto value = engine::ParseDecimal(lines[0]);
    ASSERT_TRUE(value.has_value()) << lines[0];
    // The speed varies from run to run, so only its sign can be checked.
    EXPECT_GT(*value, 0);
}

TEST(SpeedProbe, FailuresLogZero) {
    // The error page has a body of 4 kilobytes, which would give a number above zero if it were
    // counted as a download.
    LoopbackServer missing(HttpAnswer("404 Not Found", std::string(4096, 'x')));
    LoopbackServer silent("", /*silent=*/true);
    LoopbackServer oversized(HttpAnswer("200 OK", std::string(engine::kDownloadByteLimit + 1, 'x')));
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/p.png";
    for (const std::string& url : {refused, missing.Url("/p.png"), silent.Url("/p.png"), oversized.Url("/p.png"),
                                   std::string("file:///etc/passwd"), std::string()}) {
        EXPECT_EQ(Probe(url, std::chrono::milliseconds(500)), std::vector<std::string>{"0"}) << url;
    }
}

}  // namespace
