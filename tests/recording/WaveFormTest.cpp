// Waveform pictures: one column per point, 100 rows, green lines on gray, one or two lanes; and
// the recording screens' view, which sets its sliders to the clip's interleaved values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "recording/WaveFormDraw.h"
#include "support/WaveRuns.h"

namespace {

using testsupport::GreenRuns;

using testsupport::AllRuns;

bool OnlyGroundAndLine(const engine::Texture& t) {
    for (engine::Color32 c : t.Pixels32())
        if (c != waveform::kGround && c != waveform::kLine) return false;
    return true;
}

}  // namespace

TEST(WaveFormPicture, TheLineSetsItsStartAndStopsShortOfItsFarEnd) {
    struct Case {
        int x1, y1, x0, y0;
        std::vector<std::pair<int, int>> set;
    };
    const std::vector<Case> cases = {
        {0, 5, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},  // up: the far end is left out
        {0, 0, 0, 3, {{0, 3}, {0, 2}, {0, 1}}},                  // down
        {0, 0, 0, 0, {{0, 0}}},                                  // length 0
        {0, 1, 0, 0, {{0, 0}}},                                  // length 1
        {4, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},          // along x
        {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}}},                  // a tie: y leads
        {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},          // x leads, Bresenham's steps
    };
    for (const Case& c : cases) {
        engine::Texture t(6, 6, waveform::kGround);
        waveform::DrawLine(t, c.x1, c.y1, c.x0, c.y0, waveform::kLine);
        std::vector<std::pair<int, int>> set;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (t.GetPixel32(x, y) == waveform::kLine) set.emplace_back(x, y);
        auto expected = c.set;
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(set, expected) << c.x1 << "," << c.y1 << " from " << c.x0 << "," << c.y0;
    }
}

TEST(WaveFormPicture, OneChannelGolden) {
    // h = int(v * 250): 25 sets rows 26..74; 0 and 1 only the centre; 50 reaches past the top
    // and bottom rows, which are dropped; the last point gets no lines.
    const std::vector<float> points = {0.1f, 0.0f, 0.004f, 0.2f, 0.5f};
    auto t = waveform::MakePicture(points, 1);
    ASSERT_EQ(t->Width(), 5);
    ASSERT_EQ(t->Height(), 100);
    EXPECT_EQ(AllRuns(*t), (std::vector<std::string>{"26-74", "50", "50", "1-99", ""}));
    EXPECT_TRUE(OnlyGroundAndLine(*t));
    EXPECT_EQ(t->GetPixel32(4, 50), waveform::kGround);
}

TEST(WaveFormPicture, TwoChannelGoldenPairsAnOddPointBelowWithTheNextEvenPointAbove) {
    // Points 0..5; point 5 is the last and gets no lines. Even l: columns l and l - 1, upper
    // lane (75); odd l: columns l and l + 1, lower lane (25); h = int(v * 100).
    const std::vector<float> points = {0.10f, 0.05f, 0.20f, 0.0f, 0.0625f, 0.9f};
    auto t = waveform::MakePicture(points, 2);
    ASSERT_EQ(t->Width(), 6);
    EXPECT_EQ(AllRuns(*t), (std::vector<std::string>{
                               "66-84",           // point 0 (column -1 lies outside)
                               "21-29,56-94",     // point 1 below, point 2 above
                               "21-29,56-94",     //
                               "25,70-80",        // point 3 (h 0) below, point 4 (h 6) above
                               "25,70-80",        //
                               "",                // the last point draws nothing
                           }));
    EXPECT_TRUE(OnlyGroundAndLine(*t));
}

TEST(WaveFormPicture, OtherChannelCountsAndEmptyPointsGiveTheGroundOnly) {
    auto four = waveform::MakePicture(std::vector<float>{0.5f, 0.5f, 0.5f}, 4);
    EXPECT_EQ(AllRuns(*four), (std::vector<std::string>{"", "", ""}));
    auto none = waveform::MakePicture(std::vector<float>{}, 1);
    EXPECT_EQ(none->Width(), 1);
    EXPECT_EQ(none->GetPixel32(0, 0), waveform::kGround);
}

