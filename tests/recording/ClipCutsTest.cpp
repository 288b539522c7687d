// The recorder's cuts of interleaved clips: whole frames only, silence judged by magnitude.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "recording/Velkor.h"

namespace {

// A stereo clip whose left values are 1, 2, 3 ... and right values -1, -2, -3 ...
std::shared_ptr<engine::AudioClip> Numbered(int frames) {
    std::vector<float> v;
    for (int f = 1; f <= frames; ++f) {
        v.push_back(static_cast<float>(f));
        v.push_back(-static_cast<float>(f));
    }
    return engine::AudioClip::FromSamples("numbered", v, 2, 44'100);
}

}  // namespace

TEST(ClipCuts, CutsKeepWholeFramesSoLeftStaysLeft) {
    struct Case {
        const char* cut;
        int index;
        std::vector<float> kept;
    };
    const std::vector<Case> cases = {
        {"end", 5, {1, -1, 2, -2}},        // values 0..4: the half frame is dropped
        {"end", 6, {1, -1, 2, -2, 3, -3}},
        {"end", 0, {}},
        {"end", 99, {1, -1, 2, -2, 3, -3, 4, -4}},
        {"front", 3, {3, -3, 4, -4}},      // from value 3: its frame is not whole
        {"front", 4, {3, -3, 4, -4}},
        {"front", 0, {1, -1, 2, -2, 3, -3, 4, -4}},
        {"front", -5, {1, -1, 2, -2, 3, -3, 4, -4}},
    };
    for (const Case& c : cases) {
        auto clip = Numbered(4);
        auto cut = std::string(c.cut) == "end" ? Velkor::TrimEndOfAudioClip(clip, c.index)
                                               : Velkor::TrimFrontOfAudioClip(clip, c.index);
        ASSERT_TRUE(cut) << c.cut << " " << c.index;
        EXPECT_EQ(cut->Name(), "trimmedClip");
        EXPECT_EQ(cut->Channels(), 2);
        EXPECT_EQ(cut->Data(), c.kept) << c.cut << " " << c.index;
    }
}

TEST(ClipCuts, ACropCountsBothIndicesFromTheClipPassedIn) {
    // The end is cut first, then the front: values 2..7 are frames 1 to 3.
    auto cut = Velkor::TrimFrontOfAudioClip(Velkor::TrimEndOfAudioClip(Numbered(5), 8), 2);
    EXPECT_EQ(cut->Data(), (std::vector<float>{2, -2, 3, -3, 4, -4}));
}

TEST(ClipCuts, SilenceAtEitherEndEndsAtTheFirstFrameWithAnyNonzeroValue) {
    const std::vector<float> v = {0, 0, 0, -0.5f, 0.2f, 0, 0, 0.1f, 0, 0};
    auto clip = engine::AudioClip::FromSamples("quiet", v, 2, 44'100);
    // A negative right value counts as sound, and the cut keeps its whole frame.
    EXPECT_EQ(Velkor::RemoveSilenceFromFrontOfAudioClip(clip)->Data(),
              (std::vector<float>{0, -0.5f, 0.2f, 0, 0, 0.1f, 0, 0}));
    EXPECT_EQ(Velkor::RemoveSilenceFromEndOfAudioClip(clip)->Data(),
              (std::vector<float>{0, 0, 0, -0.5f, 0.2f, 0, 0, 0.1f}));
    // An all-silent clip comes back as itself.
    auto silent = engine::AudioClip::FromSamples("silent", std::vector<float>(8, 0.0f), 2, 44'100);
    EXPECT_EQ(Velkor::RemoveSilenceFromFrontOfAudioClip(silent), silent);
    EXPECT_EQ(Velkor::RemoveSilenceFromEndOfAudioClip(silent), silent);
}

TEST(ClipCuts, TheRecordingGainTakesOnlyValuesFromZeroToOne) {
    Velkor v;
    for (float bad : {1.2f, -0.1f, std::nanf("")}) {
        v.OutputVolume(bad);
        EXPECT_EQ(v.outputVol, 0.65f) << bad;
    }
    v.OutputVolume(1);
    EXPECT_EQ(v.outputVol, 1.0f);
}

TEST(ClipCuts, MonoKeepsTheFirstChannelAndASplitIsTheTwoCutsAtOneIndex) {
    auto mono = Velkor::MakeAudioClipMono(Numbered(3));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Name(), "trimmedMonoClip");
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->Rate(), 44'100);
    EXPECT_EQ(mono->Data(), (std::vector<float>{1, 2, 3}));
    EXPECT_FALSE(Velkor::MakeAudioClipMono(nullptr));

    struct Case {
        int index;
        std::vector<float> first, second;
    };
    const std::vector<Case> cases = {
        {4, {1, -1, 2, -2}, {3, -3}},
        {3, {1, -1}, {3, -3}},  // inside frame 1: neither part keeps it whole
        {0, {}, {1, -1, 2, -2, 3, -3}},
        {6, {1, -1, 2, -2, 3, -3}, {}},
    };
    for (const Case& c : cases) {
        auto [first, second] = Velkor::SplitAudioClip(Numbered(3), c.index);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->Data(), c.first) << c.index;
        EXPECT_EQ(second->Data(), c.second) << c.index;
    }
}

TEST(ClipCuts, ACropKeepsTheWholeFramesBetweenItsTwoIndices) {
    struct Case {
        int front, end;
        std::vector<float> kept;
    };
    const std::vector<Case> cases = {
        {2, 6, {2, -2, 3, -3}},
        {3, 7, {3, -3}},  // both indices inside a frame: neither of those frames is whole
        {0, 99, {1, -1, 2, -2, 3, -3, 4, -4}},
        {-4, 2, {1, -1}},
        {6, 2, {}},        // the start past the end keeps nothing
        {99, 200, {}},
    };
    for (const Case& c : cases) {
        const auto clip = Numbered(4);
        const auto crop = Velkor::CropOfAudioClip(clip, c.front, c.end);
        ASSERT_TRUE(crop) << c.front << ".." << c.end;
        EXPECT_EQ(crop->Data(), c.kept) << c.front << ".." << c.end;
        EXPECT_EQ(crop->Channels(), 2);
        EXPECT_EQ(crop->Rate(), 44'100);
        // The same clip as the two cuts one after the other.
        EXPECT_EQ(crop->Data(), Velkor::TrimFrontOfAudioClip(Velkor::TrimEndOfAudioClip(clip, c.end), c.front)->Data());
    }
    EXPECT_FALSE(Velkor::CropOfAudioClip(nullptr, 0, 4));
}
