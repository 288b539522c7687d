// Scroll views and the geometry of sliders and scroll bars.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct View {
    uitest::Screen s;
    ScrollRect* view;
    std::vector<Vec2> changes;
    View() {
        // A 300-unit viewport (the view at y 100..400) over 900 units of content.
        view = &MakeScrollView(s.Root(), "List", {100, 100, 400, 300}, 900);
        view->OnValueChanged().AddListener([this](Vec2 p) { changes.push_back(p); });
        s.Frame();
    }
    float ContentTop() const { return view->Content()->WorldRect().Max().y; }
};

}  // namespace

TEST(ScrollView, TheScrollBarRunsFromTheBottomOfTheContentToItsTop) {
    View v;
    Scrollbar& bar = *v.view->VerticalScrollbar();
    EXPECT_FLOAT_EQ(bar.Value(), 1);
    EXPECT_FLOAT_EQ(v.ContentTop(), 400);
    EXPECT_NEAR(bar.Size(), 1.0f / 3.0f, 1e-5f);
    bar.SetValue(0);  // the bottom of the content shows
    EXPECT_FLOAT_EQ(v.view->Content()->WorldRect().y, 100);
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(v.ContentTop(), 400 + 300);
    EXPECT_EQ(v.changes.size(), 2u);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f) << "the bar keeps the value it was given";
}

