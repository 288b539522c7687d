#include "shell/DetectInternetSpeed.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Settings.h"

std::string DetectInternetSpeed::SpeedText(std::uint64_t bytes, double seconds) {
    const std::uint64_t kilobytes = bytes / 1024;
    // A transfer too short to time (or none) gives no speed.
    if (kilobytes == 0 || !(seconds > 0) || !std::isfinite(seconds)) return "0";
    std::string text = engine::FormatFixed(static_cast<double>(kilobytes) / seconds, 2);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void DetectInternetSpeed::Start() { StartRoutine(CallWebPage()); }

engine::Routine DetectInternetSpeed::CallWebPage() {
    // The request lives in the routine's frame; a component destroyed meanwhile cancels it.
    auto request = std::make_shared<engine::NetworkRequest>(engine::StartSpeedProbe(engine::Settings::Shared(), timeLimit));
    engine::WaitUntil done{[request] { return request->Done(); }};
    co_await done;
    // The time is the transfer's own, on the monotonic clock: a change of the wall clock during
    // the download cannot make it negative or huge.
    const engine::NetworkResult result = request->Result();
    engine::Log::Info(SpeedText(result.reachable ? result.bytes : 0, result.Seconds()));
}
