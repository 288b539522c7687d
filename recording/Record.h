#pragma once
// The recording window of the work area (its object is named "Record" and carries the window's
// WindowController): records the microphone or the app's own output through the recorder, keeps
// the recordings made since the app started in a list, and plays the chosen one in a loop. The
// song export captures its mix through ListenerStartStop and ListenerStopAndName.
//
// The window changes its state only when the recorder accepted a start; a refused start leaves
// it idle.
//
// The chosen recording is drawn by the waveform view, which sets the crop and position sliders
// to its interleaved values (frame x channels + channel). Playback loops between the two crop
// sliders; Trim cuts the recording to them and replaces its file. Only the user's choice in the
// list stops a running take: a recording that arrives and is chosen by code leaves it running.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {
class AudioClip;
class AudioSource;
class Dropdown;
class Object;
class Slider;
class Text;
}  // namespace engine

class AppControls;
class Velkor;
class WaveFormDraw;

class Record : public engine::Component {
public:
    // A recording of the window stops itself this long after it started, three seconds before
    // the microphone's own limit.
    static constexpr double kMaxSeconds = 598;
    static constexpr int kMicSeconds = 601;

    // --- wiring (set when the screen is assembled) ---
    engine::AudioSource* currentAsrc = nullptr;
    engine::Dropdown* recordDropdown = nullptr;  // option 0: no clip; option k: myClips[k - 1]
    engine::Object* popUp = nullptr;
    engine::Text* info = nullptr;
    engine::Text* playButtonText = nullptr;
    engine::Object* playButton = nullptr;
    engine::Text* audTime = nullptr;
    engine::Object* recordButton = nullptr;  // output capture
    engine::Object* micButton = nullptr;
    AppControls* gc = nullptr;
    Velkor* recorder = nullptr;  // Velkor::Instance() when unset
    // Runs after a recording was saved and listed (the file browser lists its folder again).
    std::function<void()> filesChanged;
    WaveFormDraw* wfDraw = nullptr;
    engine::Slider* rightcropSli = nullptr;  // crop range and position, in interleaved values
    engine::Slider* leftcropSli = nullptr;
    engine::Slider* playbackSli = nullptr;
    engine::Object* trimButton = nullptr;  // shown while the crop range is narrower than the clip

    // --- state ---
    bool isRecording = false;
    int recordNum = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> myClips;
    bool isplaying = false;
    float tracklength = 0;
    float currentTrackTime = 0;
    bool PlayBackTouchering = false;  // the position slider is being dragged
    // The running output capture has no time limit: it belongs to a song export, which ends it.
    bool noTimeLimit = false;
    // The name of the song export, set before it starts its capture: the take is saved under a
    // free variant of it also when the app quits before the song ends.
    std::string exportName;

    // Seconds since the running recording started (0 while none runs).
    double MicTime() const;

    // The buttons: start or stop a recording.
    void MicStartStop();
    void ListenerStartStop();
    // Stops the output capture without its leading silence and saves it under a free variant of
    // `fileName` (picked as the file is put in place, so a file that appeared meanwhile is never
    // replaced); nothing while no recording runs. A take that lost sound says so in the info
    // line and the status line instead of "Done.".
    void ListenerStopAndName(const std::string& fileName);
    void PlayStopRecording();
    // Loads option `val` (0: none) into the source and the waveform view, stopped at the start.
    void DropdownChanged(int val);
    // The user is about to choose another recording: a running take stops and is saved.
    void UserChoosing();
    // The recorder's callback: lists a saved recording and selects it.
    void ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& clipName);

    // The position slider: pressed, released, moved (only a drag moves the playback).
    void playbackTouchDown();
    void playbackTouchUp();
    void sliderChange();
    // Cuts the chosen recording to the crop range and replaces its file; an empty range (no
    // whole frame between the sliders) is refused with a status line.
    void TrimClip();
    // Sets the recording gain when 0 <= input <= 1; shows "Volume: " and the value in any case.
    void OutputVolumeChange(float input);
    // Hands the chosen recording's file to the desktop ("audio/wav").
    void Share();
    static constexpr const char* kShareText = "Made with Quorlan Sorvane";
    static constexpr const char* kNothingToShare = "No recording to share";

    // The recording chosen in the list, or null.
    std::shared_ptr<engine::AudioClip> ChosenClip() const;

    // A free recording name, without extension, judged by the files in "Recordings"; never
    // "Autotune", the autotune screen's own file, which its next take replaces.
    static std::string CheckFileName(const std::string& input);

    // Minutes, ":" and the seconds in two digits, rounded to whole seconds first ("2:10";
    // 119.7 s is "2:00").
    static std::string TimeText(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    Velkor* Recorder() const;
    void Show(engine::Object* o, bool shown);
    void SetInfo(const std::string& text);
    // The info line and the status line, as an error.
    void Refuse(const std::string& text);
    void ShowPlayback();
    void Began(bool mic, const std::string& text);
    // A recording ended: saved, or not (the recorder logged why).
    // `exported`: the take was the song export, whose outcome the status line names as such.
    void Ended(bool saved, bool exported = false);
    // The recorder's callback into ClipLoaded.
    std::function<void(std::shared_ptr<engine::AudioClip>, const std::string&)> Loaded();
    engine::Ticks startTicks_ = 0;
    bool micRecording_ = false;  // which kind runs: the microphone's, else the output capture
};
