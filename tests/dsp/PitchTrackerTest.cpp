// The pitch tracker: its sizes, how many records a feed makes, and the pitch, note and cents it
// reports for tones across the voice's range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/dsp/CircularBuffer.h"
#include "engine/dsp/Extensions.h"
#include "engine/dsp/IIRFilter.h"
#include "engine/dsp/PitchDsp.h"
#include "engine/dsp/PitchTracker.h"
#include "support/Tones.h"

using engine::PitchDsp;
using engine::PitchRecord;
using engine::PitchTracker;
using engine::PitchTrackerSettings;
namespace extensions = engine::extensions;
using testing_support::HarmonicTone;
using testing_support::HzOf;
using testing_support::NoteOf;

namespace {

// A tracker whose history holds the records a feed makes, so that a test can index them
// afterwards. The ten-second test counts on this history keeping 498 of them.
PitchTracker KeepingAll(double rate) {
    engine::PitchTrackerSettings s;
    s.recordPitchRecords = true;
    PitchTracker t(s);
    t.SetSampleRate(rate);
    return t;
}

// Hands the signal over in consecutive pieces of `block` samples, the last one shorter when the
// length does not divide evenly: 44,100 samples in blocks of 1000 end with one of 100. `block`
// must not be 0, or the loop would never advance.
void Feed(PitchTracker& t, const std::vector<float>& signal, std::size_t block) {
    for (std::size_t at = 0; at < signal.size(); at += block) {
        t.ProcessBuffer(signal.data() + at, std::min(block, signal.size() - at));
    }
}

// Records that a feed of n samples completes at 44,100 Hz: a record's window of 2,000 values
// starts every 882 samples.
int RecordsFor(int n) { return n < 2000 ? 0 : (n - 2000) / 882 + 1; }

}  // namespace

// The derived sizes are pinned here because other tests build on them. At 44,100 Hz window and
// overlap add up to 1780 + 220 = 2000 samples, the span a first record waits for, and a block is
// 44,100 / 50 = 882 samples, the distance between records. The ring expected at either rate is one
// second plus 10,000 samples.
TEST(PitchTracker, SizesFollowTheSampleRate) {
    struct Case {
        double rate;
        int window, overlap, block, ring;
    };
    for (const Case& c : {Case{44'100, 1780, 220, 882, 54'100}, Case{48'000, 1936, 239, 960, 58'000}}) {
        PitchTracker t = KeepingAll(c.rate);
        EXPECT_EQ(t.PitchBufSize(), c.window) << c.rate;
        EXPECT_EQ(t.DetectOverlapSamples(), c.overlap) << c.rate;
        EXPECT_EQ(t.SamplesPerPitchBlock(), c.block) << c.rate;
        EXPECT_EQ(t.RingCapacity(), c.ring) << c.rate;
    }
}

