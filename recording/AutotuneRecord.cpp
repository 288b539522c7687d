/*
 * Runs the screen on which a take is sung, played in a loop, trimmed and exported. An export plays
 * the take once while the recorder captures the output, then checks the written file and shares
 * it. isRecording, micRecording_ and exportRunning_ decide which actions are accepted, and
 * exporting marks the time in which Update waits for the take to end. Saved clips arrive through
 * ClipLoaded, which also leads a finished export to Share when needs2Share is set. saveClip holds
 * the take during an export so that it can be put back afterwards.
 */
#include "recording/AutotuneRecord.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Share.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "workspace/AppControls.h"

namespace {

constexpr const char* kCannotSave = "Cannot save the recording (see the log).";
constexpr const char* kCannotExport = "Cannot export the recording (see the log).";
// The export ends this long after the take's end when the mix never falls silent.
constexpr double kExportGraceSeconds = 3.0;

}  // namespace

// The recorder set on this component goes before the shared instance. Both may be null, so callers
// test the result.
Velkor* AutotuneRecord::Recorder() const { return recorder ? recorder : Velkor::Instance(); }

void AutotuneRecord::SetInfo(const std::string& text) {
    if (info) info->SetText(text);
}

void AutotuneRecord::Refuse(const std::string& text) {
    SetInfo(text);
    if (gc) gc->ShowStatus(text, true);
}

void AutotuneRecord::SetChildText(engine::Object* button, const std::string& text) {
    if (!button) return;
    if (auto* t = button->GetComponentInChildren<engine::Text>()) t->SetText(text);
}

void AutotuneRecord::Show(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

std::shared_ptr<engine::AudioClip> AutotuneRecord::Take() const {
    // Only the take this screen put on the source: the corrector's source may play other clips.
    const std::shared_ptr<engine::AudioClip> clip = currentAsrc ? currentAsrc->Clip() : nullptr;
    // take_ does not own the clip: once the clip is gone or the source holds another one, there is
    // no take and the result is null.
    return clip && clip == take_.lock() ? clip : nullptr;
}

void AutotuneRecord::Start() {
    // A take runs for minutes with nobody touching the screen.
    if (!engine::DisplayKeptAwake()) engine::KeepDisplayAwake(true);
}

std::string AutotuneRecord::CheckFileName(const std::string& input) const {
    Velkor* r = Recorder();
    return r ? recording::FreeRecordingName(r->dataFolder, input) : input;
}

engine::Routine AutotuneRecord::playstopTimer() {
    co_await engine::WaitSeconds{kLockSeconds};
    recordStopTimeOut = false;
}

void AutotuneRecord::MicStartStop() {
    if (recordStopTimeOut) return;
    // Set before the other checks, so a refused press also starts the lock. A double tap within
    // kLockSeconds therefore cannot end a take it has just begun.
    recordStopTimeOut = true;
    StartRoutine(playstopTimer());
    Velkor* r = Recorder();
    if (!r || exportRunning_) return;
    if (isRecording) {
        if (!micRecording_) return;  // the export's capture runs; the export ends it
        Show(playRecordingButton, true);
        auto* mic = GetRuntime().Service<engine::Microphone>();
        // Read before the recording is stopped, because the message below has to tell a take of no
        // length from a failed write.
        const bool empty = !mic || mic->Position("") <= 0;
        const bool saved = r->StopMicRecording(kTakeName, [this](std::shared_ptr<engine::AudioClip> clip,
                                                                  const std::string& name) { ClipLoaded(std::move(clip), name); },
                                               nullptr);
        isRecording = false;
        micRecording_ = false;
        // After an unsaved take the button returns only if an earlier take exists. For a first
        // take, ClipLoaded shows it once the clip has arrived.
        Show(shareButton, !firstRecording);
        // A take of no length is not saved (the recorder logged it); a failed write is said.
        if (saved || empty) SetInfo("Done.");
        else Refuse(kCannotSave);
        SetChildText(micRecordButton, "REC");
        return;
    }
    if (!r->MicrophoneAvailable()) {
        Refuse(Velkor::kNoMicrophone);
        return;
    }
    // PlayStopRecording is a toggle, so it is called only while the source plays; otherwise it
    // would start playback under the new take.
    if (currentAsrc && currentAsrc->IsPlaying()) PlayStopRecording();
    if (!r->StartMicRecording(kMicSeconds)) {
        Refuse("The microphone cannot record now (see the log)");
        return;
    }
    Show(playRecordingButton, false);
    Show(shareButton, false);  // an export would capture the take being sung
    SetInfo("Mic recording...");
    isRecording = true;
    micRecording_ = true;
    startTicks_ = GetRuntime().TimeTicks();
    SetChildText(micRecordButton, "Stop");
}

// A toggle used by both ends of an export: ExportRoutine calls it to begin the capture and
// FinishExporting to end it. During a microphone take it does nothing.
void AutotuneRecord::ListenerStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (isRecording) {
        if (micRecording_) return;
        const bool saved = r->StopAudioListenerRecording(kTakeName, nullptr, nullptr);
        isRecording = false;
        if (!saved) {
            ExportFailed(kCannotExport);
            return;
        }
        SetInfo("Done.");
        // Read back here rather than reloaded by the recorder, so that a failure is seen.
        CheckExport();
        return;
    }
    SetInfo("Audio recording...");
    if (!r->StartAudioListenerRecording(kTakeName)) {
        ExportFailed(kCannotExport);
        return;
    }
    isRecording = true;
    micRecording_ = false;
    startTicks_ = GetRuntime().TimeTicks();
}

