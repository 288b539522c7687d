#pragma once
// The live autotune controller. Every frame it measures the pitch of the latest 100 ms that its
// source `aud` played, picks the target note (the nearest note of the rack's key and scale, or
// the nearest semitone when either is off) and writes the pitch ratio that moves the sung
// pitch toward it, scaled by the strength control, as "autoPitch" into its mixer `mix`, whose
// pitch shifter the source plays through. With no pitch found the ratio stays as it was. A
// silent window (every sample zero) is not analysed once the latest record has no pitch.
//
// The screen's assembly sets `fx`, `mix` and `aud`; the rack's key and scale controls write
// `globalList`. Main thread only.

#include <string>
#include <vector>

#include "effects/AutotuneScale.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "recording/Detector.h"

namespace engine {
class AudioMixer;
class AudioSource;
}  // namespace engine

class Template : public engine::Component, public AutotuneLink {
public:
    AutotuneControls fx;           // the rack's key, scale and strength controls
    std::vector<int> globalList;   // allowed MIDI notes of the chosen key and scale, ascending
    Detector detector;
    std::vector<float> data;       // the analysis window, made at start-up
    int cumulativeDetections = 5;  // places of the note ring in use
    std::vector<int> detectionsMade;
    int maxDetectionsAllowed = 50;
    int detectionPointer = 0;
    int pitchTimeInterval = 100;  // ms analysed every frame
    engine::AudioMixer* mix = nullptr;
    engine::AudioSource* aud = nullptr;

    // The live microphone instead of a take (nothing in the app uses it yet): the device, its
    // rates, and the level fields of a level test the controller does not apply.
    int minFreq = 0;
    int maxFreq = 0;
    std::string selectedDevice;  // empty: the default device
    bool micSelected = false;
    float refValue = 0.1f;
    float minVolumeDB = -17;
    int currentDetectedNote = 0;
    std::string currentDetectedNoteName;
    // Waiting longer than this for the microphone's first sample gives up.
    static constexpr double kMicWaitSeconds = 2;

    // Empties `aud`, makes it loop unmuted and starts the microphone into it.
    void setUptMic();
    // Starts `selectedDevice` looping for 10 s at `maxFreq` into `aud` and plays it once the
    // first sample arrived. Logs "Setting" and "End Setting"; a microphone that cannot start or
    // stays silent is logged and nothing plays.
    engine::Routine StartMicrophone();
    // Reads the device's rates into minFreq and maxFreq (maxFreq 44100 when both are 0).
    void GetMicCaps();
    // Stops `aud` and ends the microphone.
    void StopMicrophone();

    void SetGlobalList(std::vector<int> notes) override { globalList = std::move(notes); }

    // The frequency of a MIDI note (69 is 440 Hz).
    static double FindFreq(double note);
    // The target for a measured note p: the nearest entry of `allowed` (of two equally near,
    // the higher), or p rounded to the nearest integer (halves to even) when `allowed` is empty.
    static double TargetNote(double p, const std::vector<int>& allowed);
    // The "autoPitch" ratio that moves frequency f a share `strength` of the way to c.
    static float CorrectionRatio(float f, double c, float strength);

protected:
    void Start() override;
    void Update() override;

private:
    bool ScaleChosen() const;
};
