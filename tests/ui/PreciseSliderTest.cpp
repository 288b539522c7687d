// Sliders keep their value as a double: interleaved sample positions of a ten-minute stereo
// clip (up to 52,920,000) are whole numbers past a float's 16,777,216.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

// A whole-number slider from 0 to 105,840,000 that records both change events. The listeners
// capture this, so an instance has to stay where it was constructed.
struct LongSlider {
    uitest::Screen s;
    Slider& slider = MakeSlider(s.Root(), "Position", {100, 100, 800, 40}, 0, 1, 0, true);
    std::vector<double> changes;
    std::vector<float> floatChanges;
    LongSlider() {
        // Raised before the listeners are added, so nothing from the setup ends up in the recorded
        // changes.
        slider.SetMaxValue(52'920'000.0 * 2);
        slider.OnPreciseValueChanged().AddListener([this](double v) { changes.push_back(v); });
        slider.OnValueChanged().AddListener([this](float v) { floatChanges.push_back(v); });
    }
};

}  // namespace

TEST(PreciseSlider, WholeNumbersPastTwoToTheTwentyFourSurviveSetAndRead) {
    for (double v : {16'777'217.0, 52'920'000.0, 52'920'001.0, 105'839'999.0}) {
        LongSlider t;
        t.slider.SetValue(v);
        EXPECT_EQ(t.slider.PreciseValue(), v);
        EXPECT_EQ(t.changes, std::vector<double>{v});
        t.slider.SetValueWithoutNotify(v - 1);
        EXPECT_EQ(t.slider.PreciseValue(), v - 1);
        t.slider.SetValueByUser(v);
        EXPECT_EQ(t.slider.PreciseValue(), v);
        // One change from SetValue and one from SetValueByUser. The silent step to v - 1 between
        // them adds none, but it makes the return to v a real change.
        EXPECT_EQ(t.changes.size(), 2u);
    }
}

TEST(PreciseSlider, AStepOfOneSampleIsARealChangeAndTheFloatListenersStillHearIt) {
    LongSlider t;
    t.slider.SetValue(52'920'000);
    t.slider.SetValue(52'920'001);  // the same float, another double
    t.slider.SetValue(52'920'001);  // no change
    EXPECT_EQ(t.changes, (std::vector<double>{52'920'000, 52'920'001}));
    ASSERT_EQ(t.floatChanges.size(), 2u);
    // Between 2^25 and 2^26 floats are 4 apart, so 52,920,001 rounds to 52,920,000 and both float
    // events carry the same number.
    EXPECT_EQ(t.floatChanges[1], 52'920'000.0f);  // as near as a float gets
    EXPECT_EQ(t.slider.Value(), 52'920'000.0f);
}

TEST(PreciseSlider, TheRangeIsExactToo) {
    LongSlider t;
    t.slider.SetMinValue(52'920'001);
    EXPECT_EQ(t.slider.PreciseMinValue(), 52'920'001);
    EXPECT_EQ(t.slider.PreciseValue(), 52'920'001) << "re-clamped to the new minimum";
    t.slider.SetValue(1e12);
    EXPECT_EQ(t.slider.PreciseValue(), t.slider.PreciseMaxValue());
    t.slider.SetNormalizedValue(0.5);
    // The midpoint is 52,920,001 + 26,459,999.5 = 79,380,000.5. A whole-number slider has to round
    // it, and nearbyint takes the tie to the even 79,380,000.
    EXPECT_EQ(t.slider.PreciseValue(), std::nearbyint(52'920'001 + (105'840'000.0 - 52'920'001) * 0.5));
    t.slider.SetNormalizedValue(1);
    EXPECT_EQ(t.slider.PreciseValue(), 105'840'000);
}
