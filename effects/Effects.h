#pragma once
// The effects rack: one FX channel per sequencer row, and one set of effect controls shared by
// all channels that always shows the current channel. Moving a control writes one named
// parameter of the current channel's mixer; switching the channel reads the new channel's
// parameters back into the controls.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class Dropdown;
class Object;
class Slider;
}  // namespace engine

class FxChannel;
class AppControls;

class Effects : public engine::Component {
public:
    AppControls* gc = nullptr;
    std::vector<engine::Object*> pages;
    int i = 0;
    std::vector<engine::AudioMixerGroup*> audioMixers;  // one per sequencer row
    std::vector<FxChannel*> channels;
    int numRows = 6;

    engine::Slider *distSlider = nullptr, *volumeSlider = nullptr, *pitchSlider = nullptr, *lowCutoffSlider = nullptr,
                   *lowResSlider = nullptr, *highCutoffSlider = nullptr, *highResSlider = nullptr,
                   *flangeWetSlider = nullptr, *flangeDrySlider = nullptr, *flangeRateSlider = nullptr,
                   *flangeDepthSlider = nullptr, *echoWetSlider = nullptr, *echoDrySlider = nullptr,
                   *echoDelaySlider = nullptr, *echoDecaySlider = nullptr, *chorusWetSlider = nullptr,
                   *chorusDrySlider = nullptr, *chorusDelaySlider = nullptr, *chorusDepthSlider = nullptr,
                   *chorusFbackSlider = nullptr, *chorusRateSlider = nullptr, *autoWetSlider = nullptr,
                   *autoFFTSlider = nullptr, *autoOverlapSlider = nullptr;
    engine::Dropdown* reverbDropDown = nullptr;
    engine::Dropdown* effectsChoice = nullptr;
    engine::Dropdown* channelChoice = nullptr;
    // The confirmation panel of the reset of all channels, where the screen has one.
    engine::Object* areYouSure = nullptr;

    // The fourteen reverb values last loaded from the preset table, shared by all channels.
    float dryLevel = 0, room = 0, roomHF = 0, roomLF = 0, decayTime = 0, decayHFRatio = 0, reflectionsLevel = 0,
          reflectionsDelay = 0, reverbLevel = 0, reverbDelay = 0, HFReference = 0, LFReference = 0, diffusion = 0,
          density = 0;
    int beforePage = 0, beforeChannel = 0;
    // The setter gate: closed only while a channel switch reads values back into the controls.
    bool fxOn = true;

    // Setters bound to the controls' value changes.
    void Distortion(float level);
    void LowpassCutoff(float level);
    void LowpassResonance(float level);
    void HighpassCutoff(float level);
    void HighpassResonance(float level);
    void FlangeWet(float level);
    void FlangeDry(float level);
    void FlangeDepth(float level);
    void FlangeRate(float level);
    void EchoWet(float level);
    void EchoDry(float level);
    void EchoDelay(float level);
    void EchoDecay(float level);
    void ChorusWet(float level);
    void ChorusDry(float level);
    void ChorusDepth(float level);
    void ChorusDelay(float level);
    void ChorusRate(float level);
    void ChorusFeedback(float level);
    void Volume(float level);
    void Pitch(float level);
    void AutotuneWet(float level);
    void AutotuneFFT(float level);
    void AutotuneOverlap(float level);

    void ChangeFxChannel(int x);
    void SetPage(int selectNum);
    void SelectReverbPreset(int x);
    // 0 previous, 1 next, 2 random option of the reverb dropdown.
    void ReverbNavigate(int x);

    // The mixer of the current channel (null when there is none).
    engine::AudioMixer* CurrentMixer() const;

    // --- the project file's FX section and the snapshot of the controls ---
    // The section: "FX-" and the channel count, then one line of 22 values per channel, read
    // from the channel's mixer (so every channel is saved with its own values).
    std::vector<std::string> SaveProject() const;
    // Applies the channel lines of a section (without its header) to the first channels, one
    // line each; extra lines are logged, channels without a line keep their values, and a
    // malformed line is refused without touching its channel. Channel 0 is current afterwards.
    void OpenProject(const std::vector<std::string>& arr);
    // What is wrong with the channel lines of a section, empty when every line would apply.
    // The project-open routine asks this before it changes anything.
    std::string CheckProject(const std::vector<std::string>& arr) const;
    // The snapshot: 19 values of the current controls.
    std::string Effects2String() const;
    // Applies a snapshot (17 to 19 fields) or an FX section line (20 or 22 fields) to the
    // current channel's controls; a malformed text changes nothing.
    void String2Effects(const std::string& arg);
    // Every control back to its reset value on every channel; the current channel stays.
    void ResetAllEffects();

    // The reverb dropdown's option that loads no preset and writes the current values.
    static constexpr int kKeepReverbOption = 27;

private:
    void Write(const char* name, float level);
    // Makes channel k current through the channel dropdown, as a user's choice would.
    void SelectChannel(int k);
    // Sets the controls from parsed fields of a section line (`snapshot` false) or a snapshot.
    void ApplyFields(const std::vector<double>& fields, bool snapshot);
};
