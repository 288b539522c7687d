#pragma once
// The animation player of the decorative figures: named states of keyframed joint turns, each
// looping over its length, played on layers. A joint is a descendant object of the player's
// object, found by name; a layer above turns the joints it animates over what the layers below
// set. Poses change at a fixed rate (kPosesPerSecond), and the player announces each next pose
// (Runtime::ExpectChangeIn) so that a window that sleeps between changes still shows it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"

namespace engine {

// A joint's turn at a time of the state: Euler angles in degrees (Quat::Euler).
struct JointKey {
    double time = 0;  // seconds from the state's start, 0 to its length
    Vec3 degrees{};
};

// The keys of one joint, in time order. After the last key the turn goes back towards the
// first one, which it reaches as the state loops.
struct JointTrack {
    std::string joint;
    std::vector<JointKey> keys;
};

struct AnimationState {
    std::string name;
    double length = 1;  // seconds of one loop
    std::vector<JointTrack> tracks;
};

class Animator : public Component {
public:
    static constexpr int kPosesPerSecond = 30;
    static constexpr int kLayers = 4;

    // Adds a state, or replaces the one of the same name.
    void AddState(AnimationState state);
    bool HasState(std::string_view name) const;
    // Plays the named state on the layer (0 to kLayers - 1) from its start and poses the joints
    // at once; the state already playing there goes on as it is. An unknown state or layer logs
    // an error and changes nothing.
    void Play(std::string_view state, int layer = 0);
    // The state playing on the layer; empty when none.
    std::string CurrentState(int layer = 0) const;

protected:
    void Update() override;

private:
    struct Layer {
        int state = -1;
        Ticks start = 0;
        std::vector<Weak<Object>> joints;  // one per track of the state
    };
    // Poses every layer at the current time; returns the seconds to the next pose.
    double Pose();

    std::vector<AnimationState> states_;
    Layer layers_[kLayers];
};

}  // namespace engine
