#pragma once
// An effect unit as a mixer group sees it: named float parameters set from the main thread, and
// a processor that the audio thread runs once per block.
//
// Threading: SetParam and GetParam run on the main thread and may run while Process runs on
// the audio thread; a unit keeps its parameters in atomics (or another lock-free hand-over) and
// reads them once per block. Prepare runs on the main thread before the unit is attached to a
// group (or while its group is not rendering) and is the only place that allocates. Process
// never allocates, locks or does I/O.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ParamInfo {
    std::string name;
    float min;
    float max;
    float defaultValue;
};

class EffectUnit {
public:
    virtual ~EffectUnit() = default;

    // The parameters this unit exposes, by their exact names.
    virtual const std::vector<ParamInfo>& Params() const = 0;
    // Clamps into the parameter's range; returns false (and changes nothing) for an unknown name
    // or a value that is not a number.
    virtual bool SetParam(std::string_view name, float value) = 0;
    // The current (clamped) value, or nothing for an unknown name.
    virtual std::optional<float> GetParam(std::string_view name) const = 0;

    virtual void Prepare(double sampleRate, int maxFrames, int channels) = 0;
    // In-place processing of `frames` interleaved frames of `channels` channels.
    virtual void Process(float* interleaved, int frames, int channels) = 0;
    // Clears delay lines and filter memories (a silent restart).
    virtual void Reset() {}
};

}  // namespace engine
