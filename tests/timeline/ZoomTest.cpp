// The timeline's zoom: the content's scale and the playhead mark's width follow the zoom
// slider, a zoom change moves the view halfway toward the playhead, two fingers pinch the zoom,
// and the view follows the playhead while playing, unless held or stopped.
#include <gtest/gtest.h>

#include <vector>

#include "app/ScriptDriver.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

// The zoom component sits on the same object that it scales. It is there even when no timeline has
// been started.
ScalleManager& Zoomer(TimelineApp& t) { return *t.edit->channelManager1->GetComponent<ScalleManager>(); }

}  // namespace

TEST(TimelineZoom, ScaleAndMarkWidthFollowTheZoom) {
    TimelineApp t;
    ScalleManager& z = Zoomer(t);
    // The slider rests at 1 after start-up, so beginning with 2 makes each entry a real change,
    // both upward and downward.
    for (double zoom : {2.0, 1.0, 4.0}) {
        z.scaleSlide->SetValue(zoom);
        const engine::Vec3 s = t.edit->channelManager1->transform.localScale;
        EXPECT_FLOAT_EQ(s.x, static_cast<float>(zoom)) << zoom;
        EXPECT_FLOAT_EQ(s.y, 1) << zoom;
        EXPECT_FLOAT_EQ(s.z, 1) << zoom;
        // The mark lies inside the scaled content, so its own width is divided by the zoom to
        // cancel that scale: at zoom 4 it is 5.25, and 5.25 x 4 is 21 again.
        EXPECT_FLOAT_EQ(z.handle->rect.sizeDelta.x, static_cast<float>(21 / zoom)) << zoom;
        // On screen the mark keeps its width.
        EXPECT_NEAR(z.handle->WorldRect().w / t.edit->channelManager1->Parent()->WorldScale2D().x, 21.0f, 1e-3f) << zoom;
    }
}

TEST(TimelineZoom, StartUpSettlesFrom8Through102To1) {
    TimelineApp t;
    ScalleManager& z = Zoomer(t);
    EXPECT_FLOAT_EQ(z.scaleSlide->Value(), 1);
    std::vector<float> seen;
    z.scaleSlide->OnValueChanged().AddListener([&seen](float v) { seen.push_back(v); });
    // The start-up pass is over before a listener can be attached, so the routine is run once more
    // by hand. The list is compared exactly, so an extra or repeated notification would fail as
    // well.
    z.StartRoutine(z.scalereset());
    t.f.Seconds(0.5);
    EXPECT_EQ(seen, (std::vector<float>{8.0f, 1.02f, 1.0f}));
}

TEST(TimelineZoom, AZoomChangeMovesTheViewHalfwayTowardThePlayhead) {
    TimelineApp t;
    ScalleManager& z = Zoomer(t);
    // The playhead stands at 0.25 of the length. Each zoom change averages the view's position
    // with it: (1 + 0.25) / 2 = 0.625, then (0.625 + 0.25) / 2 = 0.4375, then 0.34375.
    t.edit->mainTime->SetValueWithoutNotify(static_cast<double>(t.T()) / 4);
    z.positionSlide->SetValue(1);
    const double expected[] = {0.625, 0.4375, 0.34375};
    double zoom = 2;
    for (double v : expected) {
        z.scaleSlide->SetValue(zoom);
        zoom += 1;
        EXPECT_DOUBLE_EQ(z.positionSlide->PreciseValue(), v);
    }
    // At value 0.34375 of zoom 4 the content's left end lies 1500 x (1 - 0.6875) units left of
    // where zoom 1 puts it.
    EXPECT_FLOAT_EQ(t.edit->channelManager1->rect.anchoredPosition.x - z.contentX, 1500.0f * (1 - 2 * 0.34375f));
}

TEST(TimelineZoom, NoTimelineMeansNoScrollStep) {
    TimelineApp t("");
    ScalleManager& z = Zoomer(t);
    z.positionSlide->SetValue(0.5);
    z.scaleSlide->SetValue(3);
    EXPECT_DOUBLE_EQ(z.positionSlide->PreciseValue(), 0.5);
    // The zoom is a divisor for the mark's width, so the slider must not reach 0.
    EXPECT_GT(z.scaleSlide->PreciseMinValue(), 0);
}

