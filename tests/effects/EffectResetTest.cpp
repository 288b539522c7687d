// The resets, the random effect and the autotune's key and scale on the rack, in the running app.
#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectsFixture.h"
#include "engine/core/Random.h"
#include "engine/dsp/ReverbPresets.h"
#include "recording/Template.h"

using effects_testing::EffectsFixture;

namespace {

// Every baseline of a channel, in the table's order.
std::vector<float> Baselines(const FxChannel& ch) {
    std::vector<float> out;
    // The baseline is a pointer to a member of FxChannel and is null for controls that commit no
    // edits; those are skipped.
    for (const EffectControl& c : EffectControls())
        if (c.baseline) out.push_back(ch.*(c.baseline));
    // The reverb choice has its baseline outside the control table, so it is added by hand, as a
    // float to fit the list.
    out.push_back(static_cast<float>(ch.beforeReverbDropdown));
    return out;
}

// A channel far from its reset values, with committed baselines, the autotune set too.
void Shape(EffectsFixture& f, int channel) {
    Effects& fx = f.fx();
    // The channel has to be chosen first, because the controls below write to whichever channel is
    // current.
    fx.channelChoice->SetValue(channel);
    // SetValueByUser presses, moves and releases the slider, so this edit is committed and moves
    // the distortion baseline away from its starting value.
    fx.distSlider->SetValueByUser(0.3);
    fx.lowCutoffSlider->SetValue(5000);
    fx.highCutoffSlider->SetValue(300);
    fx.highResSlider->SetValue(2);
    fx.flangeWetSlider->SetValue(0.5);
    fx.flangeDepthSlider->SetValue(0.5);
    fx.echoDelaySlider->SetValue(250);
    fx.chorusFbackSlider->SetValue(0.4);
    fx.volumeSlider->SetValue(-6);
    fx.pitchSlider->SetValue(1.5);
    fx.reverbDropDown->SetValue(5);
    // Option 3 is the key D, whose pitch list begins with 2; the undo check in the reset test
    // relies on that.
    fx.autoKey->SetValue(3);
    fx.autoScale->SetValue(1);
    fx.autoWetSlider->SetValue(0.5);
    fx.autoFFTSlider->SetValue(1024);
    fx.autoOverlapSlider->SetValue(8);
}

}  // namespace

TEST(ResetEffect, ResetsTheCurrentChannelAsOneUndoStepThatRestoresEverything) {
    EffectsFixture f;
    Effects& fx = f.fx();
    Shape(f, 1);
    // A value written past the controls (as the live pattern panel writes the volume) is reset
    // too, though the control already shows its reset value.
    f.Mixer(1).SetFloat("chorusWetMix1", 0.7f);
    // The snapshot holds what the controls show, the line what the mixer holds for the channel.
    // Both are kept because the value written above makes them differ.
    const std::string before = fx.UndoSnapshot();
    const std::string lineBefore = f.Line(1);
    const std::vector<float> baselines = Baselines(*fx.channels[1]);
    const std::string otherChannel = f.Line(0);
    const size_t n = f.Entries();

    f.Tap("Reset Effect");
    ASSERT_EQ(f.Entries(), n + 1);
    EXPECT_EQ(f.gc().undoStack.back().func.name, "Effects::String2Effects");
    // The undo entry carries whole snapshots as text, so undoing means handing the old text back
    // to String2Effects.
    EXPECT_EQ(f.gc().undoStack.back().arg[0], before);
    for (const EffectControl& c : EffectControls()) {
        SCOPED_TRACE(c.objectName);
        // The reset value is optional and the parameter may be null, so the slider is checked for
        // rows with a reset value and the mixer only where a parameter is named too.
        if (c.reset) {
            EXPECT_FLOAT_EQ((fx.*c.slider)->Value(), *c.reset);
            if (c.parameter) {
                EXPECT_FLOAT_EQ(f.Param(1, c.parameter), *c.reset);
            }
        }
    }
    EXPECT_FLOAT_EQ(f.Param(1, "autoFFT"), 4096);
    EXPECT_EQ(fx.channels[1]->reverbNum, 0);
    EXPECT_EQ(fx.autoKey->Value(), 0);
    EXPECT_EQ(fx.autoScale->Value(), 0);
    // What has no reset value keeps it, and no baseline moves.
    EXPECT_FLOAT_EQ(f.Param(1, "flangeDepth"), 0.5f);
    EXPECT_FLOAT_EQ(f.Param(1, "echoDelay"), 250);
    EXPECT_FLOAT_EQ(f.Param(1, "chorusFeedback"), 0.4f);
    EXPECT_FLOAT_EQ(fx.autoOverlapSlider->Value(), 8);
    // Baselines belong to the undo entries of single sliders. The reset is recorded as a snapshot
    // instead and must leave them alone.
    EXPECT_EQ(Baselines(*fx.channels[1]), baselines);
    EXPECT_EQ(f.Line(0), otherChannel);

    const std::string after = fx.UndoSnapshot();
    f.gc().Undo();
    EXPECT_EQ(fx.UndoSnapshot(), before);
    // The chorus wet that only the mixer held is not in the controls, so it stays reset.
    std::string expected = lineBefore;
    // Both texts are six characters long, so the rest of the line keeps its place. If the line
    // held no ",0.70,", find would return npos and replace would throw, so the value written to
    // the mixer has to appear in it.
    expected.replace(expected.find(",0.70,"), 6, ",0.00,");
    EXPECT_EQ(f.Line(1), expected);
    EXPECT_EQ(fx.autoKey->Value(), 3);
    // Undo must reach past the dropdowns to the autotune controller, whose list starts at 2 again
    // for D.
    EXPECT_EQ(f.app().GetScreen().autotune->globalList.front(), 2);
    f.gc().Redo();
    EXPECT_EQ(fx.UndoSnapshot(), after);
}

