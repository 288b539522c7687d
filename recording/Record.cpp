/*
 * Runs the recording window: captures the microphone or the app's output, lists the saved takes,
 * and plays, crops and shares the chosen one. A stop hands the recorder a callback; the clip that
 * comes back joins the list and is chosen, which puts it on the source and draws its wave form.
 * Dropdown option k and myClips[k - 1] must always stay paired. The per-frame update enforces the
 * time limit, restarts finished playback and keeps the play head between the crop sliders, whose
 * values are interleaved sample indices rather than frames.
 */
#include "recording/Record.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Share.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "workspace/AppControls.h"

namespace {

constexpr const char* kCannotSave = "Cannot save the recording (see the log).";

}  // namespace

Velkor* Record::Recorder() const { return recorder ? recorder : Velkor::Instance(); }

void Record::Show(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Record::SetInfo(const std::string& text) {
    if (info) info->SetText(text);
}

void Record::Refuse(const std::string& text) {
    SetInfo(text);
    if (gc) gc->ShowStatus(text, true);
}

void Record::Start() {
    if (Velkor* r = Recorder()) engine::Log::Info(r->dataFolder.string());
}

// Measures either kind of capture, not just the microphone, from the tick stored in Began; 0 while
// nothing records.
double Record::MicTime() const {
    return isRecording ? engine::TicksToSeconds(GetRuntime().TimeTicks() - startTicks_) : 0.0;
}

std::string Record::TimeText(double seconds) {
    // Whole seconds first, so that 119.7 s reads 2:00 and never 1:60.
    const long long total = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
    // 65.4 s rounds to 65, which splits into 1 minute and a rest of 5, padded to "1:05". Negative,
    // infinite and NaN times read "0:00".
    const long long rest = total % 60;
    return std::to_string(total / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Being called without a window, this asks the shared recorder, not the `recorder` field; without
// one the name comes back unchanged.
std::string Record::CheckFileName(const std::string& input) {
    Velkor* r = Velkor::Instance();
    return r ? recording::FreeNameInRecordings(r->RecordingsFolder(), input) : input;
}

// Call only after the recorder accepted the start. Hiding the other kind's button leaves visible
// only the one that can stop this capture.
void Record::Began(bool mic, const std::string& text) {
    Show(mic ? recordButton : micButton, false);
    Show(playButton, false);
    SetInfo(text);
    isRecording = true;
    micRecording_ = mic;
    startTicks_ = GetRuntime().TimeTicks();
}

// Restores the idle state whether or not the save worked. Callers pass the recorder's stop call as
// an argument, so that call has returned before the buttons come back and isRecording falls.
// Clearing noTimeLimit here keeps one export's exemption from reaching the next capture.
void Record::Ended(bool saved, bool exported) {
    Show(recordButton, true);
    Show(micButton, true);
    Show(playButton, true);
    ++recordNum;
    isRecording = false;
    noTimeLimit = false;
    Velkor* r = Recorder();
    if (saved && r && r->LostFrames() > 0) {
        // Saved whole, with silence where the sound was lost: a take with a hole is no success.
        Refuse("The recording lost " + engine::FormatFixed(r->LostSeconds(), 1) + " s of sound (the app was too busy)");
        return;
    }
    SetInfo(saved ? "Done." : kCannotSave);
    if (!gc) return;
    // The status names the file by LastSavedName, since a free variant can differ from the name
    // that was asked for.
    if (!saved) gc->ShowStatus(kCannotSave, true);
    else if (r) gc->ShowStatus((exported ? "Exported " : "Saved ") + r->LastSavedName() + (exported ? " to Recordings" : " in Recordings"));
}

// The callback holds this window's address, so the window must live until the recorder has
// answered.
Velkor::ClipCallback Record::Loaded() {
    return [this](std::shared_ptr<engine::AudioClip> clip, const std::string& name) { ClipLoaded(std::move(clip), name); };
}

void Record::MicStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (isRecording) {
        if (!micRecording_) return;  // the output capture runs: its own button stops it
        Ended(r->StopMicRecording("Mic Recording", Loaded(), popUp, Velkor::Naming::FreeVariant));
        return;
    }
    // Checked before playback is paused, so a missing microphone leaves a running take playing.
    if (!r->MicrophoneAvailable()) {
        Refuse(Velkor::kNoMicrophone);
        return;
    }
    if (currentAsrc && currentAsrc->IsPlaying()) PlayStopRecording();
    if (r->StartMicRecording(kMicSeconds)) Began(true, "Mic recording...");
}

void Record::ListenerStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (isRecording) {
        if (micRecording_) return;  // the microphone runs: its own button stops it
        if (gc) gc->Stop(false);
        Ended(r->StopAudioListenerRecording("Audio Recording", Loaded(), popUp, Velkor::Naming::FreeVariant));
        return;
    }
    if (currentAsrc && currentAsrc->IsPlaying()) PlayStopRecording();
    // The song export's capture is written without its leading silence as it comes.
    const bool busy = r->audioListenerActive;
    // A set noTimeLimit marks this capture as a song export: it then uses exportName, unless that
    // is empty, and lets Update run past kMaxSeconds.
    const bool exporting = noTimeLimit;
    if (r->StartAudioListenerRecording(exporting && !exportName.empty() ? exportName : "Audio Recording", exporting)) {
        Began(false, "Audio recording...");
        return;
    }
    // A refused export must drop the flag, or the next ordinary capture would count as an export
    // without a time limit.
    noTimeLimit = false;
    if (!busy) SetInfo(kCannotSave);  // the file could not be made (the recorder logged why)
}

void Record::ListenerStopAndName(const std::string& fileName) {
    Velkor* r = Recorder();
    // Ends an output capture only; while the microphone runs, or nothing does, the call has no
    // effect.
    if (!isRecording || micRecording_ || !r) return;
    Ended(r->StopAudioListenerRecordingAndTrimSilenceFromFront(fileName, Loaded(), popUp, Velkor::Naming::FreeVariant),
          true);
}

// Pauses rather than stops, so the next press resumes. isplaying records that the user wants
// playback, which lets Update tell a take that ran out from one that was paused.
void Record::PlayStopRecording() {
    if (!currentAsrc) return;
    if (currentAsrc->IsPlaying()) {
        currentAsrc->Pause();
        SetInfo("Stopped playback.");
        if (playButtonText) playButtonText->SetText("Play");
        isplaying = false;
    } else {
        if (currentAsrc->IsPaused()) currentAsrc->UnPause();
        else currentAsrc->Play();
        SetInfo("Looping playback...");
        if (playButtonText) playButtonText->SetText("Stop");
        isplaying = true;
    }
}

void Record::ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& clipName) {
    // A missing or empty clip changes neither the list nor the source.
    if (!clip || clip->Frames() == 0) return;
    clip->SetName(clipName.empty() ? "untitled" : clipName);
    if (recordDropdown) {
        // A clip saved again under a listed name replaces the old entry. The option and its clip
        // are removed together, option 3 with myClips[2], so later pairs still match. The search
        // starts at 1 because option 0 stands for no clip.
        for (int k = 1; k < recordDropdown->OptionCount(); ++k) {
            if (recordDropdown->OptionText(k) != clip->Name()) continue;
            recordDropdown->RemoveOption(k);
            if (static_cast<std::size_t>(k - 1) < myClips.size())
                myClips.erase(myClips.begin() + (k - 1));
            break;
        }
    }
    myClips.push_back(clip);
    if (recordDropdown) {
        recordDropdown->AddOption(clip->Name());
        // The option just added. The count of stops (recordNum) names it only while every stop
        // lists one clip: a stop whose save failed counts without one (and a trim after it would
        // leave the untrimmed clip on the source, the clamped value not changing), and a clip
        // that another writer lists counts no stop.
        const int option = recordDropdown->OptionCount() - 1;
        // In a list of none, A and B, a replaced B becomes option 2 again. If the dropdown already
        // stands at 2, setting it would change nothing, so the handler is called directly to load
        // the new clip.
        if (recordDropdown->Value() == option) DropdownChanged(option);
        else recordDropdown->SetValue(option);
    }
    SetInfo("Clip loaded.");
    if (filesChanged) filesChanged();
}

