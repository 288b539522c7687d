#pragma once
// The recorder's demo panel: records the microphone and the app's output, exports the playback
// clip, lists what it saved and plays it, and plays an example loop whose pitch it sets. Nothing
// in the app's screen uses it; it shows the recorder's calls in one place.
//
// Its takes are saved as "micRecording0", "audioListener0", "exportClip0" … in "Recordings",
// each under the first free variant of its name, so a take of an earlier run is never replaced.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class Dropdown;
class Object;
class Text;
}  // namespace engine

class Velkor;

class BasicAudio : public engine::Component {
public:
    static constexpr int kMicSeconds = 300;

    // --- wiring ---
    engine::AudioSource* jungleLoop = nullptr;  // the example loop
    engine::AudioSource* playback = nullptr;    // plays the chosen take
    engine::Dropdown* recordDropdown = nullptr;  // option 0: none; option k: myClips[k - 1]
    engine::Object* popUp = nullptr;
    engine::Text* info = nullptr;
    std::array<engine::Object*, 3> example{};
    Velkor* recorder = nullptr;  // Velkor::Instance() when unset

    // --- state ---
    bool isRecording = false;
    int micRecordNum = 0;
    int audioListenerRecordNum = 0;
    int exportClipRecordNum = 0;
    int recordNum = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> myClips;

    void MicStartStop();
    void ListenerStartStop();
    void ExportToWavFile();
    // The recorder's callback: lists the clip and chooses option recordNum.
    void ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name);
    void DropdownChanged(int val);
    void PlayStopRecording();
    void PlayPause();
    void ChangeExample(int val);
    void PitchChange(float v);
    void OutputVolumeChange(float v);
    // The playback clip without its first half, or without its second half.
    void TrimFrontOfClip();
    void TrimEndOfClip();

private:
    Velkor* Recorder() const;
    void SetInfo(const std::string& text);
    bool micRecording_ = false;
};