// String2Effects accepts a text of 19 comma-separated fields alone, or the same followed by ";"
// and further values.
TEST(ResetEffect, TheSnapshotOfNineteenFieldsStillApplies) {
    EffectsFixture f;
    Effects& fx = f.fx();
    Shape(f, 0);
    fx.String2Effects("0.00,20000.00,1.00,0.00,1.00,0.000,0.01,0.00,1.00,500.000,0.00,0.00,1.00,0.800,0.03,40.000,0,0.00,1.000");
    EXPECT_FLOAT_EQ(fx.distSlider->Value(), 0);
    EXPECT_FLOAT_EQ(fx.pitchSlider->Value(), 1);
    // What the 19 fields leave out stays.
    EXPECT_FLOAT_EQ(fx.highCutoffSlider->Value(), 300);
    EXPECT_EQ(fx.autoKey->Value(), 3);
    // A bad value after ";" refuses the whole text.
    const std::string now = fx.UndoSnapshot();
    // The first 19 fields are valid and would set the distortion to 0.50. That nothing changes
    // shows that the whole text is checked before any of it is applied.
    fx.String2Effects("0.50,20000.00,1.00,0.00,1.00,0.000,0.01,0.00,1.00,500.000,0.00,0.00,1.00,0.800,0.03,40.000,0,0.00,1.000;10,x");
    EXPECT_EQ(fx.UndoSnapshot(), now);
}

