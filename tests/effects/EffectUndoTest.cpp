// Undo of effect edits in the running app: each slider's release, the dropdowns' delayed
// commits, the pitch reset, and an edit made by the script driver.
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "effects/EffectsFixture.h"
#include "engine/core/NumberText.h"
#include "engine/dsp/ReverbPresets.h"

using effects_testing::EffectsFixture;

// Walks the control table, so a new slider with a baseline is covered without new code. Each row
// must agree in four places: the slider, the mixer, the baseline and the undo entry.
TEST(EffectUndo, EverySliderCommitsOnReleaseAndUndoesAndRedoesOnItsChannel) {
    EffectsFixture f;
    Effects& fx = f.fx();
    fx.channelChoice->SetValue(2);
    FxChannel& ch = *fx.channels[2];
    int rows = 0;
    for (const EffectControl& c : EffectControls()) {
        if (!c.baseline) continue;
        ++rows;
        SCOPED_TRACE(c.objectName);
        engine::Slider& s = *(fx.*c.slider);
        const float old = s.Value();
        const float otherChannel = f.Param(0, c.parameter);
        // The target is 37% of the way through the range, or 61% if the slider is there already.
        // The value has to move, or there would be no edit to commit.
        float target = s.MinValue() + (s.MaxValue() - s.MinValue()) * 0.37f;
        if (target == old) target = s.MinValue() + (s.MaxValue() - s.MinValue()) * 0.61f;
        const size_t n = f.Entries();
        s.SetValueByUser(target);  // press, move, release
        // The value is read back instead of using the target, since the slider decides what it
        // finally holds.
        const float now = s.Value();
        ASSERT_EQ(f.Entries(), n + 1);
        // This refers to an entry inside the undo stack, so it must be read before Undo takes that
        // entry off.
        const UndoRedo& e = f.gc().undoStack.back();
        EXPECT_EQ(e.func.name, std::string("Effects::UR_") + c.undoName);
        EXPECT_EQ(e.arg[0], engine::FormatGeneral(old));
        EXPECT_EQ(e.arg[1], engine::FormatGeneral(now));
        EXPECT_FLOAT_EQ(f.Param(2, c.parameter), now);
        EXPECT_FLOAT_EQ(ch.*(c.baseline), now);

        f.gc().Undo();
        EXPECT_FLOAT_EQ(s.Value(), old);
        EXPECT_FLOAT_EQ(f.Param(2, c.parameter), old);
        EXPECT_FLOAT_EQ(ch.*(c.baseline), old);
        f.gc().Redo();
        EXPECT_FLOAT_EQ(s.Value(), now);
        EXPECT_FLOAT_EQ(f.Param(2, c.parameter), now);
        EXPECT_FLOAT_EQ(ch.*(c.baseline), now);
        // Channel 0 was not selected, so neither the edit nor its undo and redo may reach it.
        EXPECT_FLOAT_EQ(f.Param(0, c.parameter), otherChannel);
    }
    // Rows without a baseline are skipped silently, so this count is what notices a slider that
    // lost its baseline.
    EXPECT_EQ(rows, 21);
}

TEST(EffectUndo, ChoruswetWritesBothTapsAndItsUndoRestoresBoth) {
    EffectsFixture f;
    // One slider drives two mixer parameters, so an undo that wrote only the first would leave the
    // second tap at 0.6.
    f.fx().chorusWetSlider->SetValueByUser(0.6);
    EXPECT_FLOAT_EQ(f.Param(0, "chorusWetMix2"), 0.6f);
    f.gc().Undo();
    EXPECT_FLOAT_EQ(f.Param(0, "chorusWetMix1"), 0);
    EXPECT_FLOAT_EQ(f.Param(0, "chorusWetMix2"), 0);
}

TEST(EffectUndo, PitchResetIsOneUndoablePitchEdit) {
    EffectsFixture f;
    f.fx().pitchSlider->SetValueByUser(1.5);
    f.Tap("Pitch Reset");
    const UndoRedo& e = f.gc().undoStack.back();
    EXPECT_EQ(e.func.name, "Effects::UR_Pitch");
    // The old value is the 1.5 committed just before, so the reset is recorded like a move of the
    // slider to 1.
    EXPECT_EQ(e.arg[0], "1.5");
    EXPECT_EQ(e.arg[1], "1");
    EXPECT_FLOAT_EQ(f.fx().channels[0]->beforePitch, 1);
    EXPECT_FLOAT_EQ(f.Param(0, "pitch"), 1);
    f.gc().Undo();
    EXPECT_FLOAT_EQ(f.Param(0, "pitch"), 1.5f);
}

