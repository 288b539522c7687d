#pragma once
// The one recorder of the app: records the default microphone, captures the app's own final mix,
// writes both as recording files in "Recordings" (RecordingFile.h), reloads each written file as
// a clip and hands it back through a callback, exports clips and cuts them.
//
// The output capture is an engine::MixCapture that the recorder drains every frame on the main
// thread into `dataQ`, already as 16-bit values (times 32767 times the recording gain), and from
// there straight into the take's file: a temporary file beside "Recordings", so memory stays
// flat over any length. Frames the capture lost (a frame loop that stalled longer than the ring
// holds) are written as silence where they were lost, so what follows keeps its time, and
// LostFrames says how many. At the stop the file is published under its name in one step; with
// Naming::FreeVariant under the first free variant of it, never replacing a file that appeared
// meanwhile. A take still running when the recorder is destroyed (the app quits) is saved so.
// A mix hook of its own keeps a copy of the latest mix buffer for ThereIsSilence; it copies into
// storage made beforehand and never waits: when the main thread holds the copy, that buffer is
// skipped. Files are written on the main thread.
//
// Every cut of interleaved audio falls on a frame boundary, and silence is judged by magnitude.
// Positions passed to the cuts are interleaved value indices (frames times channels).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioEngine;
class AudioSource;
class MixCapture;
class Object;
}  // namespace engine

