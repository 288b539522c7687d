// The tuning and scale dropdowns on the real screen: the cascades between them and the pitch
// slider, re-pitching selected notes, and their delayed undo commit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Tog.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

// Drives the tuning and scale dropdowns and the pitch slider of a running app, then reads back the
// slider's range, the handle text, the notes' pitch and the undo stack. Precise tuning and a scale
// exclude each other: choosing one puts the other dropdown back to 0, and the slider takes the
// range that results, 14 for Major, 24 without a scale, 10 for Pentatonic Minor. A slider value
// then passes through the chosen tuning and scale to become a playback rate. The last test changes
// the dropdowns through the app's Set, as a user would, because that route starts the delayed
// commit.
TEST(TuningGrid, PreciseTuningDropsTheScaleAndAScaleDropsPreciseTuning) {
    AppFixture f;
    Kovra& kv = f.kv();
    kv.scaleDrop->SetValue(1);  // Major
    EXPECT_EQ(kv.pitchSli->MaxValue(), 14);
    kv.tuningDrop->SetValue(2);  // Precise
    EXPECT_EQ(kv.scaleDrop->Value(), 0);
    EXPECT_EQ(kv.pitchSli->MinValue(), -24);
    EXPECT_FALSE(kv.pitchSli->WholeNumbers());
    EXPECT_EQ(kv.pitchHandleText->FontSize(), 8);
    kv.pitchSli->SetValue(2.5f);
    EXPECT_EQ(kv.pitchHandleText->GetText(), "2.5");
    EXPECT_FLOAT_EQ(kv.GetCorrectPitch(2.5f), static_cast<float>(std::pow(1.05946, 2.5)));
    kv.scaleDrop->SetValue(0);  // no scale keeps precise tuning
    EXPECT_EQ(kv.tuningDrop->Value(), 2);
    kv.scaleDrop->SetValue(5);  // Pentatonic Minor
    EXPECT_EQ(kv.tuningDrop->Value(), 0);
    EXPECT_TRUE(kv.pitchSli->WholeNumbers());
    EXPECT_EQ(kv.pitchSli->MaxValue(), 10);
    EXPECT_EQ(kv.pitchSli->Value(), 0);
    EXPECT_EQ(kv.pitchHandleText->FontSize(), 12);
}

TEST(TuningGrid, ThePitchSliderPlaysTheIntervalsOfEachTuning) {
    // The slider value counts semitones when the scale is 0 and degrees of the scale otherwise;
    // the rate is the expected playback speed, with 1 as the unchanged pitch.
    struct Case {
        int tuning, scale;
        float slider, rate;
    };
    AppFixture f;
    SampleRef s = f.AddSample(BlockClip("t", 10, 0.5f), 7);
    Kovra& kv = f.kv();
    KV_Note* n = kv.NoteAt(0, 0);
    n->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    kv.arr[0][0]->tog->SetIsOn(true);
    // The app's semitone is 1.05946: twelve equal steps give 1.99993 (not quite an octave), seven
    // give a fifth of 1.4983; just tuning's fifth is 3/2.
    for (const Case& c : std::vector<Case>{{0, 0, 12, 1.99993f},
                                           {0, 0, 7, 1.49828f},
                                           {0, 0, -12, 0.500018f},
                                           {1, 0, 7, 1.5f},
                                           {0, 1, 4, 1.49828f},  // Major: the fourth degree up is a fifth
                                           {2, 0, 0.5f, 1.02930f}}) {
        // Tuning is set before scale because each can reset the other. In the last row Precise
        // clears the Major left by the row before, and setting scale 0 afterwards leaves Precise
        // in place.
        kv.tuningDrop->SetValue(c.tuning);
        kv.scaleDrop->SetValue(c.scale);
        kv.pitchSli->SetValue(0);
        kv.pitchSli->SetValue(c.slider);
        // One slider move must give the same rate on the selected note, on the sampSrc source and
        // from GetCorrectPitch.
        EXPECT_NEAR(n->Source().Pitch(), c.rate, 1e-5) << c.tuning << " " << c.scale << " " << c.slider;
        EXPECT_NEAR(kv.sampSrc->Pitch(), c.rate, 1e-5) << c.tuning << " " << c.scale << " " << c.slider;
        EXPECT_NEAR(kv.GetCorrectPitch(c.slider), c.rate, 1e-5) << c.tuning << " " << c.scale << " " << c.slider;
    }
}

TEST(TuningGrid, JustTuningRepitchesEachSelectedNoteByItsOwnScale) {
    AppFixture f;
    SampleRef s = f.AddSample(BlockClip("t", 10, 0.5f), 7);
    Kovra& kv = f.kv();
    kv.createModeTog->SetIsOn(false);
    KV_Note* a = kv.NoteAt(0, 0);
    KV_Note* b = kv.NoteAt(0, 1);
    a->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 1, 3);  // Major, degree 3
    b->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 6, -3);  // Minor Blues, degree -3
    kv.arr[0][0]->tog->SetIsOn(true);
    kv.arr[0][1]->tog->SetIsOn(true);
    const engine::Color colourBefore = a->color;
    kv.tuningDrop->SetValue(1);
    // The notes carry different scales, so one shared scale could not give both results. Major
    // degree 3 is 5 semitones, ratio 1.3333. Minor Blues degree -3 is -6 semitones, which is 6
    // semitones up taken an octave lower: 0.5 * 1.4063 = 0.70315.
    EXPECT_FLOAT_EQ(a->Source().Pitch(), 1.3333f);
    EXPECT_FLOAT_EQ(b->Source().Pitch(), 0.5f * 1.4063f);
    EXPECT_EQ(a->tuning, 1);
    EXPECT_EQ(a->color, colourBefore);
}

TEST(TuningGrid, TheUsersChangeCommitsAfterHalfASecondAndUndoPushesNothing) {
    AppFixture f;
    Kovra& kv = f.kv();
    ASSERT_EQ(f.app().Set(kv.tuningDrop->GetObject(), "Just Tuning"), "");
    ASSERT_EQ(f.app().Set(kv.scaleDrop->GetObject(), "Major"), "");
    f.Seconds(0.2);
    EXPECT_TRUE(f.gc().undoStack.empty());
    f.Seconds(0.6);
    ASSERT_EQ(f.gc().undoStack.size(), 2u);
    // Each text is "tuning,scale". Both changes were made before the first commit ran, so its
    // after text already holds Major, and the second entry starts and ends at "1,1".
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0,0");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "1,1");
    EXPECT_EQ(f.gc().undoStack[1].arg[0], "1,1");
    EXPECT_EQ(f.gc().undoStack[1].arg[1], "1,1");
    f.gc().Undo();
    f.gc().Undo();
    EXPECT_EQ(kv.tuningDrop->Value(), 0);
    EXPECT_EQ(kv.scaleDrop->Value(), 0);
    f.Seconds(1);
    EXPECT_TRUE(f.gc().undoStack.empty());  // the restore started no commit ...
    EXPECT_EQ(f.gc().redoStack.size(), 2u);  // ... so redo still works
    f.gc().Redo();
    EXPECT_EQ(kv.tuningDrop->Value(), 1);
}
