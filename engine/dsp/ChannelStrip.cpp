#include "engine/dsp/ChannelStrip.h"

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

}  // namespace

ChannelStrip::ChannelStrip()
    : chain_{&pitch_, &distortion_, &lowPass_, &highPass_, &flanger_, &echo_, &chorus_, &reverb_, &volume_} {
    for (const EffectUnit* unit : chain_) {
        params_.insert(params_.end(), unit->Params().begin(), unit->Params().end());
    }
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
}

void ChannelStrip::Process(float* interleaved, int frames, int channels) {
    [[maybe_unused]] FlushDenormalsScope flush;
    for (EffectUnit* unit : chain_) unit->Process(interleaved, frames, channels);
}

void ChannelStrip::Reset() {
    for (EffectUnit* unit : chain_) unit->Reset();
}

}  // namespace engine
