/*
 * Turns joints by sampling keyframed states at a fixed pose rate. AddState cleans and stores a
 * state, Play binds a layer to it and looks up its joints, and Pose, run from Update and Play,
 * writes the local rotations. Layers are posed from 0 upward, so the highest one wins a shared
 * joint. A layer holds an index into `states_` and a joint list parallel to that state's tracks,
 * so states are replaced in place and never removed.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr Ticks kPoseTicks = kTicksPerSecond / Animator::kPosesPerSecond;

// Eased, so that a limb slows into each key rather than bouncing off it.
float Ease(float t) { return t * t * (3 - 2 * t); }

// Needs at least one key, which AddState ensures. Up to the first key's time the joint holds that
// key's turn.
Quat TurnAt(const JointTrack& track, double length, double t) {
    const std::vector<JointKey>& keys = track.keys;
    if (keys.size() == 1 || t <= keys.front().time) return Quat::Euler(keys.front().degrees.x, keys.front().degrees.y, keys.front().degrees.z);
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
    const JointKey& a = keys[k];
    // After the last key the turn heads back to the first, reached at the loop's end.
    const JointKey& b = k + 1 < keys.size() ? keys[k + 1] : keys.front();
    // With keys at 0 s and 1 s in a 4 s loop, t = 2.5 lies past the last key: the span is 3, the
    // fraction 0.5, and the joint is halfway back to the first key.
    const double bTime = k + 1 < keys.size() ? b.time : length;
    const double span = bTime - a.time;
    const float f = span > 0 ? Ease(static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0))) : 1.0f;
    return Slerp(Quat::Euler(a.degrees.x, a.degrees.y, a.degrees.z), Quat::Euler(b.degrees.x, b.degrees.y, b.degrees.z), f);
}

}  // namespace

void Animator::AddState(AnimationState state) {
    // Written as a negation so that a NaN length is refused too.
    if (!(state.length > 0)) {
        Log::Error("Animation state \"" + state.name + "\" needs a length above 0; it is left out");
        return;
    }
    // Keys in time order within the loop; a track without keys turns nothing.
    for (JointTrack& track : state.tracks) {
        // The negation also drops NaN times, which would break the sort's ordering.
        std::erase_if(track.keys, [&](const JointKey& k) { return !(k.time >= 0 && k.time <= state.length); });
        // Stable, so keys at one time keep their given order: the turn runs up to the first of
        // them and goes on from the last.
        std::stable_sort(track.keys.begin(), track.keys.end(), [](const JointKey& a, const JointKey& b) { return a.time < b.time; });
    }
    // TurnAt reads the first key unchecked, so empty tracks must go.
    std::erase_if(state.tracks, [](const JointTrack& t) { return t.keys.empty(); });
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state.name) {
            // The slot keeps its index, so layers playing this state stay valid and keep their
            // start time.
            states_[i] = std::move(state);
            // A layer playing the old one takes the new one's joints.
            for (Layer& layer : layers_)
                if (layer.state == static_cast<int>(i)) {
                    layer.joints.clear();
                    for (const JointTrack& t : states_[i].tracks) layer.joints.emplace_back(GetObject().FindDescendant(t.joint));
                }
            return;
        }
    states_.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == name; });
}

void Animator::Play(std::string_view name, int layerIndex) {
    if (layerIndex < 0 || layerIndex >= kLayers) {
        Log::Error("Animation layer " + std::to_string(layerIndex) + " does not exist");
        return;
    }
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == name; });
    if (it == states_.end()) {
        Log::Error("No animation state \"" + std::string(name) + "\" on " + GetObject().Name());
        return;
    }
    Layer& layer = layers_[layerIndex];
    const int index = static_cast<int>(it - states_.begin());
    if (layer.state != index) {
        layer.state = index;
        layer.start = GetRuntime().TimeTicks();
        layer.joints.clear();
        // One entry per track, in track order, because Pose pairs them by index.
        for (const JointTrack& t : it->tracks) layer.joints.emplace_back(GetObject().FindDescendant(t.joint));
    }
    Pose();
}

std::string Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= kLayers || layers_[layer].state < 0) return {};
    return states_[static_cast<size_t>(layers_[layer].state)].name;
}

void Animator::Update() {
    const double next = Pose();
    // 0 means that no layer plays, so there is no pose to announce.
    if (next > 0) GetRuntime().ExpectChangeIn(next);
}

double Animator::Pose() {
    const Ticks now = GetRuntime().TimeTicks();
    double next = 0;
    for (Layer& layer : layers_) {
        if (layer.state < 0) continue;
        const AnimationState& state = states_[static_cast<size_t>(layer.state)];
        const Ticks elapsed = std::max<Ticks>(0, now - layer.start);
        // Rounds down to a whole pose: at 30 a second, 50 ms in shows the pose of about 33 ms, and
        // the next is due in about 17 ms.
        const Ticks pose = elapsed / kPoseTicks * kPoseTicks;
        // At least one tick, or the modulo below would divide by zero for a tiny length.
        const Ticks length = std::max<Ticks>(1, SecondsToTicks(state.length));
        const double t = TicksToSeconds(pose % length);
        for (size_t i = 0; i < state.tracks.size() && i < layer.joints.size(); ++i)
            if (Object* joint = layer.joints[i].Get()) joint->transform.localRotation = TurnAt(state.tracks[i], state.length, t);
        const double due = TicksToSeconds(pose + kPoseTicks - elapsed);
        // 0 stands for no due time yet, so the first playing layer sets it and later ones can only
        // shorten it.
        next = next > 0 ? std::min(next, due) : due;
    }
    return next;
}

}  // namespace engine
