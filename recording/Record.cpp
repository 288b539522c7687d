#include "recording/Record.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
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

void Record::Start() {
    if (Velkor* r = Recorder()) engine::Log::Info(r->dataFolder.string());
}

double Record::MicTime() const {
    return isRecording ? engine::TicksToSeconds(GetRuntime().TimeTicks() - startTicks_) : 0.0;
}

std::string Record::TimeText(double seconds) {
    const double minutes = std::floor(seconds / 60);
    const double rest = std::fmod(seconds, 60);
    std::string sec = engine::FormatFixed(rest, 0);
    if (sec.size() < 2) sec = "0" + sec;
    return engine::FormatFixed(minutes, 0) + ":" + sec;
}

std::string Record::CheckFileName(const std::string& input) {
    Velkor* r = Velkor::Instance();
    return r ? recording::FreeRecordingName(r->RecordingsFolder(), input) : input;
}

void Record::Began(bool mic, const std::string& text) {
    Show(mic ? recordButton : micButton, false);
    Show(playButton, false);
    SetInfo(text);
    isRecording = true;
    micRecording_ = mic;
    startTicks_ = GetRuntime().TimeTicks();
}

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
        const std::string text = "The recording lost " + engine::FormatFixed(r->LostSeconds(), 1) +
                                 " s of sound (the app was too busy)";
        SetInfo(text);
        if (gc) gc->ShowStatus(text, true);
        return;
    }
    SetInfo(saved ? "Done." : kCannotSave);
    if (!gc) return;
    if (!saved) gc->ShowStatus(kCannotSave, true);
    else if (r) gc->ShowStatus((exported ? "Exported " : "Saved ") + r->LastSavedName() + (exported ? " to Recordings" : " in Recordings"));
}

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
    if (!r->MicrophoneAvailable()) {
        SetInfo(Velkor::kNoMicrophone);
        if (gc) gc->ShowStatus(Velkor::kNoMicrophone, true);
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
    const bool exporting = noTimeLimit;
    if (r->StartAudioListenerRecording(exporting && !exportName.empty() ? exportName : "Audio Recording", exporting)) {
        Began(false, "Audio recording...");
        return;
    }
    noTimeLimit = false;
    if (!busy) SetInfo(kCannotSave);  // the file could not be made (the recorder logged why)
}

void Record::ListenerStopAndName(const std::string& fileName) {
    Velkor* r = Recorder();
    if (!isRecording || micRecording_ || !r) return;
    Ended(r->StopAudioListenerRecordingAndTrimSilenceFromFront(fileName, Loaded(), popUp, Velkor::Naming::FreeVariant),
          true);
}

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
    if (!clip || clip->Frames() == 0) return;
    clip->SetName(clipName.empty() ? "untitled" : clipName);
    if (recordDropdown) {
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
        // The option just added, also after a save that failed or a reload that was refused
        // (which recordNum counts though nothing was listed).
        const int option = recordDropdown->OptionCount() - 1;
        if (recordDropdown->Value() == option) DropdownChanged(option);
        else recordDropdown->SetValue(option);
    }
    SetInfo("Clip loaded.");
    if (filesChanged) filesChanged();
}

void Record::DropdownChanged(int val) {
    if (isRecording) {
        if (micRecording_) MicStartStop();
        else ListenerStartStop();
    }
    if (currentAsrc) {
        currentAsrc->Stop();
        currentAsrc->SetTimeSamples(0);
    }
    Show(playButton, true);
    const bool chosen = val >= 1 && static_cast<std::size_t>(val - 1) < myClips.size();
    if (chosen) {
        tracklength = static_cast<float>(myClips[static_cast<std::size_t>(val - 1)]->Length());
        if (audTime) audTime->SetText("00:00 / " + TimeText(tracklength));
    }
    SetInfo("Stopped playback.");
    if (playButtonText) playButtonText->SetText("Play");
    isplaying = false;
    if (chosen && currentAsrc) currentAsrc->SetClip(myClips[static_cast<std::size_t>(val - 1)]);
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
    if (!currentAsrc || !currentAsrc->Clip()) return;
    if (currentAsrc->IsPlaying()) {
        currentTrackTime = static_cast<float>(currentAsrc->Time());
        if (audTime) audTime->SetText(TimeText(currentTrackTime) + " / " + TimeText(tracklength));
    } else if (isplaying && !currentAsrc->IsPaused()) {
        // The clip reached its end: play it again from the start.
        currentAsrc->SetTimeSamples(0);
        isplaying = false;
        PlayStopRecording();
    }
}
