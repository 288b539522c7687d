#pragma once
// The start-up speed probe: downloads the address in the setting "SpeedProbeUrl" once (on the
// network's worker thread) and writes the speed alone on a log line, in kilobytes of 1,024
// bytes a second with at most two decimals ("812.57", "96.5", "0"). No address set, an address
// that is not http(s), a refused, stalled or oversized download all log "0". The address has
// no default: the app reaches no server unless asked to.

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Network.h"

class DetectInternetSpeed : public engine::Component {
public:
    // How long the download may take (the network's limit unless a test shortens it).
    std::chrono::milliseconds timeLimit = engine::kNetworkTimeLimit;

    // The routine the start runs: the download, then the log line.
    engine::Routine CallWebPage();

    // The logged number for `bytes` received in `seconds`: whole kilobytes over the seconds.
    static std::string SpeedText(std::uint64_t bytes, double seconds);

protected:
    void Start() override;
};
