#pragma once
// The autotune screen: records a voice take from the microphone, saves it as "Autotune" in
// "Recordings" (always overwritten), reloads it and loops it on `currentAsrc`, which plays
// through the autotune mixer, so the live corrector changes its pitch while it loops. "Share"
// exports the corrected take: the take plays once from the start while the recorder captures
// the final mix, the capture is saved as "Autotune" over the take's file and that file is handed
// to the share request ("audio/wav", "Made with Quorlan Sorvane"); the take in memory goes back
// on the source, so a second export corrects the same take again. The screen also trims the
// take to its crop sliders, cuts silence off both ends and sets the recording gain.
//
// The export ends when the take has played and the mix is silent, or at the take's length plus
// three seconds when the mix never falls silent (the sequencer may be playing). The written file
// is read back (its header: only its path is shared, so its samples are not loaded again); a
// failed write or read-back puts the take back, lowers the busy panel and says so in `info`.
//
// The screen changes its state only when the recorder accepted a start; a refused start leaves
// it idle. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "recording/RecordingFile.h"

namespace engine {
class AudioClip;
class AudioSource;
class Object;
class Slider;
class Text;
}  // namespace engine

class AppControls;
class Velkor;
class WaveFormDraw;

class AutotuneRecord : public engine::Component {
public:
    static constexpr int kMicSeconds = 599;
    static constexpr double kLockSeconds = 0.5;     // the record button ignores presses this long
    static constexpr const char* kTakeName = recording::kAutotuneTakeName;
    static constexpr const char* kShareText = "Made with Quorlan Sorvane";
    static constexpr const char* kShareType = "audio/wav";

    // --- fields, set when the screen is assembled ---
    engine::AudioSource* currentAsrc = nullptr;  // plays the take, through the autotune mixer
    bool isRecording = false;
    engine::Object* popUp = nullptr;  // busy panel, in front while an export runs
    std::vector<std::shared_ptr<engine::AudioClip>> myClips;  // not used by this screen
    bool isplaying = false;
    engine::Text* info = nullptr;
    engine::Text* time = nullptr;
    engine::Slider* rightcropSli = nullptr;  // crop range, interleaved value indices
    engine::Slider* leftcropSli = nullptr;
    engine::Slider* playbackSli = nullptr;   // play head, interleaved value indices
    engine::Object* trimButton = nullptr;
    engine::Object* shareButton = nullptr;
    engine::Object* micRecordButton = nullptr;      // its child text reads "REC" / "Stop"
    engine::Object* playRecordingButton = nullptr;  // its child text reads "Play" / "Stop"
    float tracklength = 0;  // whole seconds
    float currentTrackTime = 0;
    float MicTime = 0;
    bool PlayHeadTouch = false;
    WaveFormDraw* wfDraw = nullptr;  // the take's picture; sets the ranges of the three sliders
    bool exporting = false;     // the export's playback runs
    bool needs2Share = false;   // the next reloaded clip is the export
    bool firstRecording = true;
    std::shared_ptr<engine::AudioClip> saveClip;  // the take as it was when the export started
    bool recordStopTimeOut = false;

    Velkor* recorder = nullptr;  // Velkor::Instance() when unset
    AppControls* gc = nullptr;   // for the status line

    // The handlers.
    void MicStartStop();
    void PlayStopRecording();
    void ShareButton();
    void TrimClip();
    void RemoveSilenceFromEnds();
    void OutputVolumeChange(float input);
    void PlayHeadPointerDown();
    void PlayHeadPointerUp();
    void PlayHeadPositionChange();

    // The export's capture: starts it, or stops it and saves it as "Autotune".
    void ListenerStartStop();
    void Export();
    // The recorder's callback: the take (or, after an export, the export to share).
    void ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& clipName);
    void Share();

    // A free name for a file directly in the data folder, by the recordings' free-name rule.
    std::string CheckFileName(const std::string& input) const;

    // Whether an export runs, from the press to the share (the busy panel is up meanwhile).
    bool ExportRunning() const { return exportRunning_; }

protected:
    void Start() override;
    void Update() override;

private:
    Velkor* Recorder() const;
    void SetInfo(const std::string& text);
    void Refuse(const std::string& text);
    void SetChildText(engine::Object* button, const std::string& text);
    void Show(engine::Object* o, bool shown);
    std::shared_ptr<engine::AudioClip> Take() const;
    // The playback steps shared with the recording window.
    void FollowPlayback();
    // The export could not be finished: the take goes back, the panel down, `text` in info.
    void ExportFailed(const std::string& text);

    engine::Routine playstopTimer();
    engine::Routine ExportRoutine();
    engine::Routine FinishExporting();
    // Reads the export back and hands it to ClipLoaded to share, or fails the export.
    void CheckExport();

    std::weak_ptr<engine::AudioClip> take_;  // the take this screen put on the source
    bool exportRunning_ = false;
    bool micRecording_ = false;  // which kind runs: the take's microphone, else the export's capture
    engine::Ticks startTicks_ = 0;
    engine::Ticks exportPlayTicks_ = 0;  // when the export's playback started
};