void AutotuneRecord::PlayStopRecording() {
    if (!currentAsrc || exportRunning_) return;
    if (currentAsrc->IsPlaying()) {
        currentAsrc->Pause();
        SetInfo("Stopped playback.");
        SetChildText(playRecordingButton, "Play");
        isplaying = false;
    } else {
        if (!currentAsrc->Clip()) return;
        // A paused source goes on from where it stood; one that was stopped or got a new clip
        // starts with Play.
        if (currentAsrc->IsPaused()) currentAsrc->UnPause();
        else currentAsrc->Play();
        SetInfo("Looping playback...");
        SetChildText(playRecordingButton, "Stop");
        isplaying = true;
    }
}

void AutotuneRecord::ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& clipName) {
    // Comes before the null test because CheckExport reports a finished export with a null clip;
    // the other way round, Share would never be reached.
    if (needs2Share) {
        needs2Share = false;
        Share();
        return;
    }
    if (!clip || clip->Frames() == 0 || !currentAsrc) return;
    // The name matters beyond display: trimming and silence removal save under the clip's name.
    clip->SetName(clipName.empty() ? "untitled" : clipName);
    currentAsrc->SetClip(clip);
    // Recorded together with SetClip, since Take accepts the source's clip only when it is this
    // one.
    take_ = clip;
    isplaying = false;  // a new clip on the source is stopped
    if (wfDraw) wfDraw->StartWaveFormGeneration(clip);
    if (firstRecording) {
        firstRecording = false;
        Show(shareButton, true);
    }
    tracklength = static_cast<float>(clip->Frames() / clip->Rate());
    SetInfo("Clip loaded.");
    PlayStopRecording();
}

void AutotuneRecord::ShareButton() {
    // One export at a time, and none of a take still being sung.
    if (exportRunning_ || isRecording) return;
    Export();
}

void AutotuneRecord::Export() {
    // Kept as an owning reference, unlike take_, so the take outlives a change of the source's
    // clip during the export.
    saveClip = Take();
    if (!saveClip) {
        SetInfo("No recording to share");
        return;
    }
    exportRunning_ = true;
    if (popUp) {
        popUp->SetActive(true);
        popUp->SetSiblingIndex(99);
    }
    // Paused directly rather than through PlayStopRecording, which returns at once while
    // exportRunning_ is set.
    if (currentAsrc->IsPlaying()) {
        currentAsrc->Pause();
        SetInfo("Stopped playback.");
        SetChildText(playRecordingButton, "Play");
        isplaying = false;
    }
    StartRoutine(ExportRoutine());
}

engine::Routine AutotuneRecord::ExportRoutine() {
    co_await engine::WaitSeconds{1.0};
    currentAsrc->SetTimeSamples(0);
    // Update recognises the take's end by the source no longer playing, which a looping source
    // would never show.
    currentAsrc->SetLoop(false);
    ListenerStartStop();
    if (!isRecording) co_return;  // the capture could not start (ExportFailed said so)
    // The capture already runs here, so the file begins with about half a second before the take.
    co_await engine::WaitSeconds{0.5};
    currentAsrc->SetTimeSamples(0);
    currentAsrc->Play();
    exportPlayTicks_ = GetRuntime().TimeTicks();
    // Set last: before Play the source is idle, and Update could take that for the end of the
    // take.
    exporting = true;
}

engine::Routine AutotuneRecord::FinishExporting() {
    // The capture goes on for one more second after the end was noticed, so the last sound is not
    // cut short.
    co_await engine::WaitSeconds{1.0};
    ListenerStartStop();
    if (currentAsrc) currentAsrc->SetLoop(true);
}

