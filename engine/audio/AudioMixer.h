#pragma once
// Mixers and their groups. A mixer owns groups; the first is its master. Every group has an
// output (another group, of this mixer or of another; or, with none, the listener, which is the
// final mix the device receives), a chain of effect units run in order on what reaches it, and
// a playback-rate "pitch" factor that multiplies the rate of every source playing through it
// (directly or through groups that route into it).
//
// A mixer exposes named float parameters: the parameters of the units of its groups, and the
// pitch of its master under the name "pitch" (another group's pitch can be exposed under a name
// of its own). SetFloat reports whether the name exists; GetFloat gives nothing for an unknown
// name.
//
// Mixers and groups live as long as their engine. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dsp/EffectUnit.h"

namespace engine {

class AudioEngine;
class AudioMixer;
namespace audio_detail {
struct GroupNode;
}

class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    AudioMixer& Mixer() const { return mixer_; }

    // Where this group's output goes; null is the listener.
    AudioMixerGroup* Output() const { return output_; }
    // Refused (false, logged) when it would make a loop.
    bool SetOutput(AudioMixerGroup* output);

    // Playback-rate factor, clamped to 0.01 .. 10.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // The parameter name under which the mixer exposes this group's pitch ("pitch" for a
    // master; none for other groups until given one). An empty name hides it.
    const std::string& PitchParamName() const { return pitchName_; }
    void ExposePitch(std::string name) { pitchName_ = std::move(name); }

    // The effect chain. A unit is prepared for the engine's rate, block size and channel count
    // when it is added, then runs on the audio thread from the next buffer on.
    EffectUnit& AddEffect(std::unique_ptr<EffectUnit> unit);
    template <class T, class... Args>
    T& AddEffect(Args&&... args) {
        return static_cast<T&>(AddEffect(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // False when the unit is not in this chain.
    bool RemoveEffect(EffectUnit& unit);
    std::vector<EffectUnit*> Effects() const;

    // Made by AudioMixer.
    AudioMixerGroup(AudioMixer& mixer, std::string name);
    ~AudioMixerGroup();
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;
    audio_detail::GroupNode& Node() const { return *node_; }

private:
    AudioMixer& mixer_;
    std::string name_;
    AudioMixerGroup* output_ = nullptr;
    float pitch_ = 1.0f;
    std::string pitchName_;
    std::vector<std::unique_ptr<EffectUnit>> effects_;
    std::unique_ptr<audio_detail::GroupNode> node_;
};

class AudioMixer {
public:
    const std::string& Name() const { return name_; }
    AudioEngine& Engine() const { return engine_; }

    AudioMixerGroup& Master() const { return *groups_.front(); }
    // A new group routed into `output` (the master when none is given).
    AudioMixerGroup& CreateGroup(std::string name, AudioMixerGroup* output = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    std::vector<AudioMixerGroup*> Groups() const;

    // Routes the master (null: the listener). Refused when it would make a loop.
    bool SetOutput(AudioMixerGroup* output) { return Master().SetOutput(output); }

    // Sets every unit parameter and exposed pitch of that name; false when none has it.
    bool SetFloat(std::string_view name, float value);
    // The first unit parameter or exposed pitch of that name, in group order.
    std::optional<float> GetFloat(std::string_view name) const;
    // Every exposed name, once each, in group and unit order.
    std::vector<std::string> ParamNames() const;

    // Made by AudioEngine::CreateMixer.
    AudioMixer(AudioEngine& engine, std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

private:
    AudioEngine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