TEST(EffectUndo, DropdownsCommitHalfASecondAfterAUsersChoiceAndCodeCommitsNothing) {
    EffectsFixture f;
    Effects& fx = f.fx();
    const size_t n = f.Entries();
    f.Set("Channel Choice", "Row 3");
    // At 0.4 seconds the choice is still pending; at 0.6 it has been committed.
    f.Seconds(0.4);
    EXPECT_EQ(f.Entries(), n);
    f.Seconds(0.2);
    ASSERT_EQ(f.Entries(), n + 1);
    EXPECT_EQ(f.gc().undoStack.back().func.name, "Effects::UR_ChangeFxChannel");
    // The arguments are option numbers counted from 0, so "Row 3" is recorded as 2.
    EXPECT_EQ(f.gc().undoStack.back().arg, (std::array<std::string, 2>{"0", "2"}));
    f.Set("Page Choice", "Echo & Reverb");
    // The page and the preset are chosen without a pause, so two commits are pending together.
    // Both must arrive, in the order of the choices.
    f.Set("Reverb Preset", std::string(engine::ReverbPresets()[4].name));
    f.Seconds(0.6);
    ASSERT_EQ(f.Entries(), n + 3);
    EXPECT_EQ(f.gc().undoStack[n + 1].arg, (std::array<std::string, 2>{"0", "2"}));
    EXPECT_EQ(f.gc().undoStack[n + 2].arg, (std::array<std::string, 2>{"0", "4"}));
    EXPECT_EQ(fx.channels[2]->beforeReverbDropdown, 4);
    const float room4 = f.Param(2, "reverbRoom");

    // Undo walks back to channel 1 on the first page; the appliers' own changes commit
    // nothing, so the whole chain can be redone.
    f.gc().Undo();
    f.gc().Undo();
    f.gc().Undo();
    EXPECT_EQ(fx.i, 0);
    EXPECT_EQ(fx.effectsChoice->Value(), 0);
    EXPECT_EQ(fx.channels[2]->reverbNum, 0);
    // Undo sets the dropdowns too. Waiting a full second gives any commit started by that the time
    // to show up.
    f.Seconds(1);
    EXPECT_EQ(f.Entries(), n);
    ASSERT_EQ(f.gc().redoStack.size(), 3u);
    f.gc().Redo();
    f.gc().Redo();
    f.gc().Redo();
    EXPECT_EQ(fx.i, 2);
    EXPECT_EQ(fx.effectsChoice->Value(), 2);
    EXPECT_EQ(fx.channels[2]->reverbNum, 4);
    EXPECT_FLOAT_EQ(f.Param(2, "reverbRoom"), room4);

    // Changes by code and the reverb buttons push nothing.
    fx.channelChoice->SetValue(4);
    f.Tap("Reverb Next");
    f.Tap("Reverb Random");
    fx.effectsChoice->SetValue(1);
    f.Seconds(1);
    EXPECT_EQ(f.Entries(), n + 3);
}

TEST(EffectUndo, WithoutAControllerEveryEditWorksAndNothingIsRecorded) {
    EffectsFixture f;
    Effects& fx = f.fx();
    // With no controller there is nowhere to record an edit, but the effects themselves must go on
    // working.
    fx.gc = nullptr;
    const size_t n = f.Entries();
    fx.distSlider->SetValueByUser(0.4);
    // The channel changes before the reset and the random effect, so those act on channel 1 and
    // the 0.4 on channel 0 survives for the check below.
    f.Set("Channel Choice", "Row 2");
    fx.ResetEffect();
    fx.RandomEffect();
    f.Seconds(1);
    EXPECT_EQ(f.Entries(), n);
    EXPECT_FLOAT_EQ(f.Param(0, "distortionLevel"), 0.4f);
    // The baseline stays at 0 although the slider moved: it follows recorded edits, and none was
    // recorded.
    EXPECT_FLOAT_EQ(fx.channels[0]->beforeDistortion, 0);
    EXPECT_EQ(fx.beforeChannel, 0);
}

TEST(EffectUndo, AnEffectChangedByTheScriptDriverIsUndoneOnItsChannel) {
    EffectsFixture f;
    ScriptDriver driver(f.app());
    // The wait lets the delayed commit of the channel choice come first, so the distortion is the
    // newest entry and the one that Undo takes back. RunText returns 0 when the script succeeds.
    ASSERT_EQ(driver.RunText(R"(
set "Channel Choice" Row 3
wait 1
set Distortion 0.4
tap Undo
)"),
              0);
    EXPECT_FLOAT_EQ(f.Param(2, "distortionLevel"), 0);
    EXPECT_FLOAT_EQ(f.fx().distSlider->Value(), 0);
    ASSERT_EQ(driver.RunText("tap Redo\n"), 0);
    // Redo must put the value back on the third channel, index 2, where the edit was made.
    EXPECT_FLOAT_EQ(f.Param(2, "distortionLevel"), 0.4f);
    EXPECT_FLOAT_EQ(f.Param(0, "distortionLevel"), 0);
}
