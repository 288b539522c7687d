#pragma once
// The clip template and new clips made from it.
//
// A clip object is a slider across the whole timeline (1000 units wide, 0 high, so that only
// its body takes the pointer): child "Track", then "HandleSlideArea" whose child "Body" (the
// slider's handle, an image as wide as the clip's length) is the clip's body. It carries the
// slider, the audio source that plays the clip and `ClipData`.

#include <memory>

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

class ClipData;
class editmanager;

namespace timeline {

// The lowest and highest sample rates a clip may have.
inline constexpr int kLowestClipRate = 8'000;
inline constexpr int kHighestClipRate = 192'000;

// Makes the (inactive) template under `parent`.
engine::Object& MakeClipTemplate(engine::Object& parent);

// A copy of the controller's clip template holding `audio`, lifted under "ChannelMGR" on no
// channel, with its start step run. Refused, with a log line, before a timeline exists and for
// a clip without frames, at a rate outside 8,000-192,000 Hz or longer than the timeline.
ClipData* NewClip(editmanager& edit, std::shared_ptr<engine::AudioClip> audio);

// The copiers that copying the template needs (the clip component and its audio source).
void RegisterTimelineCopiers();

}  // namespace timeline