TEST(WaveFormPicture, PointsAreTheMeanMagnitudeOfWholeBlocks) {
    // Float and 16-bit clips give the same points; the incomplete last block is not read.
    auto floats = engine::AudioClip::FromSamples("f", {0.5f, -0.5f, 0.25f, -0.75f, 1.0f}, 1, 48'000);
    EXPECT_EQ(waveform::Points(*floats, 2, 2), (std::vector<float>{0.5f, 0.5f}));
    auto pcm = engine::AudioClip::FromPcm16("p", {16384, -16384, 8192, -24576, 32767}, 1, 48'000);
    EXPECT_EQ(waveform::Points(*pcm, 2, 2), (std::vector<float>{0.5f, 0.5f}));
    // More points than whole blocks: only the whole ones.
    EXPECT_EQ(waveform::Points(*floats, 2, 9).size(), 2u);
}

namespace {

struct View {
    engine::Runtime rt;
    engine::Object& o = rt.CreateObject("View");
    engine::Image& image = o.AddComponent<engine::Image>();
    WaveFormDraw& view = o.AddComponent<WaveFormDraw>();
    engine::Slider& play = engine::MakeSlider(o, "Position", {0, 0, 100, 10}, 0, 1, 0);
    engine::Slider& left = engine::MakeSlider(o, "Crop Start", {0, 0, 100, 10}, 0, 1, 0);
    engine::Slider& right = engine::MakeSlider(o, "Crop End", {0, 0, 100, 10}, 0, 1, 1);
    engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
    View() {
        view.playbackSli = &play;
        view.leftcropSli = &left;
        view.rightcropSli = &right;
        view.source = &source;
    }
};

}  // namespace

TEST(WaveFormView, AClipSetsTheSlidersToItsInterleavedValuesAndTheSourcesClip) {
    struct Case {
        double seconds;
        int channels;
        int rate;
        int resolution;
        std::size_t points;
    };
    const std::vector<Case> cases = {
        {2.0, 2, 44'100, 735, 240},         // rate / 60 values a point
        {200.0, 1, 48'000, 960, 10'000},    // 12,000 blocks of 800 would be too many
        {0.001, 1, 48'000, 800, 0},         // shorter than one block: one column of ground
    };
    for (const Case& c : cases) {
        View v;
        v.left.SetValue(0.5);
        v.play.SetValue(0.7);
        const auto frames = static_cast<std::int64_t>(c.seconds * c.rate);
        auto clip = engine::AudioClip::Create("take", frames, c.channels, c.rate);
        v.view.StartWaveFormGeneration(clip);
        const double values = static_cast<double>(frames * c.channels);
        EXPECT_EQ(v.view.resolution, c.resolution) << c.seconds;
        EXPECT_EQ(v.view.waveForm.size(), c.points) << c.seconds;
        ASSERT_TRUE(v.view.texture);
        EXPECT_EQ(v.view.texture->Width(), std::max<int>(1, static_cast<int>(c.points)));
        EXPECT_EQ(v.view.texture->Height(), 100);
        ASSERT_TRUE(v.image.GetPicture());
        EXPECT_EQ(v.image.GetPicture()->GetTexture(), v.view.texture);
        for (engine::Slider* s : {&v.play, &v.left, &v.right}) {
            EXPECT_EQ(s->PreciseMinValue(), 0);
            EXPECT_EQ(s->PreciseMaxValue(), values);
        }
        EXPECT_EQ(v.left.PreciseValue(), 0);
        EXPECT_EQ(v.play.PreciseValue(), 0);
        EXPECT_EQ(v.right.PreciseValue(), values);
        EXPECT_EQ(v.source.Clip(), clip);
    }
}

TEST(WaveFormView, ASixHundredSecondStereoTakeKeepsItsLastValueOnTheSliders) {
    // 52,920,000 values: beyond a float's whole numbers, so the sliders hold doubles.
    View v;
    v.view.StartWaveFormGeneration(engine::AudioClip::Create("long", 600LL * 44'100, 2, 44'100));
    EXPECT_EQ(v.right.PreciseValue(), 52'920'000.0);
    EXPECT_EQ(v.view.resolution, 5292);
    EXPECT_EQ(v.view.waveForm.size(), 10'000u);
    v.right.SetValue(52'919'999.0);
    EXPECT_EQ(v.right.PreciseValue(), 52'919'999.0);
}

TEST(WaveFormView, NoClipChangesNothing) {
    View v;
    v.view.StartWaveFormGeneration(nullptr);
    EXPECT_FALSE(v.view.texture);
    EXPECT_EQ(v.right.PreciseMaxValue(), 1);
    EXPECT_EQ(v.view.resolution, 60);
}
