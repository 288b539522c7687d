// The small widgets: the slider labels, the two-text label, the master slider, the bar that
// rises to the pointer and the scroll view pulled onto its anchors.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "shell/AdjustScrollView.h"
#include "shell/BossSlider.h"
#include "shell/ImageSlider.h"
#include "shell/SliderText.h"
#include "shell/TogTextFlip.h"
#include "ui/UiFixture.h"

namespace {

// Puts each small widget on a bare UI screen, sets its fields by hand and drives it the way the
// app would: by a direct call, a slider change, a pointer move or a single frame. The checks then
// read the resulting label, slider values or rectangle. Each test, and each row of the label
// table, builds its own screen, so no state passes between them.
TEST(SliderText, TheFormsOfTheHandleLabel) {
    struct Case {
        // The length form shows half the value with one decimal, 24 as 12.0, and 25 as off. 24.3f
        // lies just under 24.3, so its half prints as 12.1. With neither flag the value is
        // rounded, 7.6 to 8.
        bool length, shift;
        float sliderValue;  // the shift form reads the slider, not the value passed
        // The 9 in the shift rows matches no step, so a label made from it instead of the slider
        // would show.
        float val;
        const char* before;
        const char* after;
    } cases[] = {
        {true, false, 0, 24, "", "12.0"},
        {true, false, 0, 25, "", "off"},
        {true, false, 0, 24.3f, "", "12.1"},
        {true, false, 0, 3, "", "1.5"},
        {true, true, 2, 24, "", "12.0"},  // both forms: the length form
        {false, true, 0, 9, "x", "0"},
        {false, true, 1, 9, "x", "1/4"},
        {false, true, 2, 9, "x", "1/3"},
        {false, true, 3, 9, "x", "1/2"},
        {false, true, 4, 9, "x", "2/3"},
        {false, true, 5, 9, "x", "3/4"},
        {false, true, 2.5f, 2.5f, "1/3", "1/3"},  // not a whole step: the label stays
        {false, false, 0, 7.6f, "", "8"},
    };
    for (const Case& c : cases) {
        uitest::Screen screen;
        engine::Slider& slider = engine::MakeSlider(screen.Root(), "Slider", {0, 0, 200, 30}, 0, 30, 0);
        // Raises no change event, so the UpdateText call below is what sets the label.
        slider.SetValueWithoutNotify(c.sliderValue);
        engine::Text& label = engine::MakeText(screen.Root(), "Label", {0, 40, 50, 30}, c.before);
        SliderText& t = slider.GetObject().AddComponent<SliderText>();
        t.handleText = &label, t.s = &slider, t.length = c.length, t.shift = c.shift;
        t.UpdateText(c.val);
        EXPECT_EQ(label.GetText(), c.after) << c.val << " length " << c.length << " shift " << c.shift;
    }
}

TEST(TogTextFlip, FollowsAToggleAndFlipsOnClicks) {
    uitest::Screen screen;
    engine::Text& label = engine::MakeText(screen.Root(), "Label", {0, 0, 50, 30}, "");
    TogTextFlip& f = screen.Root().AddComponent<TogTextFlip>();
    f.label = &label, f.textOn = "By pack", f.textOff = "By type";
    // The flip starts in the off state, so the first click shows textOn.
    f.ButtonTextSwitch();
    EXPECT_EQ(label.GetText(), "By pack");
    f.ButtonTextSwitch();
    EXPECT_EQ(label.GetText(), "By type");
    f.ModeTog(true);
    EXPECT_EQ(label.GetText(), "By pack");
}

TEST(BossSlider, SetsTheFirstSixteenSiblingsAndItself) {
    uitest::Screen screen;
    engine::Object& parent = screen.rt.CreateObject("Sliders", &screen.Root());
    std::vector<engine::Slider*> sliders;
    // Two more than the sixteen that follow, so the last two show where the effect stops.
    for (int k = 0; k < 18; ++k)
        sliders.push_back(&engine::MakeSlider(parent, "S" + std::to_string(k), {0, 30.0f * k, 100, 20}, 0, 1, 0));
    BossSlider& boss = sliders[3]->GetObject().AddComponent<BossSlider>();
    int bossChanges = 0;
    // The boss is one of the sliders it sets, so its own change comes back to it. Setting an equal
    // value raises no event, which ends the loop after one call.
    sliders[3]->OnValueChanged().AddListener([&](float x) {
        ++bossChanges;
        boss.OnValueChanged(x);
    });
    sliders[3]->SetValue(0.6f);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(sliders[static_cast<size_t>(k)]->Value(), 0.6f) << k;
    EXPECT_FLOAT_EQ(sliders[16]->Value(), 0);
    EXPECT_FLOAT_EQ(sliders[17]->Value(), 0);
    EXPECT_EQ(bossChanges, 1);  // setting itself again changes nothing
}

TEST(ImageSlider, TheBarRisesToThePointer) {
    uitest::Screen screen;
    engine::Object& area = engine::MakeImage(screen.Root(), "Area", {100, 100, 100, 400}).GetObject();
    area.AddComponent<ImageSlider>();
    engine::Object& bar = engine::MakeImage(area, "Bar", {0, 0, 40, 10}).GetObject();
    // The bar lies inside the area and must not catch the pointer in its place.
    bar.GetComponent<engine::Image>()->SetRaycastTarget(false);
    screen.Move({150, 320}, engine::kMousePointer);
    // The height is the pointer's own y, 320, not the 220 left after taking off the area's y of
    // 100.
    EXPECT_FLOAT_EQ(bar.rect.sizeDelta.y, 320);
    EXPECT_FLOAT_EQ(bar.rect.sizeDelta.x, 40);
}

TEST(AdjustScrollView, PullsTheBottomOntoTheAnchors) {
    uitest::Screen screen;
    engine::Object& view = screen.rt.CreateObject("View", &screen.Root());
    view.rect.anchorMin = {0, 0}, view.rect.anchorMax = {1, 1};
    // Left 12, bottom 40, right -8, top -30 from the anchors. Only the bottom may change: moving
    // the whole view down by 40 would take the top to -70.
    view.rect.SetOffsets({12, 40}, {-8, -30});
    view.AddComponent<AdjustScrollView>();
    screen.Frame();
    EXPECT_FLOAT_EQ(view.rect.OffsetMin().y, 0);
    EXPECT_FLOAT_EQ(view.rect.OffsetMin().x, 12);
    EXPECT_FLOAT_EQ(view.rect.OffsetMax().y, -30);
}

}  // namespace
