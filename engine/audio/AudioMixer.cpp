/*
 * Keeps the main thread's picture of mixer routing, effect chains and named parameters, and passes
 * changes on in two ways. A change of structure (a route, an effect added or removed) is made in
 * the group's own fields first and then published through the core's RebuildGraph, while a group's
 * pitch goes through an atomic in its node and needs no rebuild. Parameter names are not indexed:
 * lookups walk the groups in creation order, master first, so one name may match in several
 * places.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/detail/Core.h"
#include "engine/core/Log.h"

namespace engine {

// ---- AudioMixerGroup -------------------------------------------------------------------------

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name)
    : mixer_(mixer), name_(std::move(name)), node_(std::make_unique<audio_detail::GroupNode>()) {}

AudioMixerGroup::~AudioMixerGroup() = default;

bool AudioMixerGroup::SetOutput(AudioMixerGroup* output) {
    // Walks from the proposed output towards the listener. With A routed into B, B.SetOutput(A)
    // visits A, then B itself, and is refused; routing a group into itself fails on the first
    // step. The walk ends because accepted routes never close a loop.
    for (AudioMixerGroup* g = output; g; g = g->Output())
        if (g == this) {
            Log::Error("Cannot route mixer group " + name_ + " into " + output->Name() + ": that makes a loop");
            return false;
        }
    if (output == output_) return true;
    output_ = output;
    mixer_.Engine().GetCore().RebuildGraph();
    return true;
}

void AudioMixerGroup::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    // Clamping lets NaN through, hence the test above; 0 becomes 0.01 and 20 becomes 10.
    pitch_ = std::clamp(pitch, 0.01f, 10.0f);
    node_->pitch.store(pitch_, std::memory_order_relaxed);
}

EffectUnit& AudioMixerGroup::AddEffect(std::unique_ptr<EffectUnit> unit) {
    AudioEngine& engine = mixer_.Engine();
    // Preparation comes before the rebuild, so the audio thread cannot meet an unprepared unit.
    unit->Prepare(engine.OutputRate(), AudioEngine::kMaxBlockFrames, AudioEngine::kChannels);
    EffectUnit& ref = *unit;
    effects_.push_back(std::move(unit));
    engine.GetCore().RebuildGraph();
    return ref;
}

bool AudioMixerGroup::RemoveEffect(EffectUnit& unit) {
    auto it = std::find_if(effects_.begin(), effects_.end(), [&](auto& u) { return u.get() == &unit; });
    if (it == effects_.end()) return false;
    // Ownership is taken out of the chain before the rebuild, so the new graph no longer lists the
    // unit while it still exists.
    auto owned = std::move(*it);
    effects_.erase(it);
    audio_detail::Core& core = mixer_.Engine().GetCore();
    // The audio thread lets go of the unit when it takes the new snapshot.
    core.Retire(std::move(owned), core.RebuildGraph());
    return true;
}

std::vector<EffectUnit*> AudioMixerGroup::Effects() const {
    std::vector<EffectUnit*> out;
    for (auto& u : effects_) out.push_back(u.get());
    return out;
}

// ---- AudioMixer ------------------------------------------------------------------------------

AudioMixer::AudioMixer(AudioEngine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master"));
    groups_.back()->ExposePitch("pitch");
}

AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::CreateGroup(std::string name, AudioMixerGroup* output) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name)));
    AudioMixerGroup& g = *groups_.back();
    // A fresh group cannot make a loop; SetOutput rebuilds the routing.
    if (!g.SetOutput(output ? output : &Master())) engine_.GetCore().RebuildGraph();
    return g;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : groups_) out.push_back(g.get());
    return out;
}

// Does not stop at the first match, so units sharing a name move together. True means the name
// exists: a NaN for an exposed pitch still counts as found, though SetPitch ignores it.
bool AudioMixer::SetFloat(std::string_view name, float value) {
    bool found = false;
    for (auto& g : groups_) {
        if (!g->PitchParamName().empty() && g->PitchParamName() == name) {
            g->SetPitch(value);
            found = true;
        }
        for (EffectUnit* u : g->Effects())
            if (u->SetParam(name, value)) found = true;
    }
    return found;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    for (auto& g : groups_) {
        if (!g->PitchParamName().empty() && g->PitchParamName() == name) return g->Pitch();
        for (EffectUnit* u : g->Effects())
            if (auto v = u->GetParam(name)) return v;
    }
    return std::nullopt;
}

std::vector<std::string> AudioMixer::ParamNames() const {
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (auto& g : groups_) {
        add(g->PitchParamName());
        for (EffectUnit* u : g->Effects())
            for (const ParamInfo& p : u->Params()) add(p.name);
    }
    return out;
}

}  // namespace engine