TEST(ResetAllEffects, TheConfirmationResetsEveryChannelKeepsTheCurrentOneAndRecordsNothing) {
    EffectsFixture f;
    Effects& fx = f.fx();
    for (int k = 0; k < 6; ++k) {
        fx.channelChoice->SetValue(k);
        // Each channel gets its own distortion, 0.1 to 0.6, and its own reverb preset, 1 to 6, so
        // a channel missed by the reset is easy to tell.
        fx.distSlider->SetValue(0.1 * (k + 1));
        fx.highCutoffSlider->SetValue(200);
        fx.pitchSlider->SetValue(1.25);
        fx.reverbDropDown->SetValue(k + 1);
    }
    // The current channel is neither the first nor the last, so a loop over the channels that
    // failed to restore the choice would be noticed.
    fx.channelChoice->SetValue(3);
    const size_t n = f.Entries();
    f.Tap("Reset All Effects");
    ASSERT_TRUE(fx.areYouSure->ActiveSelf());
    f.Tap("Reset All No");
    EXPECT_FALSE(fx.areYouSure->ActiveSelf());
    EXPECT_FLOAT_EQ(f.Param(0, "distortionLevel"), 0.1f);

    f.Tap("Reset All Effects");
    f.Tap("Reset All Yes");
    EXPECT_FALSE(fx.areYouSure->ActiveSelf());
    // The entries are counted after the setup, so neither the refusal nor the confirmation may add
    // one: this reset cannot be undone.
    EXPECT_EQ(f.Entries(), n);
    EXPECT_EQ(fx.i, 3);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        for (const EffectControl& c : EffectControls())
            if (c.reset && c.parameter) {
                EXPECT_FLOAT_EQ(f.Param(k, c.parameter), *c.reset) << c.parameter;
            }
        EXPECT_EQ(fx.channels[static_cast<size_t>(k)]->reverbNum, 0);
        EXPECT_FLOAT_EQ(f.Param(k, "reverbRoom"), engine::ReverbPresets()[0].values[1]);
        EXPECT_FLOAT_EQ(f.Param(k, "autoFFT"), 4096);
    }
    // The rack keeps a room value of its own, which must agree with the preset now on the current
    // channel.
    EXPECT_FLOAT_EQ(fx.room, engine::ReverbPresets()[0].values[1]);
}

namespace {

// Which of the random effect's kinds of change differ between two moments.
struct Groups {
    std::vector<float> sliders;
    int reverb, key, scale;
};
// Slider values are read in table order, so index k in the list always belongs to row k of
// EffectControls().
Groups Read(Effects& fx) {
    Groups g{{}, fx.reverbDropDown->Value(), fx.autoKey->Value(), fx.autoScale->Value()};
    for (const EffectControl& c : EffectControls()) g.sliders.push_back((fx.*c.slider)->Value());
    return g;
}
// Counts kinds, not controls: several sliders can share one kind, and key and scale together count
// once. Two moved sliders of one kind plus a new key therefore give 2.
int ChangedKinds(const Groups& a, const Groups& b) {
    std::vector<bool> changed(kRandomKinds, false);
    const auto& table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k) {
        const int kind = table[k].randomKind;
        if (a.sliders[k] != b.sliders[k]) {
            // A negative kind marks a control that the random effect must leave alone. The change
            // is reported as a failure, and the check below keeps the negative number from being
            // used as an index.
            EXPECT_GE(kind, 0) << table[k].objectName << " is never drawn";
            if (kind >= 0) changed[static_cast<size_t>(kind)] = true;
        }
    }
    if (a.reverb != b.reverb) changed[kRandomReverbKind] = true;
    if (a.key != b.key || a.scale != b.scale) changed[kRandomAutotuneKind] = true;
    int count = 0;
    for (bool c : changed) count += c;
    return count;
}

}  // namespace

TEST(RandomEffect, ChangesOneToFourKindsAsOneUndoStepThatRestoresEverything) {
    EffectsFixture f;
    Effects& fx = f.fx();
    Shape(f, 2);
    std::vector<bool> seen(kRandomKinds, false);
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed for each round makes the draws repeatable, so a failure can be run again
        // from the seed in the trace.
        engine::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
        const std::string before = fx.UndoSnapshot();
        const std::string lineBefore = f.Line(2);
        const Groups a = Read(fx);
        const size_t n = f.Entries();
        fx.RandomEffect();
        const Groups b = Read(fx);
        const int changed = ChangedKinds(a, b);
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, 4);
        ASSERT_EQ(f.Entries(), n + 1);
        EXPECT_EQ(f.gc().undoStack.back().arg[0], before);
        EXPECT_EQ(f.gc().undoStack.back().arg[1], fx.UndoSnapshot());
        // Volume, chorus feedback and overlap are never drawn.
        EXPECT_FLOAT_EQ(fx.volumeSlider->Value(), -6);
        EXPECT_FLOAT_EQ(fx.chorusFbackSlider->Value(), 0.4f);
        EXPECT_FLOAT_EQ(fx.autoOverlapSlider->Value(), 8);
        // The distortion starts at 0.3 and a draw may not take it above 0.5, half of its full
        // range.
        EXPECT_LE(fx.distSlider->Value(), 0.5f);
        // Collects the kinds over all rounds. The autotune kind is marked only through its sliders
        // here; a change of key or scale alone does not mark it.
        for (size_t k = 0; k < a.sliders.size(); ++k)
            if (a.sliders[k] != b.sliders[k] && EffectControls()[k].randomKind >= 0)
                seen[static_cast<size_t>(EffectControls()[k].randomKind)] = true;
        if (a.reverb != b.reverb) seen[kRandomReverbKind] = true;

        f.gc().Undo();
        EXPECT_EQ(fx.UndoSnapshot(), before);
        // The mixer line comes back exactly, because here no value was written past the controls.
        EXPECT_EQ(f.Line(2), lineBefore);
        // The next round starts from the restored state, so keep the history short.
        f.gc().undoStack.clear();
        f.gc().redoStack.clear();
    }
    // A single round shows at most four kinds, so only the 40 seeds together can prove that each
    // kind is drawn at some time.
    for (int kind = 0; kind < kRandomKinds; ++kind) EXPECT_TRUE(seen[static_cast<size_t>(kind)]) << kind;
}