TEST(TimelineZoom, TwoFingersPinchTheZoomAndOneOrThreeChangeNothing) {
    struct Case {
        const char* what;
        double factor;
        double zoom;  // from 3
    };
    // The zoom changes with the distance the fingers travel, not with their ratio: 200 units make
    // one step, and spreading lowers the value. Apart by 200 gives 3 - 1 = 2, together by 100
    // gives 3 + 0.5 = 3.5.
    for (const Case& c : {Case{"apart from 200 to 400", 2, 2}, Case{"together from 200 to 100", 0.5, 3.5}}) {
        TimelineApp t;
        t.OpenWindow();
        ScalleManager& z = Zoomer(t);
        z.scaleSlide->SetValue(3);
        ScriptDriver driver(t.f.app());
        ASSERT_EQ(driver.RunText("pinch \"Lane Label 2\" " + std::to_string(c.factor) + "\n"), 0) << c.what;
        EXPECT_NEAR(z.scaleSlide->PreciseValue(), c.zoom, 1e-4) << c.what;
        EXPECT_FALSE(z.touchsheild->ActiveSelf()) << c.what;
    }
    for (int fingers : {1, 3}) {
        TimelineApp t;
        t.OpenWindow();
        ScalleManager& z = Zoomer(t);
        z.scaleSlide->SetValue(3);
        engine::UiInput& in = t.f.app().GetInput();
        for (int i = 0; i < fingers; ++i) in.PointerDown(i, {300.0f + 100.0f * static_cast<float>(i), 900});
        t.f.Frames(1);
        // With three fingers the gap between neighbours grows from 100 to 150, which would change
        // the zoom if any two of them were taken for a pinch. The frame before this lets the
        // presses be handled ahead of the moves.
        for (int i = 0; i < fingers; ++i) in.PointerMove(i, {300.0f + 150.0f * static_cast<float>(i), 900});
        t.f.Frames(1);
        EXPECT_DOUBLE_EQ(z.scaleSlide->PreciseValue(), 3) << fingers;
        EXPECT_FALSE(z.touchsheild->ActiveSelf()) << fingers;
        for (int i = 0; i < fingers; ++i) in.PointerUp(i, {300.0f + 150.0f * static_cast<float>(i), 900});
        t.f.Frames(1);
    }
}

TEST(TimelineZoom, TheViewFollowsThePlayheadOnlyWhilePlayingAndNotHeld) {
    struct Case {
        const char* what;
        bool play;
        bool held;
        bool follow;
        bool follows;
    };
    const Case cases[] = {
        {"playing", true, false, true, true},
        {"playing with the scroll bar held", true, true, true, false},
        {"stopped", false, false, true, false},
        {"playing with Follow off", true, false, false, false},
    };
    for (const Case& c : cases) {
        TimelineApp t;
        ScalleManager& z = Zoomer(t);
        z.playbackUpdate->SetIsOn(c.follow);
        z.scaleSlide->SetValue(4);
        t.edit->mainTime->SetValueWithoutNotify(static_cast<double>(t.T()) / 2);
        // The source is moved along with the slider because the playhead follows the source during
        // playback; otherwise it would leave the middle as soon as playing began.
        t.edit->Source()->SetTimeSamples(t.T() / 2);
        // This comes after the zoom change, which itself shifts the position. The cases that do
        // not follow rely on starting from exactly 0.
        z.positionSlide->SetValue(0);
        if (c.held) z.slideTouch();
        if (c.play) t.edit->playpause();
        t.f.Frames(10);
        // As a fraction of the length the playhead has the same 0..1 range as the scroll position;
        // the tolerance of 0.01 is 0.3 seconds of a 30 second timeline.
        const double p = t.edit->mainTime->PreciseValue() / static_cast<double>(t.T());
        if (c.follows) EXPECT_NEAR(z.positionSlide->PreciseValue(), p, 0.01) << c.what;
        else EXPECT_DOUBLE_EQ(z.positionSlide->PreciseValue(), 0) << c.what;
        if (c.play) t.edit->playpause();
    }
}
