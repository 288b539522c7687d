/*
 * Brings recorded and loaded audio clips into the project's list and the waveform views.
 * MediaDropDownManager adds accepted clips to projectClips and the dropdown and passes the chosen
 * one to playback and waveform; RecordToTimeline hands it a finished recording unless the name is
 * already listed. BasicAudio1 starts and stops recordings through Recorder, and finished clips
 * come back through the Loaded callback to ClipLoaded, which names, stores and shows them.
 */
#include "timeline/ClipSources.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "timeline/WaveFormTest.h"
#include "timeline/editmanager.h"
#include "workspace/AppControls.h"

// --- the project clip list ------------------------------------------------------------------

void MediaDropDownManager::Start() {
    if (!droper) return;
    for (const auto& clip : projectClips)
        if (clip) droper->AddOption(clip->Name());
}

bool MediaDropDownManager::Lists(const std::string& name) const {
    for (const auto& c : projectClips)
        if (c && c->Name() == name) return true;
    return false;
}

bool MediaDropDownManager::createNewDropper(std::shared_ptr<engine::AudioClip> clip) {
    if (!WaveFormTest::Acceptable(clip.get())) {
        const std::string text = "Only clips with sound at 8000 to 192000 Hz go to the timeline";
        if (gc) gc->ShowStatus(text, true);
        else engine::Log::Error(text);
        return false;
    }
    // The name is read before the clip is moved from. The option and the list entry are added
    // together, because DropdownChanged turns the option number into an index.
    if (droper) droper->AddOption(clip->Name());
    projectClips.push_back(std::move(clip));
    return true;
}

void MediaDropDownManager::DropdownChanged() {
    if (!droper) return;
    const int k = droper->Value();
    // Option 0 stands for no clip, and option k for projectClips[k - 1]: with two clips only 1 and
    // 2 pass.
    if (k < 1 || static_cast<std::size_t>(k - 1) >= projectClips.size()) return;
    const std::shared_ptr<engine::AudioClip>& clip = projectClips[static_cast<std::size_t>(k - 1)];
    if (playback) playback->SetClip(clip);
    if (wavering) wavering->okStart(clip);
    firsttime = true;
}

// --- a recording screen's button ------------------------------------------------------------

void RecordToTimeline::TimelineImport() {
    if (!recordAudio || !medTimeline) return;
    const std::shared_ptr<engine::AudioClip>& clip = recordAudio->Clip();
    if (!clip) return;
    // Names decide, so a different clip under a name already listed is not added either.
    if (medTimeline->Lists(clip->Name())) return;
    medTimeline->createNewDropper(clip);
}

// --- the companion --------------------------------------------------------------------------

namespace {

Velkor::ClipCallback Loaded(BasicAudio1& companion) {
    // Holds the companion by reference, so it must outlive any recording or export still to report
    // back.
    return [&companion](std::shared_ptr<engine::AudioClip> clip, const std::string& name) {
        companion.ClipLoaded(std::move(clip), name);
    };
}

}  // namespace

void BasicAudio1::Start() {
    if (waver) waver->okStart();
}

// The assigned recorder wins over the shared instance; the result can be null, so the callers test
// it.
Velkor* BasicAudio1::Recorder() const { return recorder ? recorder : Velkor::Instance(); }

void BasicAudio1::SetInfo(const std::string& text) {
    if (info) info->SetText(text);
}

engine::PointerKinds BasicAudio1::HandledPointerKinds() const { return engine::PointerKind::Down; }

void BasicAudio1::OnPointerDown(const engine::PointerEventData& e) {
    if (editor) editor->toucherDown(DebugPoint(e));
}

float BasicAudio1::DebugPoint(const engine::PointerEventData& press) const {
    auto local = engine::UiInput::ScreenToLocalInRect(GetObject(), press.pressPosition);
    if (!local) return 0;
    // Measured from the left edge: with the rectangle starting at x = -100, a press at local x =
    // -40 gives 60.
    return local->x - GetObject().LocalRect().x;
}

void BasicAudio1::ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name) {
    if (!clip) return;
    clip->SetName(name.empty() ? "untitled" : name);
    myClips.push_back(clip);
    SetInfo("clip loaded");
    if (waver) waver->okStart(clip);
}

