#pragma once
// The effects rack: one FX channel per sequencer row, and one set of effect controls shared by
// all channels that always shows the current channel. Moving a control writes one named
// parameter of the current channel's mixer; switching the channel reads the new channel's
// parameters back into the controls.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "effects/AutotuneScale.h"
#include "effects/EffectControls.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "workspace/UndoRedo.h"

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
    // The live autotune controller, where the screen has one; it takes the allowed-note list.
    AutotuneLink* autotune = nullptr;
    std::vector<engine::Object*> pages;
    int i = 0;
    std::vector<engine::AudioMixerGroup*> audioMixers;  // one per sequencer row
    std::vector<FxChannel*> channels;
    int numRows = 6;

    // The rack's sliders, by their row of the control table (null until the screen makes them).
    std::vector<engine::Slider*> sliders;
    // Names of the sliders that callers name.
    RowName<engine::Slider*> distSlider, volumeSlider, pitchSlider, lowCutoffSlider, lowResSlider, highCutoffSlider,
        highResSlider, flangeWetSlider, flangeDrySlider, flangeRateSlider, flangeDepthSlider, echoWetSlider,
        echoDrySlider, echoDelaySlider, echoDecaySlider, chorusWetSlider, chorusDrySlider, chorusDelaySlider,
        chorusDepthSlider, chorusFbackSlider, chorusRateSlider, autoWetSlider, autoFFTSlider, autoOverlapSlider;
    engine::Dropdown* reverbDropDown = nullptr;
    engine::Dropdown* effectsChoice = nullptr;
    engine::Dropdown* channelChoice = nullptr;
    // The autotune's scale (0 none, 1 major, 2 minor) and key (0 none; option k is the key whose
    // lowest note is MIDI note k - 1); they exist only with the autotune controller.
    engine::Dropdown* autoScale = nullptr;
    engine::Dropdown* autoKey = nullptr;
    // The confirmation panel of the reset of all channels, where the screen has one.
    engine::Object* areYouSure = nullptr;

    // The fourteen reverb values last loaded from the preset table, shared by all channels.
    float dryLevel = 0, room = 0, roomHF = 0, roomLF = 0, decayTime = 0, decayHFRatio = 0, reflectionsLevel = 0,
          reflectionsDelay = 0, reverbLevel = 0, reverbDelay = 0, HFReference = 0, LFReference = 0, diffusion = 0,
          density = 0;
    int beforePage = 0, beforeChannel = 0;
    // The setter gate: closed only while a channel switch reads values back into the controls.
    bool fxOn = true;
    std::array<int, 7> minor = kMinorSteps, major = kMajorSteps;

    Effects();

    // The setter bound to the value changes of the slider of a row of the control table: the
    // value to the row's parameters on the current channel (while the setter gate is open).
    void SetControl(int row, float level);

    void ChangeFxChannel(int x);
    void SetPage(int selectNum);
    void SelectReverbPreset(int x);
    // 0 previous, 1 next, 2 random option of the reverb dropdown.
    void ReverbNavigate(int x);

    // The mixer of the current channel (null when there is none).
    engine::AudioMixer* CurrentMixer() const;
    FxChannel* CurrentChannel() const;

    // --- the autotune's key and scale ---
    // Bound to the key and scale dropdowns: hands the allowed notes of the chosen key and scale
    // to the controller; with either at 0 the controller keeps the list it has.
    void AutotuneScale();

    // --- undo of effect edits ---
    // A slider's release: one entry from the current channel's baseline to the slider's value,
    // then the baseline follows. `row` is a row of the control table with an undo name.
    void PU_Slider(int row);
    // The applier of those entries: the slider to `arg`, its baseline to the slider's value.
    void UR_Slider(int row, const std::string& arg);
    // The pitch-reset button: pitch to 1 as one undoable pitch edit.
    void PitchReset();
    // Started by a user's choice in the channel, page or reverb dropdown: 0.5 s later one entry
    // from the dropdown's baseline to the option it shows then.
    void PU_ChangeFxChannelHelper();
    void PU_SetPageHelper();
    void PU_SelectReverbPresetHelper();
    void UR_ChangeFxChannel(const std::string& arg);
    void UR_SetPage(const std::string& arg);
    void UR_SelectReverbPreset(const std::string& arg);

    // --- resets and the random effect ---
    // The reset button: the current channel to its reset values, one undo entry.
    void ResetEffect();
    // Shows (or hides) the confirmation of the reset of all channels.
    void VerifyResetAll(bool open);
    // One to four random changes, each to a randomly chosen effect group; one undo entry.
    void RandomEffect();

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
    // The undo text of the resets and the random effect: the snapshot, then after a ";" what
    // else they change: the high-pass cutoff and resonance and, with the autotune controller,
    // its strength, analysis size, key and scale.
    std::string UndoSnapshot() const;
    // Applies a snapshot (17 to 19 fields, with or without the part after ";") or an FX
    // section line (20 or 22 fields) to the current channel's controls; a malformed text
    // changes nothing.
    void String2Effects(const std::string& arg);
    // Every control back to its reset value on every channel; the current channel stays. No
    // undo entry; hides the confirmation.
    void ResetAllEffects();

    // The reverb dropdown's option that loads no preset and writes the current values.
    static constexpr int kKeepReverbOption = 27;

private:
    void Write(const char* name, float level);
    // An undo operation of the rack, named for the history's log lines.
    UndoRedo::Function Op(std::string name, std::function<void(const std::string&)> call);
    void Push(UndoRedo::Function f, std::string before, std::string after);
    engine::Routine PU_ChangeFxChannel();
    engine::Routine PU_SetPage();
    engine::Routine PU_SelectReverbPreset();
    // The controls of the current channel and, with the controller, the autotune's, to the
    // reset values; `callSetters` also writes each value to the mixer when the control already
    // showed it.
    void ResetControls(bool callSetters);
    // The part of the snapshot after ";", and its application.
    std::string ExtraSnapshot() const;
    void ApplyExtraSnapshot(const std::string& text);
    // Makes channel k current through the channel dropdown, as a user's choice would.
    void SelectChannel(int k);
    // Sets the controls from parsed fields of a section line (`snapshot` false) or a snapshot.
    void ApplyFields(const std::vector<double>& fields, bool snapshot);
};
