#pragma once
// The timeline controller, on the object tagged "edit" with the audio source of the timeline
// clip: the length chosen in the new-timeline dialog, the silent timeline clip whose play
// position is the time of playback, the playhead that follows it, play and pause over the four
// channels, seeking with the playhead, the target-channel toggles and the selected clip.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace engine {
class AudioClip;
class AudioSource;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class ChannelManager;
class ClipData;

class editmanager : public engine::Component {
public:
    static constexpr int kShortestSeconds = 30;
    static constexpr int kLongestSeconds = 600;

    std::shared_ptr<engine::AudioClip> seqLenth;
    engine::Slider* mainTime = nullptr;
    int globalSample = 0;
    ChannelManager* channel1Mang = nullptr;
    ChannelManager* channel2Mang = nullptr;
    ChannelManager* channel3Mang = nullptr;
    ChannelManager* channel4Mang = nullptr;
    bool playpauser = false;
    engine::Text* playerpauseBut = nullptr;
    engine::Toggle* tog1 = nullptr;
    engine::Toggle* tog2 = nullptr;
    engine::Toggle* tog3 = nullptr;
    engine::Toggle* tog4 = nullptr;
    engine::Weak<engine::Object> lastSelClip;
    engine::Object* channelManager1 = nullptr;
    bool playbackTouch = false;
    int SequenceTime = 0;
    engine::Object* NewSequenceManager = nullptr;
    engine::InputField* timer = nullptr;
    // The clip template that new clips are copied from (inactive).
    engine::Object* clipTemplate = nullptr;

    void timeChange(const std::string& text);
    void newTimelineStarter();
    void RealStart();
    void playpause();
    void touchdown();
    void playbackSwitch();
    void touchup();
    void toger1();
    void toger2();
    void toger3();
    void toger4();

    // Channel k (1..4), null otherwise.
    ChannelManager* Channel(int k) const;
    // The timeline's length T in timeline samples; 0 before a timeline has started.
    std::int64_t Length() const;
    bool Started() const { return seqLenth != nullptr; }
    engine::AudioSource* Source() const;
    // Moves the selection to a clip (null: none), painting the previous one white and the new one
    // gray.
    void Select(ClipData* clip);
    // Drops the selection when it is on this clip (it is being hidden or destroyed).
    void Deselect(const engine::Object& clip);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Toggled(int k);
    void ReachedEnd();
    // The timeline clip ran out: the playhead shows the end until the next play or seek.
    bool atEnd_ = false;
};