// Null for option 0, for a value past the list and without a dropdown.
std::shared_ptr<engine::AudioClip> Record::ChosenClip() const {
    if (!recordDropdown) return nullptr;
    const int val = recordDropdown->Value();
    if (val < 1 || static_cast<std::size_t>(val - 1) >= myClips.size()) return nullptr;
    return myClips[static_cast<std::size_t>(val - 1)];
}

// Ends and saves a running capture of either kind through its own handler.
void Record::UserChoosing() {
    if (!isRecording) return;
    if (micRecording_) MicStartStop();
    else ListenerStartStop();
}

void Record::DropdownChanged(int val) {
    if (currentAsrc) {
        currentAsrc->Stop();
        currentAsrc->SetTimeSamples(0);
    }
    // A recording that arrives while a take runs leaves the take's buttons as they are.
    if (!isRecording) Show(playButton, true);
    const bool chosen = val >= 1 && static_cast<std::size_t>(val - 1) < myClips.size();
    const std::shared_ptr<engine::AudioClip> clip = chosen ? myClips[static_cast<std::size_t>(val - 1)] : nullptr;
    if (clip) {
        tracklength = static_cast<float>(clip->Length());
        if (audTime) audTime->SetText("00:00 / " + TimeText(tracklength));
    }
    SetInfo("Stopped playback.");
    if (playButtonText) playButtonText->SetText("Play");
    // Must fall along with the stop: Update restarts a source that is neither playing nor paused
    // while isplaying is set.
    isplaying = false;
    if (clip) {
        if (currentAsrc) currentAsrc->SetClip(clip);
        if (wfDraw) wfDraw->StartWaveFormGeneration(clip);
    }
    // Moves only the picture of the play head: sliderChange ignores the new value unless the user
    // is holding the slider.
    if (playbackSli) playbackSli->SetValue(0);
}

