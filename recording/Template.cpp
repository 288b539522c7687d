/*
 * Tracks the pitch of what an audio source plays and sends the mixer the ratio that moves it
 * towards a target note. Each Update reads the source's output, runs the detector, picks the
 * nearest allowed note and sets "autoPitch". Start must come first, as it sizes the window and
 * gives the detector its rate. The microphone can feed the same source: setUptMic clears it and
 * starts a routine that plays the captured clip once sound arrives.
 */
#include "recording/Template.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

// Equal temperament with note 69 at 440 Hz: 81 gives 880 and 60 about 261.6. Fractional notes work
// too.
double Template::FindFreq(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// An entry replaces the candidate unless the candidate is strictly closer, so a tie goes to the
// later entry: for 61 and the list 60, 62 the result is 62. An empty list means the nearest
// semitone.
double Template::TargetNote(double p, const std::vector<int>& allowed) {
    if (allowed.empty()) return std::nearbyint(p);
    double candidate = allowed.front();
    for (int entry : allowed) {
        if (!(std::fabs(candidate - p) < std::fabs(entry - p))) candidate = entry;
    }
    return candidate;
}

// Strength blends between no change and full correction. From 430 Hz to 440 Hz, strength 1 gives
// about 1.023, 0.5 about 1.012 and 0 exactly 1. `f` must not be 0; Update checks that.
float Template::CorrectionRatio(float f, double c, float strength) {
    return static_cast<float>((f + (c - f) * strength) / f);
}

void Template::Start() {
    engine::AudioEngine* engine = aud && aud->Engine() ? aud->Engine() : mix ? &mix->Engine() : nullptr;
    const int rate = engine ? engine->OutputRate() : 44'100;
    detector.setSampleRate(rate);
    data.assign(static_cast<std::size_t>(std::nearbyint(rate * pitchTimeInterval / 1000.0)), 0.0f);
    detectionsMade.assign(static_cast<std::size_t>(maxDetectionsAllowed), 0);
}

// Value 0 in either dropdown counts as no choice, and Update then falls back to semitones.
bool Template::ScaleChosen() const {
    return fx.autoScale && fx.autoKey && fx.autoScale->Value() != 0 && fx.autoKey->Value() != 0 && !globalList.empty();
}

void Template::Update() {
    if (!aud || data.empty()) return;
    aud->GetOutputData(data, 0);
    // Digital silence has no pitch. While the window is silent and the tracker's latest record
    // has none either, feeding it would only ring its filters down on zeros and make more
    // records of no pitch, so it is left alone (the app's source is silent until something
    // plays through it, and this is most of a frame's work).
    const bool silent = std::all_of(data.begin(), data.end(), [](float v) { return v == 0.0f; });
    if (!silent || detector.lastFrequency() != 0) detector.DetectPitch(data.data(), data.size());
    const int note = detector.lastMidiNote();
    static const std::vector<int> kSemitones;
    const double target = TargetNote(detector.lastMidiNotePrecise(), ScaleChosen() ? globalList : kSemitones);
    const double c = FindFreq(target);
    const float f = detector.lastFrequency();
    // Without a pitch no new ratio is sent; this also guards the division in CorrectionRatio.
    if (f > 0 && mix) {
        const float strength = fx.autoWetSlider ? fx.autoWetSlider->Value() : 1.0f;
        mix->SetFloat("autoPitch", CorrectionRatio(f, c, strength));
    }
    if (!detectionsMade.empty() && cumulativeDetections > 0) {
        detectionsMade[static_cast<std::size_t>(detectionPointer) % detectionsMade.size()] = note;
        detectionPointer = (detectionPointer + 1) % cumulativeDetections;
    }
}

// The old clip is removed first, and looping is switched on because the microphone writes its clip
// round and round.
void Template::setUptMic() {
    if (!aud) return;
    aud->SetClip(nullptr);
    aud->SetLoop(true);
    aud->SetMute(false);
    StartRoutine(StartMicrophone());
}

engine::Routine Template::StartMicrophone() {
    engine::Log::Info("Setting");
    engine::Microphone* mic = GetRuntime().Service<engine::Microphone>();
    if (!mic || !aud) {
        engine::Log::Error("No microphone to start");
        co_return;
    }
    std::shared_ptr<engine::AudioClip> clip = mic->Start(selectedDevice, true, 10, maxFreq);
    if (!clip) co_return;  // the microphone logged why
    aud->SetClip(clip);
    // The deadline keeps the routine from waiting forever on a device that delivers nothing.
    const engine::Ticks until = GetRuntime().TimeTicks() + engine::SecondsToTicks(kMicWaitSeconds);
    // The copy keeps the wait and the check after it on the device that was started, even if
    // selectedDevice changes meanwhile.
    const std::string device = selectedDevice;
    engine::WaitUntil first{[this, mic, device, until] {
        return mic->Position(device) > 0 || GetRuntime().TimeTicks() >= until;
    }};
    co_await first;
    // The wait ends on sound or on the deadline, so the position is read again to tell which it
    // was.
    if (mic->Position(device) <= 0) {
        engine::Log::Error("The microphone gave no sound");
        co_return;
    }
    aud->Play();
    engine::Log::Info("End Setting");
}

void Template::GetMicCaps() {
    engine::Microphone* mic = GetRuntime().Service<engine::Microphone>();
    const engine::MicrophoneCaps caps = mic ? mic->Caps(selectedDevice) : engine::MicrophoneCaps{};
    minFreq = caps.minRate;
    maxFreq = caps.maxRate;
    // Rates of 0 and 0, also what a missing microphone service may leave, become 44100, so that
    // StartMicrophone has a usable rate to ask for.
    if (minFreq + maxFreq == 0) maxFreq = 44'100;
}

// Playback stops before the capture that feeds it is ended.
void Template::StopMicrophone() {
    if (aud) aud->Stop();
    if (engine::Microphone* mic = GetRuntime().Service<engine::Microphone>()) mic->End(selectedDevice);
}
