#pragma once
// Network reachability and the download of one URL. Each request runs on its own worker thread
// through libcurl; the main thread polls Done() once a frame (or waits) and reads the result.
// No network, an unset URL, a refused connection, an HTTP error, a time-out or an oversized
// answer all give the same plain result: unreachable.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class Settings;

struct NetworkResult {
    bool reachable = false;  // false is "unreachable", whatever the cause
    std::string body;        // the downloaded bytes (a reachability check keeps none)
    std::uint64_t bytes = 0;  // bytes received; 0 when unreachable
    // From the start of the transfer to its end, on the monotonic clock.
    std::chrono::steady_clock::duration elapsed{};

    double Seconds() const { return std::chrono::duration<double>(elapsed).count(); }
};

// Settings keys that hold the URLs (unset means unreachable).
inline constexpr const char* kSpeedProbeUrlKey = "SpeedProbeUrl";
inline constexpr const char* kReachabilityUrlKey = "ReachabilityUrl";

inline constexpr std::chrono::milliseconds kNetworkTimeLimit{10'000};
// A download never keeps more than this; a larger answer is unreachable.
inline constexpr std::size_t kDownloadByteLimit = 16u << 20;

class NetworkRequest {
public:
    // A request that has already finished as unreachable.
    NetworkRequest();
    ~NetworkRequest();  // cancels a running transfer and waits for its thread
    NetworkRequest(NetworkRequest&&) noexcept;
    NetworkRequest& operator=(NetworkRequest&&) noexcept;

    // Downloads `url` (http or https only) within `limit`.
    static NetworkRequest Download(const std::string& url,
                                   std::chrono::milliseconds limit = kNetworkTimeLimit,
                                   std::size_t byteLimit = kDownloadByteLimit);
    // Asks `url` for its headers only: any HTTP answer within `limit` means reachable.
    static NetworkRequest CheckReachable(const std::string& url,
                                         std::chrono::milliseconds limit = kNetworkTimeLimit);

    bool Done() const;
    // The result once Done(); an unreachable, empty result before.
    NetworkResult Result() const;
    // Blocks until the request has finished (tests and tools; the app polls Done()).
    NetworkResult Wait() const;

    struct State;

private:
    void Begin(const std::string& url, std::chrono::milliseconds limit, std::size_t byteLimit,
               bool headersOnly);
    void Finish();
    std::shared_ptr<State> state_;
    std::thread worker_;
};

// The speed probe's download and the reachability check, with the URLs taken from settings.
NetworkRequest StartSpeedProbe(const Settings& settings,
                               std::chrono::milliseconds limit = kNetworkTimeLimit);
NetworkRequest StartReachabilityCheck(const Settings& settings,
                                      std::chrono::milliseconds limit = kNetworkTimeLimit);

}  // namespace engine