void BasicAudio1::resetClip() {
    if (waver && jungleLoop && jungleLoop->Clip()) waver->okStart(jungleLoop->Clip());
}

void BasicAudio1::ChangeExample(int v) {
    SetInfo("example: " + std::to_string(v));
    // Shows just the entry numbered v; a v outside the list hides them all.
    for (std::size_t k = 0; k < example.size(); ++k)
        if (example[k]) example[k]->SetActive(static_cast<int>(k) == v);
}

void BasicAudio1::PlayPause() {
    if (!jungleLoop) return;
    if (jungleLoop->IsPlaying()) {
        jungleLoop->Pause();
        SetInfo("paused");
    } else {
        jungleLoop->Play();
        SetInfo("playing");
    }
}

void BasicAudio1::PitchChange(float v) {
    if (jungleLoop) jungleLoop->SetPitch(v);
    SetInfo("pitch: " + engine::FormatGeneral(v));
}

void BasicAudio1::OutputVolumeChange(float v) {
    if (Velkor* r = Recorder()) r->OutputVolume(v);
    SetInfo("volume: " + engine::FormatGeneral(v));
}

void BasicAudio1::MicStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (!isRecording) {
        // A failed start returns before any state changes, so the next press tries to start again.
        if (!r->StartMicRecording(kMicSeconds)) return;
        if (rec) rec->SetText("Stop Recording");
        isRecording = true;
        micRecording_ = true;
        return;
    }
    r->StopMicRecording("micRecording" + std::to_string(micRecordNum), Loaded(*this), popUp,
                        Velkor::Naming::FreeVariant);
    ++micRecordNum;
    ++numRecordings;
    if (rec) rec->SetText(kRecordText);
    isRecording = false;
    if (importButton) importButton->SetActive(true);
}

void BasicAudio1::ListenerStartStop() {
    Velkor* r = Recorder();
    if (!r) return;
    if (!isRecording) {
        if (!r->StartAudioListenerRecording("audioListener" + std::to_string(audioListenerRecordNum))) return;
        SetInfo("audio recording...");
        isRecording = true;
        micRecording_ = false;
        return;
    }
    // Builds the same name as the start did, since the number goes up only after this call.
    r->StopAudioListenerRecording("audioListener" + std::to_string(audioListenerRecordNum),
                                  Loaded(*this), popUp, Velkor::Naming::FreeVariant);
    ++audioListenerRecordNum;
    ++numRecordings;
    isRecording = false;
    SetInfo("done");
}

void BasicAudio1::ExportToWavFile() {
    Velkor* r = Recorder();
    if (!r || !playback || !playback->Clip()) return;
    r->ExportClip(Record::CheckFileName("exportClip" + std::to_string(exportClipRecordNum)), playback->Clip(),
                  Loaded(*this), popUp);
    ++exportClipRecordNum;
    ++numRecordings;
    isRecording = false;
    SetInfo("export done");
}

void BasicAudio1::PlayStopRecording() {
    if (!playback) return;
    isplaying = !isplaying;
    // The flag has just been flipped, so from here on it holds the wanted state.
    if (!isplaying) {
        playback->Stop();
        if (play) play->SetText("Play Clip");
        return;
    }
    const std::shared_ptr<engine::AudioClip>& clip = playback->Clip();
    // A slider at 0 leaves the source's own position alone. Otherwise the value, counted over all
    // channels, is divided down to one: 88,200 on a stereo clip starts at sample 44,100.
    if (waver && waver->playback && waver->playback->PreciseValue() != 0 && clip) {
        playback->SetPitch(1);
        playback->SetTimeSamples(static_cast<std::int64_t>(waver->playback->PreciseValue()) / clip->Channels());
    }
    playback->Play();
    if (play) play->SetText("Stop Clip");
}

void BasicAudio1::DropdownChanged(int v) {
    // Set even for option 0 or a number past the list, which then change nothing else.
    firsttime = true;
    if (v < 1 || static_cast<std::size_t>(v - 1) >= myClips.size()) return;
    const std::shared_ptr<engine::AudioClip>& clip = myClips[static_cast<std::size_t>(v - 1)];
    if (playback) playback->SetClip(clip);
    if (waver) waver->okStart(clip);
}
