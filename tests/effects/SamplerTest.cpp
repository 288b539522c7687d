// The chromatic sample keyboard: one clip at semitone steps from named input buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/Sampler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;

namespace {

// Keys the screen's own keyboard does not use, for notes -6 to 6.
const char* const kKeys[] = {"b", "c", "i", "l", "m", "n", "o", "p", "q", "r", "v", "x", "z"};
// The clip's length in frames. It is made at the output rate, so at pitch 1 it sounds for exactly
// this many frames of the mix, and any other length gives the pitch.
constexpr int kFrames = 22'050;

// Button names are semitone numbers counted from the clip's own pitch. For 13 notes the shift is
// 7, so n = 0 is bound as "-6", n = 6 as "0" and n = 12 as "6".
Sampler& MakeKeyboard(AppFixture& f, int notes) {
    Sampler& s = f.app().GetRuntime().CreateObject("Test Keyboard").AddComponent<Sampler>();
    s.numberOfNotes = notes;
    s.sample = engine::AudioClip::FromSamples("block", std::vector<float>(kFrames, 0.5f), 1, f.audio().OutputRate());
    const int shift = Sampler::ShiftRangeOf(notes);
    // The bound of 13 is the length of kKeys; notes past it would get no key.
    for (int n = 0; n < notes && n < 13; ++n) s.inputButtons[std::to_string(n - shift + 1)] = *engine::KeyFromName(kKeys[n]);
    f.Frames(1);  // starts it
    return s;
}

float SourcePitch(const Sampler& s, int n) {
    return s.pitches[static_cast<size_t>(n)]->GetComponent<engine::AudioSource>()->Pitch();
}

// Frames from the first to the last sounding frame of the mix.
std::int64_t SoundingFrames(AppFixture& f) {
    const auto& m = f.Mix();
    std::int64_t first = -1, last = -1;
    // The mix is interleaved in pairs, so k counts frames and k * 2 is the first sample of each
    // pair.
    for (size_t k = 0; k * 2 < m.size(); ++k)
        if (std::fabs(m[k * 2]) > 1e-4f) {
            if (first < 0) first = static_cast<std::int64_t>(k);
            last = static_cast<std::int64_t>(k);
        }
    // Both ends count, hence the + 1. A silent mix gives 0.
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace

TEST(Sampler, NotesAreNamedBySemitoneAroundTheClipsOwnPitch) {
    struct Case {
        int notes, shiftRange;
        std::string lowest, highest;
    };
    // An even count has one more note above the clip's pitch than below it: 12 notes run from -5
    // to 6.
    for (const Case& c : {Case{13, 7, "-6", "6"}, Case{12, 6, "-5", "6"}, Case{1, 1, "0", "0"}}) {
        AppFixture f;
        SCOPED_TRACE(c.notes);
        Sampler& s = MakeKeyboard(f, c.notes);
        EXPECT_EQ(s.shiftRange, c.shiftRange);
        ASSERT_EQ(s.pitches.size(), static_cast<size_t>(c.notes));
        EXPECT_EQ(s.pitchInput.front(), c.lowest);
        EXPECT_EQ(s.pitchInput.back(), c.highest);
        for (int n = 0; n < c.notes; ++n) {
            EXPECT_EQ(s.pitches[static_cast<size_t>(n)]->Name(), s.pitchInput[static_cast<size_t>(n)]);
            EXPECT_FLOAT_EQ(SourcePitch(s, n), std::pow(Sampler::kSemitone, static_cast<float>(n - c.shiftRange + 1)));
        }
    }
}

TEST(Sampler, EachKeyPlaysTheClipASemitoneAboveTheLastAndTwelveKeysSpanAnOctave) {
    AppFixture f;
    Sampler& s = MakeKeyboard(f, 13);
    std::vector<double> rates;
    engine::LogCapture log;
    for (int n = 0; n < 13; ++n) {
        SCOPED_TRACE(n);
        f.StartRecording();
        ASSERT_EQ(f.app().Key(kKeys[n]), "");
        // The lowest note stretches the clip to 22,050 / 0.7071, about 31,183 frames. The wait has
        // to outlast that, or the note would be measured short and run on into the next recording.
        f.Seconds(1.5);
        const std::int64_t frames = SoundingFrames(f);
        ASSERT_GT(frames, 0);
        // A higher pitch plays the clip in fewer frames, so the rate is the clip's length over the
        // sounding length.
        rates.push_back(static_cast<double>(kFrames) / static_cast<double>(frames));
        EXPECT_NEAR(rates.back(), std::exp2((n - 6) / 12.0), 2e-3);
        EXPECT_TRUE(log.Contains(std::to_string(n - 6)));
    }
    for (size_t n = 1; n < rates.size(); ++n) EXPECT_NEAR(rates[n] / rates[n - 1], std::exp2(1 / 12.0), 2e-3) << n;
    EXPECT_NEAR(rates.back() / rates.front(), 2.0, 2e-3);
    EXPECT_NEAR(SourcePitch(s, 12) / SourcePitch(s, 0), 2.0, 1e-5);
}

TEST(Sampler, TwoKeysInOneFrameBothSoundAndARepeatDoesNotCutTheNote) {
    AppFixture f;
    MakeKeyboard(f, 13);
    engine::LogCapture log;
    f.StartRecording();
    auto& input = f.app().GetInput();
    // Both presses come before the same frame, so the keyboard has to handle two notes in one
    // update.
    input.KeyDown(engine::KeyCode::B);
    input.KeyDown(engine::KeyCode::Z);
    f.Frames(1);
    input.KeyUp(engine::KeyCode::B);
    input.KeyUp(engine::KeyCode::Z);
    f.Frames(1);
    EXPECT_TRUE(log.Contains("-6"));
    EXPECT_TRUE(log.Contains("6"));
    // The second press of the lowest note overlaps the first: the sound lasts past the first
    // note's own end.
    f.Seconds(0.2);
    ASSERT_EQ(f.app().Key("b"), "");
    f.Seconds(2);
    const double lowest = kFrames / std::exp2(-0.5);
    // The repeat starts at least 0.2 s after the first press. The 0.15 s asked for leaves some
    // slack, while a lost repeat would end the sound at the first note's length.
    EXPECT_GT(static_cast<double>(SoundingFrames(f)), lowest + 0.15 * f.audio().OutputRate());
}