TEST(RandomEffect, WithoutTheAutotuneControllerItNeverTouchesTheAutotuneControls) {
    EffectsFixture f;
    Effects& fx = f.fx();
    Shape(f, 0);
    // Without the controller the autotune kind has nothing to act on, so no draw may move the key,
    // scale, strength or analysis size set by Shape.
    fx.autotune = nullptr;
    for (int seed = 1; seed <= 30; ++seed) {
        engine::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
        fx.RandomEffect();
    }
    EXPECT_EQ(fx.autoKey->Value(), 3);
    EXPECT_EQ(fx.autoScale->Value(), 1);
    EXPECT_FLOAT_EQ(fx.autoWetSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(fx.autoFFTSlider->Value(), 1024);
}

TEST(AutotuneKeyAndScale, TheRackHandsTheControllerTheListOfTheChosenKeyAndScale) {
    EffectsFixture f;
    Effects& fx = f.fx();
    Template& autotune = *f.app().GetScreen().autotune;
    const std::vector<int> first = autotune.globalList;
    const size_t n = f.Entries();
    f.Set("Autotune Key", "D");  // option 3
    // A key without a scale gives no list, so the controller keeps the one it had.
    EXPECT_EQ(autotune.globalList, first);
    f.Set("Autotune Scale", "Major");
    EXPECT_EQ(autotune.globalList, CalculatePitchList(2, kMajorSteps));
    f.Set("Autotune Scale", "Minor");
    EXPECT_EQ(autotune.globalList, CalculatePitchList(2, kMinorSteps));
    f.Set("Autotune Key", "None");
    // Choosing no key does not clear the list: the last one, D minor, stays in force.
    EXPECT_EQ(autotune.globalList, CalculatePitchList(2, kMinorSteps));
    // The strength writes nothing; the analysis settings reach the current channel and the
    // corrector; none of them records an undo entry.
    const std::string line = f.Line(0);
    f.Set("Autotune Wet", "0.25");
    EXPECT_EQ(f.Line(0), line);
    // Another channel is chosen so that the analysis settings can be seen to go to the current
    // channel and not always to the first.
    fx.channelChoice->SetValue(4);
    f.Set("Autotune FFT", "1024");
    f.Set("Autotune Overlap", "8");
    EXPECT_FLOAT_EQ(f.Param(4, "autoFFT"), 1024);
    EXPECT_FLOAT_EQ(f.Param(4, "autoOverlap"), 8);
    // A parameter that the corrector's mixer lacks reads as 0 here and fails the comparison.
    EXPECT_FLOAT_EQ(autotune.mix->GetFloat("autoFFT").value_or(0), 1024);
    EXPECT_FLOAT_EQ(autotune.mix->GetFloat("autoOverlap").value_or(0), 8);
    // The wait is longer than the half second after which a dropdown commits, so a late entry
    // would be counted.
    f.Seconds(1);
    EXPECT_EQ(f.Entries(), n);
}