TEST(ScrollView, ContentThatGrowsOrShrinksIsKeptInsideTheView) {
    View v;
    v.view->SetVerticalNormalizedPosition(0);
    v.view->Content()->rect.sizeDelta.y = 450;  // shorter: the bottom would float above the view's
    v.s.Frame();
    EXPECT_FLOAT_EQ(v.view->Content()->WorldRect().y, 100);
    v.view->Content()->rect.sizeDelta.y = 200;  // fits: it sits at the top and reads 1
    v.s.Frame();
    EXPECT_FLOAT_EQ(v.ContentTop(), 400);
    EXPECT_FLOAT_EQ(v.view->VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(v.view->VerticalScrollbar()->Size(), 1);
}

TEST(ScrollView, TheBarShowsOnlyWhileThereIsSomethingToScrollAndTheViewTakesItsRoom) {
    View v;
    Object& bar = v.view->VerticalScrollbar()->GetObject();
    Object& viewport = *v.view->Viewport();
    EXPECT_TRUE(bar.ActiveSelf());
    const float narrow = viewport.WorldRect().w;
    v.view->Content()->rect.sizeDelta.y = 300;  // fits exactly
    v.s.Frame();
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(viewport.WorldRect().w, narrow + bar.WorldRect().w);
    v.view->Content()->rect.sizeDelta.y = 301;  // one unit to scroll
    v.s.Frame();
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(viewport.WorldRect().w, narrow);
}

TEST(ScrollView, TheWheelAndADragOnTheBarScroll) {
    View v;
    v.s.input.Scroll({300, 250}, {0, -2});  // two steps down
    v.s.Frame();
    EXPECT_FLOAT_EQ(v.ContentTop(), 400 + 2 * v.view->ScrollSensitivity());
    // Grab the bar's handle and pull it down by half the free track: the view goes halfway.
    v.view->SetVerticalNormalizedPosition(1);
    Scrollbar& bar = *v.view->VerticalScrollbar();
    Rect handle = bar.HandleRect()->WorldRect();
    float track = bar.HandleRect()->Parent()->WorldRect().h;
    v.s.Drag(handle.Center(), {0, -(track - handle.h) * 0.5f});
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-3f);
    EXPECT_NEAR(v.view->VerticalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST(SlideGeometry, EachDirectionPutsTheValueWhereThePointerIs) {
    struct Case {
        SlideDirection direction;
        Vec2 press;  // as a fraction of the slide area
        float value;
    };
    const Case cases[] = {
        {SlideDirection::LeftToRight, {0.25f, 0.5f}, 0.25f},
        {SlideDirection::RightToLeft, {0.25f, 0.5f}, 0.75f},
        {SlideDirection::BottomToTop, {0.5f, 0.8f}, 0.8f},
        {SlideDirection::TopToBottom, {0.5f, 0.8f}, 0.2f},
    };
    for (const Case& c : cases) {
        uitest::Screen s;
        bool vertical = c.direction == SlideDirection::BottomToTop || c.direction == SlideDirection::TopToBottom;
        Rect r = vertical ? Rect{100, 100, 40, 400} : Rect{100, 100, 400, 40};
        Slider& sl = MakeSlider(s.Root(), "S", r, 0, 1, 0.5f, false, c.direction);
        Rect area = sl.HandleRect()->Parent()->WorldRect();
        s.Tap(Vec2{area.x + area.w * c.press.x, area.y + area.h * c.press.y});
        EXPECT_NEAR(sl.Value(), c.value, 1e-4f) << static_cast<int>(c.direction);
        // The handle follows: its centre is under the finger.
        Vec2 h = sl.HandleRect()->WorldRect().Center();
        if (vertical) EXPECT_NEAR(h.y, area.y + area.h * c.press.y, 1e-2f);
        else EXPECT_NEAR(h.x, area.x + area.w * c.press.x, 1e-2f);
    }
}

TEST(SlideGeometry, GrabbingTheHandleKeepsTheValueUntilThePointerMoves) {
    uitest::Screen s;
    Slider& sl = MakeSlider(s.Root(), "S", {100, 100, 400, 40}, 0, 100, 40, true);
    int changes = 0;
    sl.OnValueChanged().AddListener([&](float) { ++changes; });
    Rect h = sl.HandleRect()->WorldRect();
    float length = sl.HandleRect()->Parent()->WorldRect().w;
    // Off the handle's centre: the value must not jump to the pointer.
    Vec2 grab{h.x + h.w * 0.9f, h.Center().y};
    s.Down(grab);
    EXPECT_EQ(changes, 0);
    s.Move({grab.x + length * 0.2f, grab.y});
    s.Up({grab.x + length * 0.2f, grab.y});
    EXPECT_EQ(sl.Value(), 60);
}

TEST(SlideGeometry, ANonInteractableSliderIgnoresThePointer) {
    uitest::Screen s;
    Slider& sl = MakeSlider(s.Root(), "S", {100, 100, 400, 40}, 0, 1, 0);
    int releases = 0;
    sl.OnRelease().AddListener([&](float) { ++releases; });
    sl.SetInteractable(false);
    s.Tap(Vec2{400, 120});
    EXPECT_EQ(sl.Value(), 0);
    EXPECT_EQ(releases, 0);
}

TEST(ScrollView, RowsOutsideTheViewAreNotDrawn) {
    View v;
    std::string err;
    auto r = Renderer::CreateHeadless(1920, 1080, err);
    ASSERT_TRUE(r) << err;
    // Thirty rows of 30 units; row i spans 370 - 30 i .. 400 - 30 i while scrolled to the top.
    Object& content = *v.view->Content();
    for (int i = 0; i < 30; ++i) MakeImage(content, "Row", {0, 900 - 30.0f * (i + 1), 380, 30}, Color::Red());
    // Without the mask, only the culling keeps a row below the view from showing.
    v.s.rt.Destroy(v.view->Viewport()->GetComponent<RectMask>());
    v.s.Frame();
    auto redAt = [&](float canvasY) {
        DrawScreen(v.s.rt, *r);
        auto px = r->ReadPixels();
        Color32 c = px[static_cast<size_t>(1080 - static_cast<int>(canvasY)) * 1920 + 200];
        return c.r == 255 && c.g == 0;
    };
    EXPECT_TRUE(redAt(115)) << "row 9, in view";
    EXPECT_FALSE(redAt(85)) << "row 10, below the view";
    v.view->VerticalScrollbar()->SetValue(0);  // the last rows come into view
    v.s.Frame();
    EXPECT_TRUE(redAt(115));
    EXPECT_FALSE(redAt(415)) << "row 19, above the view";
}
