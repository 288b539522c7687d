#include "engine/dsp/ChannelStrip.h"

#include <algorithm>

#include "engine/dsp/WideVectors.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define QS_HAVE_MXCSR 1
#endif

namespace engine {

namespace {

// Sets flush-to-zero and denormals-are-zero while it lives: the units already keep their
// recursive state out of the subnormal range, this covers whatever arrives from outside.
class FlushDenormalsScope {
public:
#if QS_HAVE_MXCSR
    FlushDenormalsScope() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }
    ~FlushDenormalsScope() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

// ReplaceNonFinite in a build for AVX2 as well: the strip scans every block twice.
QS_WIDE_VECTORS bool ReplaceNonFiniteInBlock(float* io, int frames, int channels, int used) {
    return ReplaceNonFinite(io, frames, channels, used);
}

}  // namespace

ChannelStrip::ChannelStrip()
    : chain_{&pitch_, &distortion_, &lowPass_, &highPass_, &flanger_, &echo_, &chorus_, &reverb_, &volume_} {
    for (const EffectUnit* unit : chain_) {
        params_.insert(params_.end(), unit->Params().begin(), unit->Params().end());
    }
}

std::optional<ParamInfo> ChannelStrip::FindParam(std::string_view name) {
    // A strip of neutral units answers for every strip.
    static const ChannelStrip neutral;
    for (const ParamInfo& p : neutral.Params())
        if (p.name == name) return p;
    return std::nullopt;
}

bool ChannelStrip::SetParam(std::string_view name, float value) {
    for (EffectUnit* unit : chain_) {
        if (unit->SetParam(name, value)) return true;
    }
    return false;
}

std::optional<float> ChannelStrip::GetParam(std::string_view name) const {
    for (const EffectUnit* unit : chain_) {
        if (std::optional<float> v = unit->GetParam(name)) return v;
    }
    return std::nullopt;
}

void ChannelStrip::Prepare(double sampleRate, int maxFrames, int channels) {
    for (EffectUnit* unit : chain_) unit->Prepare(sampleRate, maxFrames, channels);
    channels_ = std::max(channels, 0);
}

void ChannelStrip::Process(float* interleaved, int frames, int channels) {
    [[maybe_unused]] FlushDenormalsScope flush;
    // One check of the input and one of the output for all the units (each unit alone checks
    // both itself): bad samples are silence, and an overflow anywhere restarts the strip.
    const int used = std::min(channels, channels_);
    ReplaceNonFiniteInBlock(interleaved, frames, channels, used);
    pitch_.ProcessFinite(interleaved, frames, channels);
    distortion_.ProcessFinite(interleaved, frames, channels);
    FilterProcessor::RunInSeries(lowPass_.Core().Filter(), lowPass_.Core().BlockOf(lowPass_.Current()),
                                 highPass_.Core().Filter(), highPass_.Core().BlockOf(highPass_.Current()), interleaved,
                                 frames, channels);
    flanger_.ProcessFinite(interleaved, frames, channels);
    echo_.ProcessFinite(interleaved, frames, channels);
    chorus_.ProcessFinite(interleaved, frames, channels);
    reverb_.ProcessFinite(interleaved, frames, channels);
    volume_.ProcessFinite(interleaved, frames, channels);
    if (ReplaceNonFiniteInBlock(interleaved, frames, channels, used)) Reset();
}

void ChannelStrip::Reset() {
    for (EffectUnit* unit : chain_) unit->Reset();
}

}  // namespace engine
