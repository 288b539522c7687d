// The tracker's front end as the autotune reads it.
#include <gtest/gtest.h>

#include <vector>

#include "recording/Detector.h"
#include "support/Tones.h"

using testing_support::HarmonicTone;
using testing_support::HzOf;

// Feeds generated samples to a detector and checks what it reports about the newest pitch and
// about the run of recent notes. The sample rate is set before any samples go in, and the reads
// that follow describe the last feed. A record with note 0 stands for silence, so the history can
// be counted and its most frequent note worked out by hand.
TEST(Detector, ATone30CentsAboveA4) {
    for (int rate : {44'100, 48'000}) {
        Detector d;
        d.setSampleRate(rate);
        const double hz = HzOf(69.3);
        const std::vector<float> tone = HarmonicTone([hz](double) { return hz; }, 0.6, rate);
        d.DetectPitch(tone.data(), tone.size());
        EXPECT_EQ(d.lastMidiNote(), 69) << rate;
        // The measured note itself, not mirrored about the nearest one.
        EXPECT_NEAR(d.lastMidiNotePrecise(), 69.3, 0.025) << rate;
        EXPECT_NEAR(d.lastFrequency(), hz, hz * 0.0012) << rate;
        EXPECT_EQ(d.lastNote(), "A 4") << rate;
        EXPECT_EQ(d.tracker.PitchRecords().size(), 20u) << rate;  // the last 20 of 28
    }
}

TEST(Detector, NoPitchBeforeTheFirstWindowAndInSilence) {
    Detector d;
    d.setSampleRate(44'100);
    EXPECT_EQ(d.lastFrequency(), 0);
    EXPECT_EQ(d.lastNote(), "");
    const std::vector<float> silence(4'410, 0.0f);
    d.DetectPitch(silence.data(), silence.size());
    EXPECT_EQ(d.lastMidiNote(), 0);
    EXPECT_EQ(d.lastMidiNotePrecise(), 0);
    EXPECT_EQ(Detector::midiNoteToString(63), "D# 4");
}

TEST(Detector, TheModeIsTheNoteHeardMostOftenLatelyAndATieGoesToTheNewerNote) {
    Detector d;
    d.setSampleRate(44'100);
    // A4 fills the 20 records of the history, then silence follows for a few records.
    std::vector<float> feed = HarmonicTone([](double) { return 440.0; }, 1.0, 44'100);
    feed.resize(feed.size() + 44'100 / 10, 0.0f);
    d.DetectPitch(feed.data(), feed.size());
    const auto& h = d.tracker.PitchRecords();
    ASSERT_EQ(h.size(), 20u);
    ASSERT_EQ(h.back().MidiNote, 0);
    ASSERT_EQ(h.front().MidiNote, 69);
    int silent = 0;
    for (const auto& r : h) silent += r.MidiNote == 0 ? 1 : 0;
    // Both bounds keep the cases below meaningful. At least 3 silent records make the last three
    // all 0, and at most 9 keep A4 in the majority over 20 and 2 * silent inside the history. With
    // 5 silent, the last 10 records hold 5 of each note, a tie that the newer 0 wins.
    ASSERT_GE(silent, 3);
    ASSERT_LE(silent, 9);
    struct Case {
        int count;
        int mode;
    };
    for (const Case& c : {Case{20, 69}, Case{3, 0}, Case{2 * silent, 0}, Case{99, 69}, Case{0, 0}})
        EXPECT_EQ(d.findModa(c.count), c.mode) << c.count;
    EXPECT_EQ(d.repetitions(19, 20), silent);
    EXPECT_EQ(d.repetitions(0, 20), 20 - silent);
    EXPECT_EQ(d.repetitions(0, 3), 0) << "A4 is not among the last three";
    EXPECT_EQ(d.repetitions(20, 20), 0) << "no such record";
    EXPECT_EQ(d.repetitions(-1, 20), 0);
    EXPECT_EQ(Detector().findModa(5), 0) << "an empty history";
}