// The count follows from (44,100 - 2000) / 882 + 1 = 47 + 1 = 48 in whole numbers. It must not
// depend on how the samples are cut up, so the blocks range from the whole second down to single
// samples, with 1000 setting record boundaries inside a block.
TEST(PitchTracker, OneSecondOfSilenceMakes48RecordsWithoutPitchInAnyBlocking) {
    const std::vector<float> zeros(44'100, 0.0f);
    for (std::size_t block : {std::size_t{44'100}, std::size_t{1000}, std::size_t{441}, std::size_t{1}}) {
        PitchTracker t = KeepingAll(44'100);
        Feed(t, zeros, block);
        ASSERT_EQ(t.PitchRecords().size(), 48u) << block;
        for (std::size_t i = 0; i < 48; ++i) {
            const PitchRecord& r = t.PitchRecords()[i];
            // Records are numbered from 0 in the order they are made, and silent ones are counted
            // too.
            EXPECT_EQ(r.RecordIndex, static_cast<int>(i));
            EXPECT_EQ(r.Pitch, 0.0f);
            EXPECT_EQ(r.MidiNote, 0);
            EXPECT_EQ(r.MidiCents, 0);
        }
    }
}

TEST(PitchTracker, LessThanOneWindowMakesNoRecord) {
    const std::vector<float> tone = HarmonicTone([](double) { return 220.0; }, 0.1, 44'100);
    PitchTracker t = KeepingAll(44'100);
    // One sample short of the 2000 that a first record needs.
    t.ProcessBuffer(tone.data(), 1999);
    EXPECT_TRUE(t.PitchRecords().empty());
    // Before a first record the current one reads index 0 and pitch 0, just like a silent record
    // 0, so it alone cannot tell whether anything has been detected yet. The length of the history
    // can.
    EXPECT_EQ(t.CurrentPitchRecord().RecordIndex, 0);
    EXPECT_EQ(t.CurrentPitchRecord().Pitch, 0.0f);
    // A count smaller than the buffer limits the feed.
    PitchTracker limited = KeepingAll(44'100);
    // The second argument is the length of the buffer and the third the number of samples to take,
    // so only 1999 of the 4410 are used.
    limited.ProcessBuffer(tone.data(), tone.size(), 1999);
    EXPECT_TRUE(limited.PitchRecords().empty());
    // The 1999 samples taken before must still be held: this single one brings the total to 2000
    // and completes the first window.
    limited.ProcessBuffer(tone.data(), 1);
    EXPECT_EQ(limited.PitchRecords().size(), 1u);
}

// The message text is compared as well as the type, so rewording it in the tracker breaks this
// test. An exception of another type is not caught here and fails the test too.
TEST(PitchTracker, ANullBufferIsRefused) {
    PitchTracker t = KeepingAll(44'100);
    try {
        t.ProcessBuffer(nullptr, 100);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Input buffer cannot be null");
    }
}

TEST(PitchTracker, TenSecondsFedAtOnceMakeEveryRecord) {
    // Far more than the rings hold: detection keeps up chunk by chunk.
    const std::vector<float> tone = HarmonicTone([](double) { return 196.0; }, 10, 44'100);
    PitchTracker t = KeepingAll(44'100);
    t.ProcessBuffer(tone.data(), tone.size());
    // (441,000 - 2000) / 882 + 1 gives 498 records. Samples overwritten in the ring before
    // detection reached them would show up as a smaller count or as wrong notes.
    ASSERT_EQ(static_cast<int>(t.PitchRecords().size()), RecordsFor(441'000));
    // The first two records are left out, as their windows begin while the filters are still
    // settling. 196 Hz is G3, MIDI note 55.
    for (std::size_t i = 2; i < t.PitchRecords().size(); ++i) EXPECT_EQ(t.PitchRecords()[i].MidiNote, 55) << i;
}

TEST(PitchTracker, TheHistoryKeepsTheLatestRecords) {
    engine::PitchTrackerSettings s;
    s.recordPitchRecords = true;
    s.pitchRecordHistorySize = 20;
    PitchTracker t(s);
    t.SetSampleRate(44'100);
    const std::vector<float> zeros(44'100, 0.0f);
    t.ProcessBuffer(zeros.data(), zeros.size());
    ASSERT_EQ(t.PitchRecords().size(), 20u);
    // Dropping the oldest records does not renumber the rest: of the 48 made, indices 0 to 27 are
    // gone and the 20 kept run from 28 to 47.
    EXPECT_EQ(t.PitchRecords().front().RecordIndex, 28);
    EXPECT_EQ(t.PitchRecords().back().RecordIndex, 47);
    EXPECT_EQ(t.CurrentPitchRecord().RecordIndex, 47);
}

TEST(PitchTracker, TonesAcrossTheRangeGiveTheirNoteAndCents) {
    struct Case {
        double note;   // the tone's exact pitch as a MIDI note
        float noise;   // level of white noise against a peak of about 0.3
        int harmonics;
    };
    // The notes sit on and between semitones, some close to the half-way point where rounding
    // would choose the neighbour: 47.62 must give 48 and 63.60 must give 64. Plain sines and tones
    // rich in harmonics are mixed, so neither kind is favoured.
    const Case cases[] = {
        {33.00, 0.0f, 6},    // 55 Hz
        {35.23, 0.01f, 6},   // low, 23 cents above B1
        {45.00, 0.0f, 1},    // 110 Hz, a pure sine
        {47.62, 0.01f, 6},   // the low band's upper reach
        {55.00, 0.0f, 6},    // 196 Hz
        {60.00, 0.01f, 8},   // middle C
        {60.30, 0.0f, 6},    // 30 cents above
        {63.60, 0.01f, 4},   // 40 cents below E4
        {69.00, 0.0f, 1},    // 440 Hz
        {69.30, 0.01f, 6},
        {76.88, 0.005f, 4},  // about 700 Hz
        {83.21, 0.0f, 3},    // about 1,000 Hz
        {89.55, 0.005f, 2},  // about 1,450 Hz
        {90.20, 0.0f, 1},    // about 1,500 Hz
    };
    for (int rate : {44'100, 48'000}) {
        for (const Case& c : cases) {
            const double hz = HzOf(c.note);
            const std::vector<float> tone = HarmonicTone([hz](double) { return hz; }, 0.5, rate, 0.3f, c.harmonics, c.noise);
            PitchTracker t = KeepingAll(rate);
            // A sixtieth of a second is 735 samples at 44,100 Hz, less than the 882 between
            // records, so some calls complete a record and others none.
            Feed(t, tone, static_cast<std::size_t>(rate / 60));
            const int note = static_cast<int>(std::lround(c.note));
            // The sign is that of note minus pitch: 35.23 rounds to 35 and gives -23, while 63.60
            // rounds to 64 and gives +40. The cast cuts towards zero, which can lose a cent, and
            // the tolerance of 2 below absorbs that.
            const int cents = static_cast<int>((note - c.note) * 100);  // note minus pitch
            // Guards against a loop that checks nothing: half a second at 44,100 Hz should make 23
            // records.
            ASSERT_GT(t.PitchRecords().size(), 10u);
            for (std::size_t i = 1; i < t.PitchRecords().size(); ++i) {
                const PitchRecord& r = t.PitchRecords()[i];
                EXPECT_EQ(r.MidiNote, note) << c.note << " at " << rate << " Hz, record " << i << ": " << r.Pitch << " Hz";
                EXPECT_NEAR(r.MidiCents, cents, 2) << c.note << " at " << rate << " Hz, record " << i;
            }
        }
    }
}

namespace {

// The recipe for a test sound that Render turns into samples. The fields left at their defaults
// describe a single steady voice without noise, and `levels` sets both the number of partials and
// their balance.
struct Sound {
    const char* what;
    double note;                // the note sung or played
    std::vector<double> levels;  // of partials 1, 2, ...
    double stretch = 0;          // partial k lies at k sqrt(1 + stretch k^2), as a piano string's
    double vibrato = 0;          // cents either way, at about 5 Hz
    int voices = 1;
    double spread = 0;           // the voices' tunings, evenly within this many cents either way
    double decay = 0;            // per second
    float noise = 0;
};

// One second of the sound at about the level of a voice, each voice wavering at its own rate.
std::vector<float> Render(const Sound& s, int rate) {
    std::vector<float> out(static_cast<std::size_t>(rate));
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> white(-s.noise, s.noise);
    const double hz = HzOf(s.note);
    for (int v = 0; v < s.voices; ++v) {
        // Spreads the voices evenly from -spread to +spread: four voices at 15 cents get -15, -5,
        // 5 and 15. A single voice is handled apart because the divisor would be 0.
        const double detune = s.voices > 1 ? s.spread * (2.0 * v / (s.voices - 1) - 1) : 0;
        // Phases are counted in cycles, not radians, one per partial. Each voice starts 0.3 of a
        // cycle after the one before, so that the voices do not begin in step.
        std::vector<double> phase(s.levels.size(), 0.3 * v);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Cents become a frequency factor through 2^(cents / 1200). Detuning and vibrato add
            // up in cents before the conversion, and the vibrato runs at 5.3 Hz for the first
            // voice and 0.4 Hz faster for each further one.
            const double f =
                hz * std::exp2((detune + s.vibrato * std::sin(2 * std::numbers::pi * (5.3 + 0.4 * v) * t + v)) / 1200);
            double sum = 0;
            for (std::size_t k = 0; k < s.levels.size(); ++k) {
                const double n = static_cast<double>(k + 1);
                // With a stretch of 0.0004 the eighth partial lies at 8 * sqrt(1.0256), about 8.10
                // times the fundamental instead of 8.
                const double fk = f * n * std::sqrt(1 + s.stretch * n * n);
                // A partial close to or beyond half the sample rate would fold back as a false
                // lower tone, so it is left out.
                if (fk > 0.45 * rate) continue;
                // The phase is summed step by step because the frequency changes with the vibrato.
                // Multiplying the momentary frequency by the elapsed time would make the pitch
                // swing ever wider as the time grows.
                phase[k] += fk / rate;
                // Keeps the phase between 0 and 1, which leaves the sine unchanged.
                phase[k] -= std::floor(phase[k]);
                sum += s.levels[k] * std::sin(2 * std::numbers::pi * phase[k]);
            }
            // Dividing by the number of voices keeps a choir at about the level of one voice.
            out[i] += static_cast<float>(0.25 * sum * std::exp(-s.decay * t) / s.voices);
        }
    }
    for (float& x : out) x += white(gen);
    return out;
}

}  // namespace

// The wavering stays near the written note, so that note remains the right answer: in the first
// sound a voice strays at most 15 + 25 = 40 cents, short of the 50 at which the nearest note
// changes.
TEST(PitchTracker, ChoirsWeakFundamentalsAndStretchedPartialsGiveThePlayedNote) {
    // Voices a little apart blur the dip at the true period, and a strong second or third
    // harmonic repeats at a fraction of it: there a period search goes an octave astray or
    // loses the pitch. A piano's stretched partials never repeat exactly at all.
    const std::vector<Sound> sounds = {
        {"four voices on G3, the octave strongest", 55, {0.2, 1, 0.4, 0.5}, 0, 25, 4, 15, 0, 0.003f},
        {"five voices on A3, spread wider", 57, {0.2, 1, 0.5, 0.4, 0.2}, 0, 30, 5, 20, 0, 0.005f},
        {"three voices on C4", 60, {0.3, 1, 0.5, 0.3, 0.2}, 0, 20, 3, 12, 0, 0.003f},
        {"a bowed G3 whose fundamental is a tenth of the octave", 55, {0.1, 1, 0.15, 0.6, 0.1, 0.3}, 0, 8},
        {"A3 with a fundamental a tenth of the octave", 57, {0.1, 1, 0.1, 0.4}, 0, 10},
        {"a struck A2 with stretched partials, dying away", 45, {1, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.2}, 0.0004, 0, 1,
         0, 1.5},
        {"a struck C6 with stretched partials", 84, {1, 0.6}, 0.003, 0, 1, 0, 2},
    };
    for (int rate : {44'100, 48'000}) {
        for (const Sound& s : sounds) {
            PitchTracker t = KeepingAll(rate);
            Feed(t, Render(s, rate), static_cast<std::size_t>(rate / 10));
            const auto& records = t.PitchRecords();
            ASSERT_GT(records.size(), 10u);
            // The first two windows start before the filters have settled.
            std::size_t right = 0;
            // Each comparison adds 1 or 0. The notes in the table are whole numbers, so the cast
            // loses nothing.
            for (std::size_t i = 2; i < records.size(); ++i) right += records[i].MidiNote == static_cast<int>(s.note);
            // A few misses are allowed: of the 46 records counted at 44,100 Hz, at least 44 must
            // be right, as 0.95 * 46 is 43.7.
            EXPECT_GE(static_cast<double>(right), 0.95 * static_cast<double>(records.size() - 2))
                << s.what << " at " << rate << " Hz: " << right << " of " << records.size() - 2;
        }
    }
}

// A value that is not a number gives no pitch while it is in the window, and the tone is
// tracked again once it has passed.
TEST(PitchTracker, ValuesThatAreNotNumbersGiveNoPitchAndNoFault) {
    // The third value is finite but close to the largest float, so adding or squaring such values
    // in float overflows to infinity.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        std::vector<float> tone = HarmonicTone([](double) { return 220.0; }, 1.0, 44'100);
        // Windows of 2000 samples starting every 882 hold this sample in records 4 (3528 to 5527)
        // and 5 (4410 to 6409), which leaves plenty of records before and after it.
        tone[5000] = bad;
        PitchTracker t = KeepingAll(44'100);
        Feed(t, tone, 4410);
        ASSERT_FALSE(t.PitchRecords().empty());
        for (const PitchRecord& r : t.PitchRecords()) {
            EXPECT_TRUE(std::isfinite(r.Pitch)) << bad << ", record " << r.RecordIndex;
            // While the bad value is around, a record may report nothing or the true note, A3, but
            // not some other one.
            EXPECT_TRUE(r.MidiNote == 0 || r.MidiNote == 57) << bad << ", record " << r.RecordIndex << ": " << r.Pitch;
        }
        // A recursive filter feeds its output back, so a NaN let into its state would never leave
        // by itself. The last record shows that the tracker has recovered.
        EXPECT_EQ(t.PitchRecords().back().MidiNote, 57) << bad << ": the tracker stayed silent after it";
    }
}

TEST(PitchTracker, NotesOfPitches) {
    // Starting at -1 shows that a refused pitch still writes zeros to both outputs.
    int note = -1, cents = -1;
    EXPECT_FALSE(PitchDsp::PitchToMidiNote(19.9f, note, cents));
    EXPECT_EQ(note, 0);
    EXPECT_EQ(cents, 0);
    EXPECT_TRUE(PitchDsp::PitchToMidiNote(static_cast<float>(HzOf(69.3)), note, cents));
    EXPECT_EQ(note, 69);
    // Cents are note minus pitch here as well: (69 - 69.3) * 100 = -30. The one-argument form
    // below returns the fractional note instead.
    EXPECT_NEAR(cents, -30, 1);
    EXPECT_NEAR(PitchDsp::PitchToMidiNote(static_cast<float>(HzOf(69.3))), 69.3, 1e-4);
}

TEST(PitchTracker, NoteNames) {
    struct Case {
        int note;
        bool sharps, octave;
        const char* name;
    };
    // Names exist for notes 21 to 108, and the neighbours 20 and 109 give an empty string. The
    // octave number equals note / 12 - 1 in whole numbers, so 60 is in octave 4 and 21 in octave
    // 0. Without sharps, 61 and 70 are written as flats.
    for (const Case& c : {Case{20, true, true, ""}, Case{109, true, true, ""}, Case{21, true, false, "A"},
                          Case{21, false, true, "A 0"}, Case{60, true, true, "C 4"}, Case{61, true, true, "C# 4"},
                          Case{61, false, true, "Db 4"}, Case{63, true, true, "D# 4"}, Case{70, false, false, "Bb"},
                          Case{69, true, true, "A 4"}, Case{108, true, true, "C 8"}}) {
        EXPECT_EQ(PitchDsp::GetNoteName(c.note, c.sharps, c.octave), c.name) << c.note;
    }
}

// Reads name a position counted from the first value ever written, not a slot of the array. Each
// value is 100 plus its position, so a wrong offset shows at once.
TEST(CircularBuffer, AReadOfOverwrittenValuesFails) {
    engine::CircularBuffer<int> ring;
    ring.Allocate(8);
    std::vector<int> values(12);
    for (int i = 0; i < 12; ++i) values[static_cast<std::size_t>(i)] = 100 + i;
    EXPECT_EQ(ring.WriteBuffer(values.data(), 5), 5);
    EXPECT_EQ(ring.WriteBuffer(values.data() + 5, 7), 7);  // positions 4 .. 11 remain
    int out[4] = {};
    // Positions 2 and 3 are gone although 4 and 5 are still held. A read succeeds only when its
    // whole range is available.
    EXPECT_FALSE(ring.ReadBuffer(out, 2, 4));   // partly overwritten
    EXPECT_FALSE(ring.ReadBuffer(out, 10, 4));  // partly not yet written
    ASSERT_TRUE(ring.ReadBuffer(out, 6, 4));    // across the end of the array
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{106, 107, 108, 109}));
}

TEST(PitchTracker, AResetTrackerMakesTheRecordsOfANewOne) {
    const std::vector<float> tone = HarmonicTone([](double) { return 330.0; }, 0.5, 44'100);
    PitchTrackerSettings s;
    s.recordPitchRecords = true;
    PitchTracker fresh(s), reused(s);
    fresh.SetSampleRate(44'100);
    reused.SetSampleRate(44'100);
    // 0.37 seconds are 16,317 samples, which end part-way through a window. Besides the history,
    // Reset must therefore drop the unfinished samples and the filters' memory, or the next tone
    // would begin differently.
    const std::vector<float> other = HarmonicTone([](double) { return 200.0; }, 0.37, 44'100);
    reused.ProcessBuffer(other.data(), other.size());
    reused.Reset();
    EXPECT_TRUE(reused.PitchRecords().empty());
    EXPECT_EQ(reused.CurrentPitchRecord().Pitch, 0);
    fresh.ProcessBuffer(tone.data(), tone.size());
    reused.ProcessBuffer(tone.data(), tone.size());
    ASSERT_EQ(reused.PitchRecords().size(), fresh.PitchRecords().size());
    for (std::size_t k = 0; k < fresh.PitchRecords().size(); ++k) {
        EXPECT_EQ(reused.PitchRecords()[k].RecordIndex, fresh.PitchRecords()[k].RecordIndex);
        // Equality is exact, with no tolerance: the same arithmetic from the same starting state
        // must give identical floats.
        EXPECT_EQ(reused.PitchRecords()[k].Pitch, fresh.PitchRecords()[k].Pitch) << k;
    }
}

TEST(PitchTracker, TheThresholdAndTheRecordRateAreClampedAndReshapeTheTracker) {
    PitchTracker t;
    t.SetSampleRate(44'100);
    struct Case {
        int perSecond, kept, block;
    };
    // Rates are held between 1 and 100 a second, and the block is the sample rate divided by the
    // rate kept: 44,100 / 25 = 1764, and the 500 asked for becomes 100 and gives 441.
    for (const Case& c : {Case{25, 25, 1764}, Case{0, 1, 44'100}, Case{500, 100, 441}}) {
        t.SetPitchRecordsPerSecond(c.perSecond);
        EXPECT_EQ(t.PitchRecordsPerSecond(), c.kept);
        EXPECT_EQ(t.SamplesPerPitchBlock(), c.block);
    }
    t.SetDetectLevelThreshold(5);
    EXPECT_EQ(t.DetectLevelThreshold(), 1.0f);
    t.SetDetectLevelThreshold(0);
    EXPECT_EQ(t.DetectLevelThreshold(), 0.0001f);
    // A quiet tone has a pitch only under a threshold below its level.
    std::vector<float> quiet = HarmonicTone([](double) { return 330.0; }, 0.3, 44'100);
    for (float& v : quiet) v *= 0.1f;
    // The cases above leave 100 records a second behind, so the rate is set again before detection
    // is tried.
    t.SetPitchRecordsPerSecond(50);
    t.SetDetectLevelThreshold(0.5f);
    t.ProcessBuffer(quiet.data(), quiet.size());
    EXPECT_EQ(t.CurrentPitchRecord().Pitch, 0);
    t.SetDetectLevelThreshold(0.005f);
    t.ProcessBuffer(quiet.data(), quiet.size());
    EXPECT_NEAR(t.CurrentPitchRecord().Pitch, 330, 2);
}

TEST(PitchTracker, EveryRecordIsReportedAsItIsMade) {
    PitchTracker t;
    t.SetSampleRate(44'100);
    std::vector<PitchRecord> seen;
    // The callback must be told of the very tracker that made the record, hence the comparison of
    // addresses. It copies the record, so what the test keeps does not depend on the argument
    // living on after the call.
    t.PitchDetected = [&seen, &t](const PitchTracker& sender, const PitchRecord& r) {
        EXPECT_EQ(&sender, &t);
        seen.push_back(r);
    };
    const std::vector<float> tone = HarmonicTone([](double) { return 440.0; }, 0.5, 44'100);
    t.ProcessBuffer(tone.data(), tone.size());
    // The reports are expected to have been made by the time ProcessBuffer returns.
    ASSERT_FALSE(seen.empty());
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k].RecordIndex, static_cast<int>(k));
    EXPECT_EQ(seen.back().Pitch, t.CurrentPitchRecord().Pitch);
}

TEST(PitchDsp, PitchesOfNotesSinesAndLines) {
    PitchDsp dsp(44'100, 50, 1600, 0.01f);
    struct Case {
        int note;
        float hz;
    };
    // Notes 33 and 91 are the last ones at either end that give a frequency, and their outer
    // neighbours 32 and 92 give 0.
    for (const Case& c : {Case{69, 440}, Case{33, 55}, Case{32, 0}, Case{91, 1567.98f}, Case{92, 0}})
        EXPECT_NEAR(dsp.MidiNoteToPitch(c.note), c.hz, 0.01) << c.note;
    // Two halves continue each other's phase: the same values as one whole.
    std::vector<float> whole(100), halves(100);
    PitchDsp::CreateSineWave(whole.data(), 100, 0.5, 441, 44'100, 0.8f);
    // The return value is the phase at which the next sample belongs. At 441 Hz one cycle takes
    // 100 samples, so each half covers half a cycle, and a phase not carried over would show as a
    // jump at sample 50.
    const double next = PitchDsp::CreateSineWave(halves.data(), 50, 0.5, 441, 44'100, 0.8f);
    PitchDsp::CreateSineWave(halves.data() + 50, 50, next, 441, 44'100, 0.8f);
    for (std::size_t k = 0; k < 100; ++k) EXPECT_NEAR(halves[k], whole[k], 1e-5) << k;
    EXPECT_NEAR(whole[0], 0.8f * std::sin(0.5f), 1e-6);
    EXPECT_NEAR(whole[100 - 1], 0.8 * std::sin(0.5 + 99 * 2 * std::numbers::pi / 100), 1e-4);
    EXPECT_EQ(PitchDsp::InterpolateLinear(2, 4, 0.25f), 2.5f);
}

TEST(Extensions, ClearFillAndCopyStayInsideTheirArraysAndCopyOverlapsSafely) {
    std::vector<float> v = {1, 2, 3, 4, 5};
    // Ten elements are asked for from index 3, but only the two that exist are cleared.
    extensions::Clear(std::span<float>(v), 3, 10);
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 0, 0}));
    extensions::Clear(std::span<float>(v), 9, 1);  // past the end: nothing
    std::vector<double> d(3, 1);
    extensions::Fill(std::span<double>(d), 2.5);
    EXPECT_EQ(d, (std::vector<double>{2.5, 2.5, 2.5}));
    extensions::Clear(std::span<double>(d));
    EXPECT_EQ(d, (std::vector<double>{0, 0, 0}));

    struct Case {
        std::size_t from, to, length, copied;
        std::vector<int> result;
    };
    // The first two cases need opposite copying orders. Copying 1, 2, 3 one place up from the
    // front would overwrite values before they are read and give 1, 1, 1, 1, 5. The returned count
    // is what was really copied after cutting at either end.
    const std::vector<Case> cases = {
        {0, 1, 3, 3, {1, 1, 2, 3, 5}},   // forward over itself
        {1, 0, 3, 3, {2, 3, 4, 4, 5}},   // backward over itself
        {3, 0, 9, 2, {4, 5, 3, 4, 5}},   // cut at the source's end
        {0, 4, 9, 1, {1, 2, 3, 4, 1}},   // cut at the destination's end
        {5, 0, 2, 0, {1, 2, 3, 4, 5}},   // outside
    };
    for (const Case& c : cases) {
        std::vector<int> a = {1, 2, 3, 4, 5};
        EXPECT_EQ(extensions::Copy<int>(std::span<const int>(a), std::span<int>(a), c.from, c.to, c.length), c.copied);
        EXPECT_EQ(a, c.result) << c.from << " to " << c.to;
    }
}

namespace {

// The gain in dB of a filter for a sine of `hz`, once it has settled.
double GainDb(engine::IIRFilter& f, double hz, double rate = 44'100) {
    // Clears what an earlier measurement left in the filter, so one filter can be measured several
    // times.
    f.Reset();
    double peak = 0;
    const int n = static_cast<int>(rate);  // one second: the narrowest band settles well within
    for (int k = 0; k < n; ++k) {
        const float y = f.FilterSample(static_cast<float>(std::sin(2 * std::numbers::pi * hz * k / rate)));
        // Only the second half-second counts, when the filter's response to the sine's sudden
        // start has died away.
        if (k > n / 2) peak = std::max(peak, static_cast<double>(std::fabs(y)));
    }
    // The floor avoids the logarithm of 0 and reads as -240 dB. That lies below the -200 dB lower
    // limits of the stop-band cases, so a filter that outputs pure silence fails there instead of
    // passing.
    return 20 * std::log10(std::max(peak, 1e-12));
}

// Builds a filter for 44,100 Hz, the rate GainDb assumes by default. A low-pass takes its corner
// from `high` and a high-pass from `low`, and the callers pass 0 for the one that does not apply.
engine::IIRFilter Made(engine::IIRFilter::ProtoType proto, engine::IIRFilter::FilterType type, int order, double low,
                       double high, double ripple = 1) {
    engine::IIRFilter f;
    f.SetSampleRate(44'100);
    f.SetOrder(order);
    f.SetFreqLow(low);
    f.SetFreqHigh(high);
    f.SetRipple(ripple);
    f.SetProto(proto);
    f.SetType(type);
    return f;
}

}  // namespace

TEST(IIRFilter, TheBandPassAndChebyshevDesignsPassTheirBandAndStopTheRest) {
    using P = engine::IIRFilter::ProtoType;
    using T = engine::IIRFilter::FilterType;
    struct Case {
        const char* what;
        P proto;
        T type;
        int order;
        double low, high;
        double hz;
        double minDb, maxDb;
    };
    // The centre of a band-pass is the geometric mean of its corners: sqrt(300 * 3000) is about
    // 949 Hz. A Butterworth corner lies 3 dB down, while a Chebyshev one lies down by the ripple,
    // here 1 dB, which is also how far its pass band may dip.
    const std::vector<Case> cases = {
        {"Butterworth band-pass, centre", P::Butterworth, T::BP, 4, 300, 3000, 949, -0.05, 0.05},
        {"Butterworth band-pass, lower corner", P::Butterworth, T::BP, 4, 300, 3000, 300, -3.3, -2.7},
        {"Butterworth band-pass, upper corner", P::Butterworth, T::BP, 4, 300, 3000, 3000, -3.3, -2.7},
        {"Butterworth band-pass, far below", P::Butterworth, T::BP, 4, 300, 3000, 30, -200, -60},
        {"Butterworth band-pass, far above", P::Butterworth, T::BP, 4, 300, 3000, 15'000, -200, -40},
        {"Chebyshev low-pass, pass band", P::Chebyshev, T::LP, 4, 0, 1000, 500, -1.05, 0.05},
        {"Chebyshev low-pass, corner", P::Chebyshev, T::LP, 4, 0, 1000, 1000, -1.2, -0.8},
        {"Chebyshev low-pass, an octave up", P::Chebyshev, T::LP, 4, 0, 1000, 2000, -200, -30},
        {"Chebyshev high-pass, odd order, pass band", P::Chebyshev, T::HP, 3, 2000, 0, 8000, -1.05, 0.05},
        {"Chebyshev high-pass, stop band", P::Chebyshev, T::HP, 3, 2000, 0, 500, -200, -35},
        {"Chebyshev band-pass, odd order, inside", P::Chebyshev, T::BP, 3, 500, 2000, 1000, -1.05, 0.05},
        {"Chebyshev band-pass, below", P::Chebyshev, T::BP, 3, 500, 2000, 100, -200, -30},
    };
    for (const Case& c : cases) {
        engine::IIRFilter f = Made(c.proto, c.type, c.order, c.low, c.high);
        const double db = GainDb(f, c.hz);
        EXPECT_GE(db, c.minDb) << c.what;
        EXPECT_LE(db, c.maxDb) << c.what;
    }
    // A Chebyshev filter is steeper than a Butterworth one of the same order.
    engine::IIRFilter cheby = Made(P::Chebyshev, T::LP, 4, 0, 1000);
    engine::IIRFilter butter = Made(P::Butterworth, T::LP, 4, 0, 1000);
    // Both have their corner at 1000 Hz, so at 1500 Hz the difference comes from the slope. At
    // least 6 dB is asked for.
    EXPECT_LT(GainDb(cheby, 1500), GainDb(butter, 1500) - 6);
}

TEST(IIRFilter, PropertiesRedesignAndAButterworthLowOrHighPassIsTheTrackersDesign) {
    using P = engine::IIRFilter::ProtoType;
    using T = engine::IIRFilter::FilterType;
    engine::IIRFilter byProperties = Made(P::Butterworth, T::HP, 5, 45, 0);
    engine::IIRFilter designed;
    designed.Design(T::HP, 5, 45, 44'100);
    const std::vector<float> tone = HarmonicTone([](double) { return 120.0; }, 0.1, 44'100);
    // Exact equality over the whole tone means that setting the properties and calling Design must
    // arrive at the same coefficients and start from the same state.
    for (float x : tone) ASSERT_EQ(byProperties.FilterSample(x), designed.FilterSample(x));

    // Moving the corner changes the filter at once.
    engine::IIRFilter f = Made(P::Butterworth, T::LP, 2, 0, 1000);
    // A second-order Butterworth low-pass at three times its corner is down by about 10 * log10(1
    // + 3^4) = 19 dB. With the corner at 6000 Hz the same tone loses only about 0.3 dB.
    EXPECT_LT(GainDb(f, 3000), -15);
    f.SetFreqHigh(6000);
    EXPECT_GT(GainDb(f, 3000), -1);
    // No prototype or no type: the input passes.
    for (engine::IIRFilter g : {Made(P::None, T::LP, 2, 0, 1000), Made(P::Chebyshev, T::None, 2, 0, 1000)})
        for (float x : {0.5f, -0.25f, 1.0f}) EXPECT_EQ(g.FilterSample(x), x);
    // An order beyond the highest supported is cut to 8 rather than refused.
    f.SetOrder(99);
    EXPECT_EQ(f.Order(), 8);
}