void AutotuneRecord::CheckExport() {
    Velkor* r = Recorder();
    const std::filesystem::path file = r ? r->RecordingsFolder() / (std::string(kTakeName) + ".wav") : std::filesystem::path();
    // Only the file's path is shared: its header is read back, not its 100 MB of samples.
    if (!r || !engine::WavFileFrames(file)) {
        engine::Log::Error("The export " + file.string() + " does not read back as a WAV file");
        ExportFailed(kCannotExport);
        return;
    }
    // Update set needs2Share before the capture was ended, so this call goes straight to Share and
    // the null clip is not used.
    ClipLoaded(nullptr, kTakeName);
}

// Undoes whatever the export had set up, from any stage of it. exportRunning_ in particular must
// be cleared, or playing, trimming and recording would stay refused.
void AutotuneRecord::ExportFailed(const std::string& text) {
    exporting = false;
    needs2Share = false;
    exportRunning_ = false;
    if (currentAsrc) {
        if (saveClip) currentAsrc->SetClip(saveClip);
        take_ = saveClip;
        currentAsrc->SetLoop(true);
    }
    if (popUp) popUp->SetActive(false);
    Refuse(text);
}

void AutotuneRecord::Share() {
    if (currentAsrc && currentAsrc->Clip()) {
        SetInfo("Share WAV");
        if (time) time->SetText("");
        engine::Log::Info(currentAsrc->Clip()->Name());
        // The export was written as "Autotune", the take's own name, over the take's file.
        const Velkor* r = Recorder();
        const std::filesystem::path folder = r ? r->RecordingsFolder() : std::filesystem::path("Recordings");
        engine::Share({folder / (std::string(kTakeName) + ".wav"), kShareType, kShareText});
    } else {
        SetInfo("No recording to share");
    }
    // Puts the exported take back on the source and marks it as the take again, so Take finds it
    // after the export.
    if (currentAsrc && saveClip) {
        currentAsrc->SetClip(saveClip);
        take_ = saveClip;
    }
    if (popUp) popUp->SetActive(false);
    exportRunning_ = false;
}

void AutotuneRecord::TrimClip() {
    Velkor* r = Recorder();
    const std::shared_ptr<engine::AudioClip> clip = Take();
    if (!r || !clip || !leftcropSli || !rightcropSli || exportRunning_) return;
    // The crop sliders count single sample values, not frames: a stereo clip of 48000 frames
    // reaches to 96000.
    const int left = static_cast<int>(leftcropSli->PreciseValue());
    const int right = static_cast<int>(rightcropSli->PreciseValue());
    if (left >= right) {
        Refuse("Nothing to keep: the crop start is at or past its end");
        return;
    }
    // Saved under the clip's own name, so the cut version replaces the take; it comes back through
    // ClipLoaded, which starts it playing.
    const bool saved = r->CropAudioClip(clip->Name(), left, right, clip,
                                        [this](std::shared_ptr<engine::AudioClip> c, const std::string& name) {
                                            ClipLoaded(std::move(c), name);
                                        },
                                        nullptr);
    if (!saved) {
        Refuse(kCannotSave);
        return;
    }
    SetInfo("Trimmed & replaced file");
}

void AutotuneRecord::RemoveSilenceFromEnds() {
    Velkor* r = Recorder();
    const std::shared_ptr<engine::AudioClip> clip = Take();
    if (!r || !clip || exportRunning_) return;
    const std::string name = clip->Name();
    std::shared_ptr<engine::AudioClip> cut =
        Velkor::RemoveSilenceFromEndOfAudioClip(Velkor::RemoveSilenceFromFrontOfAudioClip(clip));
    cut->SetName(name);
    // Put on the source before the file is written, so the cut clip is the current take whether or
    // not the write succeeds.
    currentAsrc->SetClip(cut);
    take_ = cut;
    isplaying = false;
    const bool saved = r->ExportClip(name, cut,
                                     [this](std::shared_ptr<engine::AudioClip> c, const std::string& n) {
                                         ClipLoaded(std::move(c), n);
                                     },
                                     nullptr);
    if (!saved) {
        Refuse(kCannotSave);
        return;
    }
    SetInfo("Trimmed & replaced file");
}

void AutotuneRecord::OutputVolumeChange(float input) {
    if (Velkor* r = Recorder()) r->OutputVolume(input);
    SetInfo("Volume: " + engine::FormatFixed(input, 2));
}

void AutotuneRecord::PlayHeadPointerDown() { PlayHeadTouch = true; }
void AutotuneRecord::PlayHeadPointerUp() { PlayHeadTouch = false; }

