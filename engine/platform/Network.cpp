/*
 * Runs HTTP transfers, one worker thread each, and hands the outcome back through a state block
 * shared by the request object and its worker. Begin starts the thread, Run does the blocking
 * libcurl transfer there, and the worker then publishes the result under the mutex that Done,
 * Result and Wait also take. Destroying or overwriting a request raises the cancel flag, which
 * curl's progress callback reads, and joins the thread. A failed transfer leaves `reachable` false
 * and the body empty.
 */
#include "engine/platform/Network.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include <curl/curl.h>

#include "engine/core/Settings.h"

namespace engine {

// The mutex guards `done` and `result`. `cancel` is atomic instead, because the progress callback
// reads it in mid-transfer without the lock.
struct NetworkRequest::State {
    std::atomic<bool> cancel{false};
    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    bool done = false;
    NetworkResult result;
};

namespace {

// curl_global_init is not thread-safe in every libcurl build: run it once, from the thread that
// starts the first request, before any worker exists.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What both curl callbacks receive through their void pointer. It lives on Run's stack, which
// outlasts curl_easy_perform.
struct Transfer {
    NetworkRequest::State* state;
    std::string body;
    std::size_t byteLimit;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A chunk that would pass the limit is refused whole: with a limit of 10 and 8 bytes held, 3
    // more make 11, so none of them is kept.
    if (t->body.size() + n > t->byteLimit) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Called often during a transfer; a non-zero answer aborts it (the request is being destroyed).
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Relaxed order is enough: the flag publishes no other data.
    return t->state->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

NetworkResult Run(NetworkRequest::State& state, const std::string& url,
                  std::chrono::milliseconds limit, std::size_t byteLimit, bool headersOnly) {
    NetworkResult result;
    const auto start = std::chrono::steady_clock::now();
    CURL* curl = curl_easy_init();
    if (!curl) return result;
    Transfer transfer{&state, {}, byteLimit};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The URL comes from settings: only web addresses, also after redirects.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limit.count()));
    // Progress calls are off by default in libcurl; without this line a cancel would go unseen and
    // Finish would wait for the transfer to end by itself.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    if (headersOnly) {
        // Any answer of the server proves the network; its status does not matter.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        // A status of 400 or above becomes an error code, so a server's error page is never taken
        // for the download.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Stops early when the server announces its size; WriteBody catches an answer that
        // announces none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(byteLimit));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Set for a failed transfer too, so a time-out still shows how long it took.
    result.elapsed = std::chrono::steady_clock::now() - start;
    if (code == CURLE_OK && !transfer.tooLarge) {
        result.reachable = true;
        // The size is read before the move empties the body.
        result.bytes = transfer.body.size();
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace

// Without a worker nobody would ever set `done`, so Wait on a default request would block forever.
NetworkRequest::NetworkRequest() : state_(std::make_shared<State>()) { state_->done = true; }

NetworkRequest::~NetworkRequest() { Finish(); }

NetworkRequest::NetworkRequest(NetworkRequest&& other) noexcept
    : state_(std::move(other.state_)), worker_(std::move(other.worker_)) {}

NetworkRequest& NetworkRequest::operator=(NetworkRequest&& other) noexcept {
    if (this != &other) {
        // Assigning to a std::thread that is still joinable terminates the program, so the old
        // worker must be joined first.
        Finish();
        state_ = std::move(other.state_);
        worker_ = std::move(other.worker_);
    }
    return *this;
}

void NetworkRequest::Finish() {
    // Cancel comes before the join, which could otherwise last the whole time limit. A moved-from
    // request has neither state nor thread, and both checks let it pass.
    if (state_) state_->cancel = true;
    if (worker_.joinable()) worker_.join();
}

void NetworkRequest::Begin(const std::string& url, std::chrono::milliseconds limit,
                           std::size_t byteLimit, bool headersOnly) {
    // Stays finished, unreachable. A zero limit would mean no limit at all to libcurl.
    if (url.empty() || limit <= std::chrono::milliseconds::zero()) return;
    InitCurlOnce();
    // Must come before the thread starts: set later, it could overwrite the worker's `true`. No
    // lock is needed while no worker exists.
    state_->done = false;
    // The worker holds its own share of the state and copies of the arguments, never `this`, so
    // the request can be moved while the transfer runs.
    worker_ = std::thread([state = state_, url, limit, byteLimit, headersOnly] {
        NetworkResult result = Run(*state, url, limit, byteLimit, headersOnly);
        // Locked only after Run has returned, so Done() never waits for the network.
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
        state->done = true;
        state->finished.notify_all();
    });
}

NetworkRequest NetworkRequest::Download(const std::string& url, std::chrono::milliseconds limit,
                                        std::size_t byteLimit) {
    NetworkRequest request;
    request.Begin(url, limit, byteLimit, false);
    return request;
}

NetworkRequest NetworkRequest::CheckReachable(const std::string& url,
                                              std::chrono::milliseconds limit) {
    NetworkRequest request;
    // The byte limit can be 0 because no body is asked for.
    request.Begin(url, limit, 0, true);
    return request;
}

// A moved-from request reads as finished and unreachable.
bool NetworkRequest::Done() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

NetworkResult NetworkRequest::Result() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->done ? state_->result : NetworkResult{};
}

NetworkResult NetworkRequest::Wait() const {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    // The predicate covers spurious wake-ups and a worker that finished before the wait began.
    state_->finished.wait(lock, [&] { return state_->done; });
    return state_->result;
}

NetworkRequest StartSpeedProbe(const Settings& settings, std::chrono::milliseconds limit) {
    // The default byte limit applies: a probe file above 16 MiB (16,777,216 bytes) reads as
    // unreachable.
    return NetworkRequest::Download(settings.GetString(kSpeedProbeUrlKey), limit);
}

NetworkRequest StartReachabilityCheck(const Settings& settings, std::chrono::milliseconds limit) {
    return NetworkRequest::CheckReachable(settings.GetString(kReachabilityUrlKey), limit);
}

}  // namespace engine
