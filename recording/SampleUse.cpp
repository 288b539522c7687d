/*
 * Listens to the microphone and turns each frame's latest window of sound into a note name and a
 * picture on the staff. Start sizes the window and sets the tracker to the output rate; the button
 * then opens or closes the microphone. While listening, Update copies the window out of the
 * looping clip, measures its level, and passes it to the detector if it is loud enough. The
 * detected note goes into a small ring, and the ring's most frequent note is what gets shown. The
 * recorder's micActive flag is checked on a press, on each update and on stopping, so that a take
 * keeps the device.
 */
#include "recording/SampleUse.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/PitchDsp.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "recording/Velkor.h"

namespace {

constexpr float kFloorDb = -120.0f;
// The microphone's clip loops over this many seconds; the display reads its latest 100 ms.
constexpr int kLoopSeconds = 10;
constexpr const char* kBusyText = "Note: - (the microphone is recording a take)";

// Diatonic steps of a natural note counted from C0 (MIDI 12 x octave).
int DiatonicIndex(int note) {
    // A sharp shares the step of the natural below it. Seven steps make an octave, so note 35 is 2
    // x 7 + 6 = 20 and note 60 is 5 x 7 + 0 = 35.
    static constexpr int kStep[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    return note / 12 * 7 + kStep[note % 12];
}

bool IsBlackKey(int note) {
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

}  // namespace

// The sign tells Update which picture to use. Note 35 gives 0, 36 gives 1 and 37 gives -1. The
// lowest black key here is 37, so a sharp never lands on 0, where its sign would be lost.
std::array<int, 60> sampleUse::StaffPlaces() {
    std::array<int, 60> places{};
    const int b1 = DiatonicIndex(35);
    for (int i = 0; i < 60; ++i) {
        const int note = 35 + i;
        places[static_cast<std::size_t>(i)] =
            IsBlackKey(note) ? -(DiatonicIndex(note - 1) - b1) : DiatonicIndex(note) - b1;
    }
    return places;
}

float sampleUse::NoteHeight(int place) const {
    return static_cast<float>(top_down_margin) + ratio * static_cast<float>(std::abs(place) * 32 - 32) + ratio * 34;
}

// Only the first n slots are used as the ring. They start as 0, so after one detection of 60 the
// zeros still win four to one; 60 is returned from its third detection on.
int sampleUse::ShownNote() const {
    const int n = std::min<int>(cumulativeDetections, static_cast<int>(detectionsMade.size()));
    int best = 0, bestCount = 0;
    // From the newest back, so that of two notes as frequent the more recent wins.
    for (int back = 0; back < n; ++back) {
        // The pointer names the slot to be written next, so the newest entry is one before it.
        // Adding n before the second remainder keeps the index from going negative: with pointer 0
        // and n = 5, -1 becomes 4.
        const int place = ((detectionPointer - 1 - back) % n + n) % n;
        const int note = detectionsMade[static_cast<std::size_t>(place)];
        const int count = static_cast<int>(std::count(detectionsMade.begin(), detectionsMade.begin() + n, note));
        if (count > bestCount) {
            best = note;
            bestCount = count;
        }
    }
    return best;
}

// Without a recorder instance the microphone counts as not held.
bool sampleUse::RecordingHoldsMicrophone() const {
    const Velkor* r = Velkor::Instance();
    return r && r->micActive;
}

void sampleUse::SetButtonText(const char* text) {
    if (!button) return;
    if (auto* t = button->GetComponentInChildren<engine::Text>()) t->SetText(text);
}

void sampleUse::HideNotes() {
    if (noteGraph) noteGraph->SetActive(false);
    if (noteSharpGraph) noteSharpGraph->SetActive(false);
}

// Scales the staff to the panel height less both margins and centres it across the width. The two
// note pictures get their horizontal place here; Update later changes only their height.
void sampleUse::LayOut() {
    const float height = panel ? panel->rect.sizeDelta.y : 1080.0f;
    const float width = panel ? panel->rect.sizeDelta.x : 1920.0f;
    ratio = (height - 2.0f * static_cast<float>(top_down_margin)) / 1024.0f;
    const float staffWidth = 600 * ratio;
    const float staffLeft = (width - staffWidth) / 2;
    if (score) engine::PlaceAt(*score, {staffLeft, static_cast<float>(top_down_margin), staffWidth, 1024 * ratio});
    for (engine::Object* note : {noteGraph, noteSharpGraph})
        if (note) engine::PlaceAt(*note, {staffLeft + 350 * ratio, NoteHeight(0), 96 * ratio, 192 * ratio});
    HideNotes();
}

void sampleUse::Start() {
    engine::AudioEngine* engine = GetRuntime().Service<engine::AudioEngine>();
    const int rate = engine ? engine->OutputRate() : engine::AudioEngine::kDefaultRate;
    detector.setSampleRate(rate);
    LayOut();
    // The window covers pitchTimeInterval milliseconds: at 48000 Hz and 100 ms it holds 4800
    // values.
    data.assign(static_cast<std::size_t>(std::nearbyint(rate * pitchTimeInterval / 1000.0)), 0.0f);
    engine::Log::Info("Buffer len: " + std::to_string(data.size()));
    detectionsMade.assign(static_cast<std::size_t>(maxDetectionsAllowed), 0);
    SetButtonText(kStartText);
}

void sampleUse::StartMicrophone() {
    auto* mic = GetRuntime().Service<engine::Microphone>();
    engine::AudioEngine* engine = GetRuntime().Service<engine::AudioEngine>();
    const std::vector<std::string> devices = mic ? mic->Devices() : std::vector<std::string>{};
    if (!mic || !engine || devices.empty()) {
        if (noteText) noteText->SetText(std::string("Note: - (") + Velkor::kNoMicrophone + ")");
        return;
    }
    selectedDevice = devices.front();
    micSelected = true;
    const engine::MicrophoneCaps caps = mic->Caps(selectedDevice);
    minFreq = caps.minRate;
    // The sum is compared with 0 before the choice is made, so 44100 stands in when the device
    // reports neither rate. These fields do not set the capture rate below.
    maxFreq = caps.minRate + caps.maxRate == 0 ? 44'100 : caps.maxRate;
    // Captured at the output rate, the rate the tracker was set up for.
    clip_ = mic->Start(selectedDevice, true, kLoopSeconds, engine->OutputRate());
    if (!clip_) {
        if (noteText) noteText->SetText("Note: - (the microphone cannot start)");
        return;
    }
    listening = true;
    SetButtonText(kStopText);
}

// Also called by Update when a take has claimed the device, so the display must reset itself even
// when it may not end the microphone.
void sampleUse::StopMicrophone() {
    // A recording that took the microphone over keeps it.
    if (clip_ && !RecordingHoldsMicrophone())
        if (auto* mic = GetRuntime().Service<engine::Microphone>()) mic->End(selectedDevice);
    clip_.reset();
    listening = false;
    SetButtonText(kStartText);
    HideNotes();
}

void sampleUse::StartStop() {
    if (listening) {
        StopMicrophone();
        return;
    }
    if (RecordingHoldsMicrophone()) {
        if (noteText) noteText->SetText(kBusyText);
        return;
    }
    StartMicrophone();
}

// Ends the capture with the component, since nothing else here would close the device after that.
void sampleUse::OnDestroy() {
    if (listening) StopMicrophone();
}

void sampleUse::Update() {
    // Done before the test below, so the same frame already takes the idle path and reads no clip
    // that was given up.
    if (listening && RecordingHoldsMicrophone()) StopMicrophone();  // a take took the microphone
    if (!listening) {
        // The refusal stays up while the take holds the microphone.
        if (noteText && !(RecordingHoldsMicrophone() && noteText->GetText() == kBusyText)) noteText->SetText("Note: -");
        return;
    }
    auto* mic = GetRuntime().Service<engine::Microphone>();
    if (!mic || !clip_ || data.empty()) return;
    // The latest values the microphone wrote, before its write position, wrapping round the
    // loop; nothing captured yet reads as silence.
    const std::int64_t frames = clip_->Frames();
    const std::int64_t position = mic->Position(selectedDevice);
    const auto n = static_cast<std::int64_t>(data.size());
    std::fill(data.begin(), data.end(), 0.0f);
    const std::int64_t from = position - n;
    if (from >= 0) {
        clip_->GetData(data, from);
    } else if (frames >= n) {
        // The window straddles the loop's end. With position 1000, a window of 4800 and a clip of
        // 480000 frames, `from` is -3800: the tail takes 3800 values from frame 476200, and the
        // head takes 1000 from frame 0. The window thus stays in time order, as the pitch tracker
        // needs.
        std::span<float> tail(data.data(), static_cast<std::size_t>(-from));
        std::span<float> head(data.data() - from, static_cast<std::size_t>(position));
        clip_->GetData(tail, frames + from);
        if (position > 0) clip_->GetData(head, 0);
    }
    double sum = 0;
    for (float v : data) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / static_cast<double>(data.size()));
    // An rms equal to refValue reads as 0 dB; with the defaults, the -17 dB limit lies at an rms
    // of about 0.014. Zero is kept away from the logarithm, which would give minus infinity.
    level = rms > 0 ? static_cast<float>(20 * std::log10(rms / refValue)) : kFloorDb;
    level = std::max(level, kFloorDb);
    // A quiet frame returns before the detector and the ring, so earlier detections still count
    // when the singing resumes.
    if (level < minVolumeDB) {
        if (noteText) noteText->SetText("Note: <<" + engine::FormatGeneral(level));
        HideNotes();
        return;
    }
    detector.DetectPitch(data.data(), data.size());
    const int m = detector.lastMidiNote();
    if (!detectionsMade.empty() && cumulativeDetections > 0) {
        detectionsMade[static_cast<std::size_t>(detectionPointer) % detectionsMade.size()] = m;
        // The pointer wraps at cumulativeDetections, not at the vector's size, to match the slots
        // ShownNote reads.
        detectionPointer = (detectionPointer + 1) % cumulativeDetections;
    }
    const int note = ShownNote();
    const std::string name = engine::PitchDsp::GetNoteName(note, true, true);
    if (noteText) noteText->SetText("Note: " + name);
    if (name.empty()) {  // no note found yet: nothing to draw
        HideNotes();
        return;
    }
    // Note 30 is clamped to index 0 and note 90 to index 51. startMidiNote has to agree with the
    // 35 that StaffPlaces begins at.
    const int clamped = std::clamp(note - startMidiNote, 0, endMidiNote - startMidiNote);
    const int place = notePositions[static_cast<std::size_t>(clamped)];
    engine::Object* shown = place < 0 ? noteSharpGraph : noteGraph;
    engine::Object* other = place < 0 ? noteGraph : noteSharpGraph;
    if (other) other->SetActive(false);
    if (shown) {
        shown->rect.anchoredPosition.y = NoteHeight(place);
        shown->SetActive(true);
    }
}
