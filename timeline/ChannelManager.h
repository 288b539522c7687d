#pragma once
// One of the timeline's four channels: the clips placed on it, sorted by position, and the
// scheduling pass that starts them on the audio clock when the timeline plays.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace engine {
class Slider;
}

class editmanager;
class ClipData;

namespace timeline {

// The timeline's own rate: one timeline sample is 1/44,100 s whatever the rate of a clip.
inline constexpr int kTimelineRate = 44'100;
// The content of "ChannelMGR" runs from x = -500 (sample 0) to x = +500 (the timeline's end).
inline constexpr float kTimelineWidth = 1000;
inline constexpr float kClipHeight = 64;
// A clip on channel k sits at (0, y_k + kChannelSpot[k - 1]) inside channel object k.
inline constexpr float kChannelSpot[4] = {-50, 25, 100, 175};
// The channel objects' heights inside "ChannelMGR", chosen so that each channel's clips lie in
// the middle of its drop band.
inline constexpr float kChannelObjectY[4] = {68.75f, -6.25f, -81.25f, -156.25f};
// The drop channel for a height inside "ChannelMGR": y >= 50 channel 1, -25 <= y < 50 channel 2,
// -100 <= y < -25 channel 3, below that channel 4. A border belongs to the band above it.
int ChannelAtHeight(float y);

// The clip component of a clip object, or null when it is gone (or being destroyed).
ClipData* ClipOf(const engine::Weak<engine::Object>& clip);
ClipData* ClipOf(engine::Object* clip);

}  // namespace timeline

class ChannelManager : public engine::Component {
public:
    engine::Slider* playheadSlider = nullptr;
    editmanager* edit = nullptr;
    std::vector<engine::Weak<engine::Object>> clips;
    std::vector<engine::Weak<engine::Object>> clipinQuene;
    std::vector<double> cliptimetoPlay;
    double editOffset = 0;

    // Negative, zero or positive for a before, at or after b, by position.
    static int SortByScore(engine::Object* a, engine::Object* b);
    void sorter();
    void scheduleClipAudio();
    void stopClipAudio();
    engine::Routine schedul();

    // Appends a clip that the list does not hold yet (a second append changes nothing).
    void Add(engine::Object& clip);
    // Removes the clip's first occurrence; the order of the rest stays.
    void Remove(engine::Object& clip);
    bool Holds(const engine::Object& clip) const;
    // The index of the clip in `clips`, -1 when it is not there.
    int IndexOf(const engine::Object& clip) const;
};