void AutotuneRecord::PlayHeadPositionChange() {
    // FollowPlayback moves the same slider during playback; only a move made while the play head
    // is held may seek.
    if (!PlayHeadTouch || exportRunning_) return;
    if (currentAsrc && currentAsrc->IsPlaying()) PlayStopRecording();
    const std::shared_ptr<engine::AudioClip> clip = Take();
    if (!clip || !playbackSli) return;
    // The slider counts sample values and the source counts frames: 96000 on a stereo clip is
    // frame 48000.
    currentAsrc->SetTimeSamples(static_cast<std::int64_t>(playbackSli->PreciseValue()) / clip->Channels());
    currentTrackTime = static_cast<float>(currentAsrc->Time());
    if (time) time->SetText(Record::TimeText(currentTrackTime) + " / " + Record::TimeText(tracklength));
}

void AutotuneRecord::Update() {
    if (exporting) {
        Velkor* r = Recorder();
        const double played = engine::TicksToSeconds(GetRuntime().TimeTicks() - exportPlayTicks_);
        const double limit = (saveClip ? saveClip->Length() : 0.0) + kExportGraceSeconds;
        const bool silent = r && r->ThereIsSilence();
        // Silence alone could be a pause in the singing, and a stopped source alone may still
        // leave sound in the mix, so both are awaited. For a take of 60 s the wait for silence
        // ends 63 s after Play.
        if (currentAsrc && !currentAsrc->IsPlaying() && (silent || played >= limit)) {
            // Cleared before the routine starts, so the next frame does not start a second one.
            exporting = false;
            needs2Share = true;
            StartRoutine(FinishExporting());
        }
        return;
    }
    if (isRecording) {
        MicTime = static_cast<float>(engine::TicksToSeconds(GetRuntime().TimeTicks() - startTicks_));
        if (time) time->SetText(Record::TimeText(MicTime));
    } else {
        MicTime = 0;
    }
    // Held back for the whole export, since its looping and seeking would move the source while
    // the take is being captured.
    if (!exportRunning_) FollowPlayback();
}

void AutotuneRecord::FollowPlayback() {
    const std::shared_ptr<engine::AudioClip> clip = Take();
    if (!currentAsrc) return;
    const int ch = clip ? clip->Channels() : 1;
    if (clip && currentAsrc->IsPlaying()) {
        currentTrackTime = static_cast<float>(currentAsrc->Time());
        if (time) time->SetText(Record::TimeText(currentTrackTime) + " / " + Record::TimeText(tracklength));
    }
    // isplaying says playback is wanted. A source that neither plays nor is paused has therefore
    // run out, while a pause by the user is left alone.
    if (clip && isplaying && !currentAsrc->IsPlaying() && !currentAsrc->IsPaused()) {
        // The clip reached its end: again from the crop start.
        currentAsrc->SetTimeSamples(leftcropSli ? static_cast<std::int64_t>(leftcropSli->PreciseValue()) / ch : 0);
        isplaying = false;
        PlayStopRecording();
    }
    if (!leftcropSli || !rightcropSli) return;
    const double values = clip ? static_cast<double>(clip->Frames()) * ch : 0.0;
    // Offered only when the sliders leave something out: on a clip of 96000 values, when the left
    // is above 0 or the right below 96000.
    Show(trimButton, clip && (leftcropSli->PreciseValue() > 0 || rightcropSli->PreciseValue() < values));
    // The sliders may meet but not cross: left at 700 and right at 500 both end at 500.
    if (leftcropSli->PreciseValue() > rightcropSli->PreciseValue()) leftcropSli->SetValue(rightcropSli->PreciseValue());
    if (rightcropSli->PreciseValue() <= leftcropSli->PreciseValue()) rightcropSli->SetValue(leftcropSli->PreciseValue());
    if (!clip) return;
    const std::int64_t position = currentAsrc->TimeSamples();
    if (currentAsrc->IsPlaying() && position * ch >= static_cast<std::int64_t>(rightcropSli->PreciseValue())) {
        // The loop between the crop sliders.
        const std::int64_t start = static_cast<std::int64_t>(leftcropSli->PreciseValue()) / ch;
        // For a stereo clip cropped from 20000 to 60000, playback reaches frame 30000 and jumps to
        // frame 10000, with the play head at 20000.
        currentAsrc->SetTimeSamples(start);
        if (playbackSli) playbackSli->SetValue(static_cast<double>(start * ch));
    }
    // While the play head is held it is not moved here, or it would be pulled away from the
    // finger.
    if (isplaying && !PlayHeadTouch && playbackSli)
        playbackSli->SetValue(static_cast<double>(currentAsrc->TimeSamples() * ch));
}
