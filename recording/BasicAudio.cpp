/*
 * Drives a demo panel over the recorder: isRecording and micRecording_ together allow one capture
 * at a time and decide which button may end it. Stops and exports pass the recorder a callback
 * that appends the finished clip to myClips and the dropdown, and choosing an option puts that
 * clip on the playback source. The playback, example, pitch and trim handlers work without the
 * recorder.
 */
#include "recording/BasicAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"

// The wired recorder wins over the shared instance; with neither, the result is null, which
// callers must check.
Velkor* BasicAudio::Recorder() const { return recorder ? recorder : Velkor::Instance(); }

void BasicAudio::SetInfo(const std::string& text) {
    if (info) info->SetText(text);
}

namespace {

// The callback holds the panel by reference, so the panel must outlive every stop or export that
// the recorder has not yet answered.
Velkor::ClipCallback Loaded(BasicAudio& panel) {
    return [&panel](std::shared_ptr<engine::AudioClip> clip, const std::string& name) {
        panel.ClipLoaded(std::move(clip), name);
    };
}

}  // namespace

void BasicAudio::MicStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (isRecording) {
        if (!micRecording_) return;  // the output capture runs: its own button stops it
        r->StopMicRecording("micRecording" + std::to_string(micRecordNum), Loaded(*this), popUp,
                            Velkor::Naming::FreeVariant);
        SetInfo("done");
        ++micRecordNum;
        ++recordNum;
        isRecording = false;
        return;
    }
    // A refused start (no microphone, one running already) is the recorder's log line.
    if (!r->StartMicRecording(kMicSeconds)) return;
    // The state changes only after an accepted start, so after a refused one the next press tries
    // to start again.
    SetInfo("mic recording...");
    isRecording = true;
    micRecording_ = true;
}

void BasicAudio::ListenerStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (isRecording) {
        if (micRecording_) return;
        r->StopAudioListenerRecording("audioListener" + std::to_string(audioListenerRecordNum), Loaded(*this), popUp,
                                      Velkor::Naming::FreeVariant);
        SetInfo("done");
        ++audioListenerRecordNum;
        ++recordNum;
        isRecording = false;
        return;
    }
    if (!r->StartAudioListenerRecording("audioListener" + std::to_string(audioListenerRecordNum))) return;
    SetInfo("audio recording...");
    isRecording = true;
    micRecording_ = false;
}

void BasicAudio::ExportToWavFile() {
    Velkor* r = Recorder();
    if (!r || !playback || !playback->Clip()) return;
    // ExportClip is given no naming rule, unlike the two stops, so the free name is looked up
    // beforehand.
    const std::string name = Record::CheckFileName("exportClip" + std::to_string(exportClipRecordNum));
    r->ExportClip(name, playback->Clip(), Loaded(*this), popUp);
    SetInfo("export done");
    ++exportClipRecordNum;
    ++recordNum;
}

void BasicAudio::ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name) {
    if (!clip) return;
    clip->SetName(name.empty() ? "untitled" : name);
    myClips.push_back(clip);
    if (recordDropdown) {
        recordDropdown->AddOption(clip->Name());
        recordDropdown->SetValue(recordNum);
    }
    SetInfo("clip loaded");
}

void BasicAudio::DropdownChanged(int val) {
    // Option 1 is myClips[0]; option 0 and values past the list leave the current clip on the
    // source.
    if (!playback || val < 1 || static_cast<std::size_t>(val - 1) >= myClips.size()) return;
    playback->SetClip(myClips[static_cast<std::size_t>(val - 1)]);
}

void BasicAudio::PlayStopRecording() {
    if (!playback) return;
    if (playback->IsPlaying()) {
        playback->Stop();
        SetInfo("stopped recording");
    } else {
        playback->Play();
        SetInfo("playing recording");
    }
}

void BasicAudio::PlayPause() {
    if (!jungleLoop) return;
    if (jungleLoop->IsPlaying()) {
        jungleLoop->Pause();
        SetInfo("paused");
    } else {
        if (jungleLoop->IsPaused()) jungleLoop->UnPause();
        else jungleLoop->Play();
        SetInfo("playing");
    }
}

void BasicAudio::ChangeExample(int val) {
    // Shows the object at index val and hides the others; a val outside 0 to 2 hides them all.
    for (std::size_t k = 0; k < example.size(); ++k)
        if (example[k]) example[k]->SetActive(static_cast<int>(k) == val);
    SetInfo("example: " + std::to_string(val));
}

void BasicAudio::PitchChange(float v) {
    if (jungleLoop) jungleLoop->SetPitch(v);
    SetInfo("pitch: " + engine::FormatGeneral(v));
}

void BasicAudio::OutputVolumeChange(float v) {
    if (Velkor* r = Recorder()) r->OutputVolume(v);
    SetInfo("volume: " + engine::FormatGeneral(v));
}

void BasicAudio::TrimFrontOfClip() {
    if (!playback || !playback->Clip()) return;
    const auto& clip = playback->Clip();
    // The count is in interleaved values, not frames: 1000 stereo frames give 1000 * 2 / 2 = 1000
    // values, which is 500 frames.
    playback->SetClip(Velkor::TrimFrontOfAudioClip(clip, static_cast<int>(clip->Frames() * clip->Channels() / 2)));
}

void BasicAudio::TrimEndOfClip() {
    if (!playback || !playback->Clip()) return;
    const auto& clip = playback->Clip();
    playback->SetClip(Velkor::TrimEndOfAudioClip(clip, static_cast<int>(clip->Frames() * clip->Channels() / 2)));
}
