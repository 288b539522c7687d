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
class Image;
class InputField;
class Slider;
class Texture;
class Text;
class Toggle;
}  // namespace engine

class ChannelManager;
class ClipData;
class UndoManager;
class WaveFormTest;

class editmanager : public engine::Component {
public:
    static constexpr int kShortestSeconds = 30;
    static constexpr int kLongestSeconds = 600;
    // A press on the panel imports once the pointer has moved more than this far up or down.
    static constexpr float kDragImportPixels = 25;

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

    // --- the commands: drag-import from the waveform panel, delete, copy, paste, import ---
    // The clip the latest command made.
    engine::Weak<engine::Object> clip;
    // Per channel: the anchor of the older import paths and the channel's object.
    engine::Object* clip1Trans = nullptr;
    engine::Object* Channel1 = nullptr;
    engine::Object* clip2Trans = nullptr;
    engine::Object* Channel2 = nullptr;
    engine::Object* clip3Trans = nullptr;
    engine::Object* Channel3 = nullptr;
    engine::Object* clip4Trans = nullptr;
    engine::Object* Channel4 = nullptr;
    WaveFormTest* waver = nullptr;
    engine::AudioSource* auder = nullptr;
    engine::Weak<engine::Object> copyClip;
    UndoManager* undoer = nullptr;
    // The ghost: stands for a new clip while it is dragged down from the panel.
    engine::Object* falseHandler = nullptr;
    engine::Slider* scaleSlide = nullptr;
    float falseHandleRatio = 0;
    bool isTouching = false;
    float startmouseYPos = 0, curmouseYPos = 0, deltamouseYPos = 0;
    bool didAttach = false;

    // A press on the panel's companion at local x (0..100 across it) arms a drag-import.
    void toucherDown(float x);
    // Makes the dragged clip: the panel clip cut to its crop range, lifted under the finger.
    void trimDragImport();
    // A new clip of `audio` with body picture `picture`, lifted on no channel, its body hidden
    // and the ghost shown in its place; null (with a log line) when the clip is refused.
    ClipData* simpleImport(std::shared_ptr<engine::AudioClip> audio, std::shared_ptr<engine::Texture> picture);
    // Lifts a new clip: it takes the point the finger holds and follows the finger.
    void attach(ClipData& made);
    void dellastSelClip();
    void copyLastSelClip();
    void pasteLastSelClip();
    void pasterImport();
    void import();
    void passterclip();
    void importClip();
    // The per-frame drag-import pass.
    void DragImportPass();

    // The first target toggle that is on (1..4), 0 when none is.
    int Target() const;
    engine::Object* ChannelObjectOf(int k) const;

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
    void Update() override;

private:
    // Shows the body of a new clip and hides the ghost.
    void Settle(ClipData& made);
    void RecordAdd(ClipData& made);
    ClipData* Selected() const;
    UndoManager* History();
    void Toggled(int k);
    void ReachedEnd();
    // The timeline clip ran out: the playhead shows the end until the next play or seek.
    bool atEnd_ = false;
};