void Record::ShowPlayback() {
    if (audTime) audTime->SetText(TimeText(currentTrackTime) + " / " + TimeText(tracklength));
}

// While this is set, slider changes seek in the take and Update leaves the slider alone; otherwise
// Update moves the slider and no change seeks.
void Record::playbackTouchDown() { PlayBackTouchering = true; }

void Record::playbackTouchUp() { PlayBackTouchering = false; }

void Record::sliderChange() {
    if (!PlayBackTouchering || !currentAsrc) return;
    if (currentAsrc->IsPlaying()) PlayStopRecording();
    const std::shared_ptr<engine::AudioClip>& clip = currentAsrc->Clip();
    if (!clip || !playbackSli) return;
    // The slider counts interleaved values, the source counts frames: value 88201 of a stereo clip
    // gives frame 44100.
    currentAsrc->SetTimeSamples(static_cast<std::int64_t>(playbackSli->PreciseValue()) / clip->Channels());
    currentTrackTime = static_cast<float>(currentAsrc->Time());
    ShowPlayback();
}

void Record::TrimClip() {
    Velkor* r = Recorder();
    const std::shared_ptr<engine::AudioClip> clip = ChosenClip();
    if (!r || !clip || !leftcropSli || !rightcropSli) {
        Refuse("Choose a recording to trim");
        return;
    }
    const auto front = static_cast<std::int64_t>(leftcropSli->PreciseValue());
    const auto end = static_cast<std::int64_t>(rightcropSli->PreciseValue());
    // The front rounds up to a whole frame and the end rounds down. In stereo, 3 to 9 keeps frames
    // 2 and 3, while 3 to 5 gives 2 and 2 and is refused.
    const int ch = clip->Channels();
    // The cut keeps the whole frames between the sliders: none is an empty file.
    if (end / ch <= (front + ch - 1) / ch) {
        Refuse("Nothing lies between the crop sliders to keep");
        return;
    }
    // The crop is saved under the clip's own name, so when it is loaded back under that name
    // ClipLoaded replaces the untrimmed entry.
    if (!r->CropAudioClip(clip->Name(), static_cast<int>(front), static_cast<int>(end), clip, Loaded(), popUp)) {
        Refuse(kCannotSave);
        return;
    }
    SetInfo("Trimmed & replaced file");
}