class Velkor : public engine::Component {
public:
    // Receives the reloaded clip and the file name without folder and extension.
    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip> clip, const std::string& name)>;
    // How a stop names its file: as given (replacing a file of that name), or the first free
    // variant of it (" (1)", " (2)" … as recording::FreeRecordingName counts; never the
    // autotune screen's own "Autotune", see recording::FreeNameInRecordings).
    enum class Naming { AsGiven, FreeVariant };
    static constexpr const char* kNoMicrophone = "No microphone found";

    Velkor();
    ~Velkor() override;

    // The single recorder (the first one made), or null.
    static Velkor* Instance();

    // Wiring: the data folder, whose "Recordings" the recorder writes into.
    std::filesystem::path dataFolder;

    int headerSize = 44;
    bool recOutput = false;           // the output capture is collecting samples
    std::vector<std::int16_t> dataQ;  // the latest drain, interleaved, already scaled, until written
    float outputVol = 0.65f;          // recording gain, 0 to 1
    bool micActive = false;
    bool audioListenerActive = false;
    engine::Object* microphoneGO = nullptr;

    std::filesystem::path RecordingsFolder() const { return dataFolder / "Recordings"; }

    // Whether there is a microphone to record from (a device that the default name finds).
    bool MicrophoneAvailable() const;
    // Microphone: at most `maxLengthInSeconds`. False (with a log line) when a microphone
    // recording runs already or the microphone cannot start.
    bool StartMicRecording(int maxLengthInSeconds);
    // Ends the recording and writes "<fileName>.wav" (one channel at the microphone's rate).
    // False when nothing was written: no recording, an empty name (the recording goes on), an
    // empty recording or a failed write (both end it).
    bool StopMicRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp,
                          Naming naming = Naming::AsGiven);

    // Output capture, streamed into a file of "Recordings" made now. False (logged) when a
    // capture runs already or the file cannot be made. `name` is the name the take is saved
    // under when the app quits before its stop; `trimLeadingSilence` says which stop will end
    // it (the song export's cuts its leading silence): the take is written for that cut as it
    // comes, and a stop of the other kind rewrites the file once.
    bool StartAudioListenerRecording(const std::string& name = "Audio Recording", bool trimLeadingSilence = false);
    // Ends the capture and writes it (two channels at the output rate). As StopMicRecording.
    bool StopAudioListenerRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp,
                                    Naming naming = Naming::AsGiven);
    // The same without the frames before the first one with sound (a loss counts as sound: the
    // song may have begun inside it).
    bool StopAudioListenerRecordingAndTrimSilenceFromFront(const std::string& fileName, ClipCallback callback,
                                                           engine::Object* popUp, Naming naming = Naming::AsGiven);

    // True when no value of the latest mix buffer has a magnitude above 0.001.
    bool ThereIsSilence();

    // Writes a clip with its own channels and rate, times 32767 (no gain).
    bool ExportClip(const std::string& fileName, const std::shared_ptr<engine::AudioClip>& clip, ClipCallback callback,
                    engine::Object* popUp);
    // Cuts a clip to the values frontIndex..endIndex (both counted in the clip passed in) and
    // exports the result.
    bool CropAudioClip(const std::string& fileName, int frontIndex, int endIndex,
                       const std::shared_ptr<engine::AudioClip>& clip, ClipCallback callback, engine::Object* popUp);

    // The cuts: a new clip "trimmedClip" of whole frames. An index inside a frame keeps the
    // frame only when the whole frame lies in the kept range.
    static std::shared_ptr<engine::AudioClip> TrimEndOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                                 int endIndex);
    static std::shared_ptr<engine::AudioClip> TrimFrontOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                                   int frontIndex);
    // Both cuts at once, as TrimFrontOfAudioClip(TrimEndOfAudioClip(clip, endIndex), frontIndex)
    // but with one copy of the kept values (a long take is not copied twice).
    static std::shared_ptr<engine::AudioClip> CropOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                              int frontIndex, int endIndex);
    static std::shared_ptr<engine::AudioClip> TrimCorrectEndOfAudioClip(
        const std::shared_ptr<engine::AudioClip>& clip, int endIndex);
    // From the first frame with a nonzero value (to the last frame with one); the clip itself
    // when every value is 0.
    static std::shared_ptr<engine::AudioClip> RemoveSilenceFromFrontOfAudioClip(
        const std::shared_ptr<engine::AudioClip>& clip);
    static std::shared_ptr<engine::AudioClip> RemoveSilenceFromEndOfAudioClip(
        const std::shared_ptr<engine::AudioClip>& clip);

    // The first channel of every frame as a one-channel clip "trimmedMonoClip" at the clip's
    // rate (the channel count is logged).
    static std::shared_ptr<engine::AudioClip> MakeAudioClipMono(const std::shared_ptr<engine::AudioClip>& clip);
    // The clip cut in two at value `splitIndex`: (TrimEndOfAudioClip, TrimFrontOfAudioClip).
    static std::pair<std::shared_ptr<engine::AudioClip>, std::shared_ptr<engine::AudioClip>> SplitAudioClip(
        const std::shared_ptr<engine::AudioClip>& clip, int splitIndex);

    // Sets the recording gain when 0 <= input <= 1.
    void OutputVolume(float input);

    // Loads "<fileName>.<fileType>" from "Recordings" and calls the callback with it in a later
    // frame; a failed load is logged and calls nothing.
    engine::Routine LoadClip(std::string fileName, ClipCallback callback, std::string fileType);
    // LoadClip for the types "wav", "mp3" and "ogg"; any other type loads nothing.
    void GetAudioClipFromFile(const std::string& fileName, ClipCallback callback, const std::string& fileType);
    // Loads a "file://" URL or a path as a clip and calls the callback with it and the URL in a
    // later frame; a failed load (other schemes among them: the app downloads no audio) is
    // logged and calls nothing.
    engine::Routine GetAudioClipFromURL(std::string urlPath, ClipCallback callback);

    // Frames the last saved take lost because the main thread fell behind by more than the
    // capture's ring (written as silence in their place), and the same in seconds.
    std::int64_t LostFrames() const { return lostFrames_; }
    // The file name the last saved recording was published under ("Mic Recording (1).wav").
    const std::string& LastSavedName() const { return lastSavedName_; }
    double LostSeconds() const;

    struct Levels;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AudioEngine* Engine() const;
    void DrainCapture();
    bool StopCapture(const std::string& fileName, ClipCallback callback, engine::Object* popUp, bool trimFront,
                     const char* refusal, Naming naming);
    // The path to publish the file under, asked again after a clash.
    using Pick = std::function<std::filesystem::path()>;
    // Publishes the file through `pick` (replacing, or not), filling in the path it took.
    using Finish = std::function<std::string(const Pick& pick, bool replace, std::filesystem::path& published)>;
    // Writes Recordings/<fileName>.wav (or its free variant) through `finish` and starts the
    // reload; false (logged) when the name or the write fails.
    bool Save(const std::string& fileName, Naming naming, const ClipCallback& callback, const Finish& finish);

    struct Take;
    std::unique_ptr<engine::MixCapture> capture_;
    std::unique_ptr<Take> take_;     // the running output capture
    std::vector<float> drained_;     // reused for each drain
    std::int64_t lostFrames_ = 0;
    std::string lastSavedName_;
    std::shared_ptr<Levels> levels_;
    std::vector<float> levelsCopy_;
    int levelsHook_ = 0;
};
