// What the start-up speed probe costs the frames of the app while it downloads: one frame of the
// whole headless app (every component, the scheduler, the mix) while a probe reads a 16 MB answer
// that a loopback server trickles out, beside the same frame with no probe. The download runs on
// the network's worker thread; the frame only polls it.
//
// Counters (one iteration is one frame):
//   downloading  1 when the probe was still reading when the measurement ended (the figure is
//                of frames during the download)
// Aim: a frame during the download within 1 ms of one without.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "bench/support/HeadlessSong.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/platform/Network.h"
#include "shell/DetectInternetSpeed.h"

namespace fs = std::filesystem;

namespace {

// Answers one request with a body of `bytes`, in pieces of 64 KB 5 ms apart (about 13 MB a
// second), until the body is sent or the server is stopped.
class TricklingServer {
public:
    explicit TricklingServer(std::size_t bytes) : bytes_(bytes) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TricklingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe.bin"; }
    bool Sending() const { return sending_; }

private:
    void Serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        sending_ = true;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes_) +
                                 "\r\nConnection: close\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string piece(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < bytes_ && !stop_;) {
            const std::size_t n = std::min(piece.size(), bytes_ - sent);
            if (::send(client, piece.data(), n, MSG_NOSIGNAL) <= 0) break;
            sent += n;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sending_ = false;
        ::close(client);
    }

    std::size_t bytes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> sending_{false};
    std::thread thread_;
};

void BM_FrameDuringTheSpeedProbe(benchmark::State& state) {
    const bool probing = state.range(0) != 0;
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "probe-frame-bench";
    auto app = bench_support::StartedApp(dir);
    TricklingServer server(16 * 1000 * 1000);
    if (probing) {
        engine::Settings::Shared().SetString(engine::kSpeedProbeUrlKey, server.Url());
        app->GetRuntime().CreateObject("Bench Probe").AddComponent<DetectInternetSpeed>();
        app->RunFrames(1);  // the probe starts its download
        for (int k = 0; k < 200 && !server.Sending(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto _ : state) app->RunFrames(1);
    state.counters["downloading"] = probing && server.Sending() ? 1 : 0;
    if (probing && !server.Sending()) state.SkipWithError("the probe's download was not running throughout");
    engine::Settings::Shared().DeleteKey(engine::kSpeedProbeUrlKey);
    app.reset();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_FrameDuringTheSpeedProbe)->ArgName("probe")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