void Record::OutputVolumeChange(float input) {
    if (Velkor* r = Recorder()) r->OutputVolume(input);
    SetInfo("Volume: " + engine::FormatGeneral(input));
}

void Record::Share() {
    Velkor* r = Recorder();
    const std::shared_ptr<engine::AudioClip> clip = ChosenClip();
    // The file is found through the clip's name, which ClipLoaded set from the saved name. The
    // path stays empty without a recorder or a chosen clip, and a file deleted since then is
    // refused as well.
    const std::filesystem::path file = r && clip ? r->RecordingsFolder() / (clip->Name() + ".wav") : std::filesystem::path{};
    if (file.empty() || !std::filesystem::exists(file)) {
        Refuse(kNothingToShare);
        return;
    }
    engine::Share({file, "audio/wav", kShareText});
}

void Record::Update() {
    if (isRecording) {
        const double t = MicTime();
        if (audTime) audTime->SetText(TimeText(t));
        // The microphone holds at most its length; a song export's capture ends with the song.
        if (t >= kMaxSeconds && !(noTimeLimit && !micRecording_)) {
            if (micRecording_) MicStartStop();
            else ListenerStartStop();
        }
    }
    // The clock and the time limit above come first because they must run even when no clip is on
    // the source.
    const std::shared_ptr<engine::AudioClip> clip = currentAsrc ? currentAsrc->Clip() : nullptr;
    if (!clip) return;
    const int ch = clip->Channels();
    if (currentAsrc->IsPlaying()) {
        currentTrackTime = static_cast<float>(currentAsrc->Time());
        ShowPlayback();
    } else if (isplaying && !currentAsrc->IsPaused()) {
        // The clip reached its end: play it again from the left crop slider.
        currentAsrc->SetTimeSamples(leftcropSli ? static_cast<std::int64_t>(leftcropSli->PreciseValue()) / ch : 0);
        // Lowered only for a moment: PlayStopRecording finds the source stopped, starts it again
        // and raises the flag.
        isplaying = false;
        PlayStopRecording();
    }
    if (!leftcropSli || !rightcropSli) return;
    const double values = static_cast<double>(clip->Frames() * ch);
    // Trimming is offered only once a crop slider has left its end of the clip.
    Show(trimButton, leftcropSli->PreciseValue() > 0 || rightcropSli->PreciseValue() < values);
    // A left slider dragged past the right one is pulled back to it: left 5000 with right 4000
    // becomes 4000. The loop start below is read after this, so it never uses the crossed value.
    if (leftcropSli->PreciseValue() > rightcropSli->PreciseValue()) leftcropSli->SetValue(rightcropSli->PreciseValue());
    if (rightcropSli->PreciseValue() <= leftcropSli->PreciseValue()) rightcropSli->SetValue(leftcropSli->PreciseValue());
    const auto left = static_cast<std::int64_t>(leftcropSli->PreciseValue());
    if (currentAsrc->IsPlaying() &&
        currentAsrc->TimeSamples() * ch >= static_cast<std::int64_t>(rightcropSli->PreciseValue())) {
        // The loop between the crop sliders.
        currentAsrc->SetTimeSamples(left / ch);
        if (playbackSli) playbackSli->SetValue(static_cast<double>(currentAsrc->TimeSamples() * ch));
    }
    // The slider follows the source only while playback is wanted and the user is not holding the
    // head, so a drag is not pulled away.
    if (isplaying && !PlayBackTouchering && playbackSli)
        playbackSli->SetValue(static_cast<double>(currentAsrc->TimeSamples() * ch));
}
