#pragma once
// Where the waveform panel's clips come from.
//
// - `MediaDropDownManager`: the project clip list, a dropdown of the clips offered to the
//   timeline (option 0 a placeholder, option k the k-th clip offered); a choice loads the clip
//   into the panel.
// - `RecordToTimeline`: a recording screen's "To Timeline" button; offers the screen's clip to
//   the list once (a clip of a name listed already is not offered again).
// - `BasicAudio1`: the panel's companion, the area pressed to drag the panel clip onto a channel;
//   it also records the microphone and the app's output, exports, and lists what it and the
//   panel's crops saved. Its takes get free names ("micRecording0", "audioListener0",
//   "exportClip0" …), so a file of an earlier run is never replaced.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"

namespace engine {
class AudioClip;
class AudioSource;
class Dropdown;
class Object;
class Text;
}  // namespace engine

class AppControls;
class Velkor;
class WaveFormTest;
class editmanager;

class MediaDropDownManager : public engine::Component {
public:
    engine::Dropdown* droper = nullptr;
    WaveFormTest* wavering = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> projectClips;
    engine::AudioSource* playback = nullptr;
    bool firsttime = false;
    // Where refusals are shown (the log when unset).
    AppControls* gc = nullptr;

    // Lists a clip; one without sound or at a rate outside 8,000-192,000 Hz is refused with a
    // status line. Returns whether it was listed.
    bool createNewDropper(std::shared_ptr<engine::AudioClip> clip);
    void DropdownChanged();
    // Whether a clip of this name is listed (exact comparison).
    bool Lists(const std::string& name) const;

protected:
    void Start() override;
};

class RecordToTimeline : public engine::Component {
public:
    MediaDropDownManager* medTimeline = nullptr;
    engine::AudioSource* recordAudio = nullptr;

    void TimelineImport();
};

class BasicAudio1 : public engine::Component, public engine::PointerHandler {
public:
    static constexpr int kMicSeconds = 300;
    // The record button's label while no recording runs ("Record" is the dock's button).
    static constexpr const char* kRecordText = "Record clip";

    engine::AudioSource* jungleLoop = nullptr;
    engine::AudioSource* playback = nullptr;
    bool isRecording = false;
    engine::Object* popUp = nullptr;
    engine::Text* info = nullptr;
    engine::Text* rec = nullptr;
    engine::Text* play = nullptr;
    int numRecordings = 0;
    std::array<engine::Object*, 3> example{};
    bool isplaying = false;
    WaveFormTest* waver = nullptr;
    bool firsttime = false;
    engine::Object* importButton = nullptr;
    int audioListenerRecordNum = 0;
    int exportClipRecordNum = 0;
    int micRecordNum = 0;
    editmanager* editor = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> myClips;
    Velkor* recorder = nullptr;  // Velkor::Instance() when unset

    // The press position's x in the companion's rectangle, from its left edge; 0 when it cannot
    // be converted.
    float DebugPoint(const engine::PointerEventData& press) const;
    void ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name);
    void resetClip();
    void ChangeExample(int v);
    void PlayPause();
    void PitchChange(float v);
    void OutputVolumeChange(float v);
    void MicStartStop();
    void ListenerStartStop();
    void ExportToWavFile();
    void PlayStopRecording();
    // Option v picks myClips[v - 1] for the playback and the panel alike (0: nothing).
    void DropdownChanged(int v);

    engine::PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    Velkor* Recorder() const;
    void SetInfo(const std::string& text);
    bool micRecording_ = false;
};

// Components of the editor's screen that have no behaviour.
class disableMeInEditor : public engine::Component {};
class EditorMovement : public engine::Component {};
