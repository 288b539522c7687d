// The work-area windows: what a dock button, a work-area button and a close do to the window's
// state, the drawing order and the front window's name; the animations' limits; the title-bar
// scale bands; the 3D windows and their order by distance.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Slider.h"
#include "workspace/AppControls.h"
#include "workspace/SizeAdjust.h"
#include "workspace/SpaceManager.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"

namespace {

struct Controls : AppControls {
    void Play() override {}
    void Stop(bool) override {}
    void Open(const std::string&) override {}
    bool flatImport = false;
    bool HasFlatImportWindow() const override { return flatImport; }
};

void Frames(engine::Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.RunFrame(engine::TicksPerFrame(60));
}

// Three flat windows A, B and C, siblings in that order, with their poses kept apart.
struct WorkArea {
    engine::Runtime rt;
    Controls& gc = rt.CreateObject("GlobalControls").AddComponent<Controls>();
    engine::Object& canvas = engine::MakeCanvas(rt, "Canvas").GetObject();
    engine::Object& area = rt.CreateObject("Area", &canvas);
    engine::Object& poses = rt.CreateObject("Poses", &canvas);
    std::map<char, WindowController*> windows;

    explicit WorkArea(float timeOut = 60) {
        int k = 0;
        for (char name : std::string("ABC")) {
            engine::Object& w = rt.CreateObject(std::string(1, name), &area);
            engine::PlaceAt(w, {100.0f + 300 * static_cast<float>(k), 500, 200, 200});
            engine::Object& show = rt.CreateObject(std::string("show ") + name, &poses);
            engine::PlaceAt(show, {100.0f + 300 * static_cast<float>(k), 500, 200, 200});
            engine::Object& hide = rt.CreateObject(std::string("hide ") + name, &poses);
            engine::PlaceAt(hide, {100.0f + 300 * static_cast<float>(k), -400, 200, 200});
            hide.transform.localScale = {0.2f, 0.2f, 1};
            WindowController& c = w.AddComponent<WindowController>();
            c.gc = &gc;
            c.show = &show;
            c.hide = &hide;
            c.timeOut = timeOut;
            windows[name] = &c;
            ++k;
        }
        Settle();
    }
    WindowController& operator[](char name) { return *windows.at(name); }
    void Settle() { Frames(rt, 120); }
    std::string Order() const {
        std::string out;
        for (int i = 0; i < area.ChildCount(); ++i) out += area.Child(i)->Name();
        return out;
    }
    std::string States() {
        std::string out;
        for (auto& [name, w] : windows) out += std::string(1, name) + (w->active ? "+" : "-");
        return out;
    }
    // One press a word: "A" is A's dock button, "wA" its work-area button; a "." lets every
    // animation finish.
    void Run(const std::string& steps) {
        std::istringstream in(steps);
        std::string word;
        while (in >> word) {
            if (word == ".") Settle();
            else if (word[0] == 'w') (*this)[word[1]].WorkAreaButton();
            else (*this)[word[0]].DockButton();
        }
    }
};

}  // namespace

TEST(DockButton, PressesGiveStateOrderAndFrontWindow) {
    struct Case {
        std::string steps;
        std::string states;  // after the steps
        std::string order;   // the drawing order, bottom first
        std::string front;   // activeWindow
        bool moving;         // of the window pressed last
    };
    const std::vector<Case> cases = {
        // A closed window opens in front.
        {"A", "A+B-C-", "BCA", "A", true},
        {"A .", "A+B-C-", "BCA", "A", false},
        // The front window closes, goes to the bottom and hands the front on: to nobody when the
        // window below is closed ...
        {"A . A", "A-B-C-", "ABC", "none", true},
        // ... or to the open window below it.
        {"B . A . A", "A-B+C-", "ACB", "B", true},
        // An open window that is not in front only comes to the front; the next press closes it.
        {"B . A . B", "A+B+C-", "CAB", "B", false},
        {"B . A . B B", "A+B-C-", "BCA", "A", true},
        // A second window opens over an open one.
        {"A . B", "A+B+C-", "CAB", "B", true},
        // A press while the window's own animation runs is dropped; another window's button is not.
        {"A A", "A+B-C-", "BCA", "A", true},
        {"A B", "A+B+C-", "CAB", "B", true},
        // The work-area button leaves the order and the front alone; a dock press reopens in front.
        {"A . wA", "A-B-C-", "BCA", "A", true},
        {"B . A . wA . A", "A+B+C-", "CBA", "A", true},
        {"wA", "A+B-C-", "ABC", "none", true},
        {"wA wA", "A+B-C-", "ABC", "none", true},
    };
    for (const Case& c : cases) {
        WorkArea w;
        w.Run(c.steps);
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(w.States(), c.states);
        EXPECT_EQ(w.Order(), c.order);
        EXPECT_EQ(w.gc.activeWindow, c.front);
        const char last = c.steps.back() == '.' ? c.steps[c.steps.size() - 3] : c.steps.back();
        EXPECT_EQ(w[last].moving, c.moving);
    }
}

TEST(DockButton, ShowAndHideCalledDirectlyIgnoreAndLeaveMoving) {
    WorkArea w;
    w['A'].Show();
    EXPECT_TRUE(w['A'].active);
    EXPECT_FALSE(w['A'].moving);
    w['A'].DockButton();  // accepted: a direct Show does not block the buttons
    EXPECT_EQ(w.gc.activeWindow, "A");
    EXPECT_FALSE(w['A'].moving);  // brought to the front only
    w['A'].Hide();
    EXPECT_FALSE(w['A'].active);
    EXPECT_EQ(w.Order(), "ABC");
}

TEST(DockButton, ATimeOutOfZeroEndsEveryAnimationAtOnceWithoutMoving) {
    WorkArea w(0);
    engine::Object& a = w['A'].GetObject();
    const engine::Vec2 before = a.WorldPivot();
    const engine::Vec3 scaleBefore = a.transform.localScale;
    w['A'].DockButton();
    EXPECT_TRUE(w['A'].active);
    EXPECT_FALSE(w['A'].moving);
    EXPECT_EQ(a.WorldPivot().x, before.x);
    EXPECT_EQ(a.WorldPivot().y, before.y);
    Frames(w.rt, 30);
    EXPECT_EQ(a.WorldPivot().y, before.y);
    EXPECT_EQ(a.transform.localScale.x, scaleBefore.x);
    w['A'].DockButton();
    EXPECT_FALSE(w['A'].active);
    EXPECT_FALSE(w['A'].moving);
}

TEST(DockButton, AWindowAtItsPoseEndsInTheFirstStepAndADraggedOneComesBackWhereItWasDragged) {
    WorkArea w;
    w['A'].DockButton();
    w.Settle();
    w['A'].DockButton();
    w['A'].DockButton();  // refused: the close runs
    w.Settle();
    w['A'].DockButton();
    w.Settle();
    engine::Object& a = w['A'].GetObject();
    const engine::Vec2 open = a.WorldPivot();
    engine::PointerEventData drag;
    drag.delta = {40, -20};
    w['A'].OnDrag(drag);  // half the pointer's movement
    EXPECT_FLOAT_EQ(a.WorldPivot().x, open.x + 20);
    EXPECT_FLOAT_EQ(a.WorldPivot().y, open.y - 10);
    w['A'].Show();  // already at its (dragged) show pose
    EXPECT_FALSE(w['A'].moving);
    w['A'].Hide();
    w.Settle();
    w['A'].Show();
    w.Settle();
    EXPECT_FLOAT_EQ(a.WorldPivot().x, open.x + 20);
    EXPECT_FLOAT_EQ(a.WorldPivot().y, open.y - 10);
}

TEST(SizeAdjust, EachAspectRatioFallsIntoItsBandAndTheStartScaleReachesTheWindow) {
    struct Case {
        float aspect;
        float maximum, value, minimum;
    };
    // The app's canvas is 16:9 (1.78) and so only ever meets the first band; the others are
    // reached here directly. A ratio of exactly 1.7, 1.6 or 1.5 belongs to the upper band.
    const std::vector<Case> cases = {
        {16.0f / 9, 1.3f, 0.95f, 0.6f},  {1.7f, 1.3f, 0.95f, 0.6f},   {1.69f, 1.2f, 0.9f, 0.6f},
        {1.6f, 1.2f, 0.9f, 0.6f},        {1.59f, 1.13f, 0.845f, 0.56f}, {1.5f, 1.13f, 0.845f, 0.56f},
        {1.49f, 1.0f, 0.75f, 0.5f},      {4.0f / 3, 1.0f, 0.75f, 0.5f},  {0.5f, 1.0f, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        WorkArea w;
        engine::Slider& s = engine::MakeSlider(w.canvas, "Scale", {0, 0, 100, 20}, 0, 1, 0);
        std::vector<float> seen;
        s.OnValueChanged().AddListener([&](float v) {
            seen.push_back(v);
            w['A'].Scale(v);
        });
        SizeAdjust& adjust = w.rt.CreateObject("Size Adjust").AddComponent<SizeAdjust>();
        adjust.titleBarSliders = {&s};
        adjust.Apply(c.aspect);
        EXPECT_FLOAT_EQ(s.MaxValue(), c.maximum);
        EXPECT_FLOAT_EQ(s.MinValue(), c.minimum);
        EXPECT_FLOAT_EQ(s.Value(), c.value);
        // The maximum first, then the value, then the minimum: the window hears its start
        // scale once, never a value clamped on the way.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FLOAT_EQ(seen[0], c.value);
        EXPECT_FLOAT_EQ(w['A'].GetObject().transform.localScale.x, c.value);
        EXPECT_FLOAT_EQ(w['A'].show->transform.localScale.y, c.value);
    }
}

TEST(SizeAdjust, OnTheAppsCanvasItStartsTheSlidersInTheWidestBand) {
    WorkArea w;
    w.rt.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::Slider& s = engine::MakeSlider(w.canvas, "Scale", {0, 0, 100, 20}, 0, 1, 0);
    w.rt.CreateObject("Size Adjust").AddComponent<SizeAdjust>().titleBarSliders = {&s};
    Frames(w.rt, 1);
    EXPECT_FLOAT_EQ(s.Value(), 0.95f);
    EXPECT_FLOAT_EQ(s.MaxValue(), 1.3f);
}

namespace {

// A camera at the origin looking along +z with its anchor child, and 3D windows under `tools`.
struct Space {
    engine::Runtime rt;
    Controls& gc = rt.CreateObject("GlobalControls").AddComponent<Controls>();
    engine::Object& camera = rt.CreateObject("Main Camera");
    engine::Object& anchor = rt.CreateObject("Camera Anchor", &camera);
    engine::Object& tools = rt.CreateObject("Tools");
    engine::Object& poses = rt.CreateObject("Poses");

    Space() {
        camera.AddComponent<engine::Camera>();
        anchor.transform.localRotation = engine::Quat::Euler(0, 20, 0);
        tools.AddComponent<SpaceManager>();
    }
    Window3D& Add(const std::string& name, engine::Vec3 showAt, engine::Vec3 hideAt) {
        engine::Object& w = rt.CreateObject(name, &tools);
        rt.CreateObject(name + " Canvas", &w).AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
        engine::Object& show = rt.CreateObject(name + " show", &poses);
        show.transform.localPosition = showAt;
        engine::Object& hide = rt.CreateObject(name + " hide", &poses);
        hide.transform.localPosition = hideAt;
        hide.transform.localRotation = engine::Quat::Euler(0, 90, 0);
        hide.transform.localScale = {0.1f, 0.1f, 0.1f};
        w.transform = hide.transform;  // parked where it starts closed
        Window3D& c = w.AddComponent<Window3D>();
        c.gc = &gc;
        c.show = &show;
        c.hide = &hide;
        c.tools = &tools;
        c.rectTrans = w.Child(0);
        return c;
    }
    void Settle() { Frames(rt, 300); }
    static bool Near(engine::Vec3 a, engine::Vec3 b) { return (a - b).Length() < 1e-4f; }
};

}  // namespace

TEST(Window3D, TheDockButtonIsAPlainSwitchWithoutFrontOrder) {
    Space s;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    Window3D& b = s.Add("B", {1, 0, 5}, {3, -3, 5});
    s.Settle();
    a.DockButton();
    s.Settle();
    b.DockButton();
    s.Settle();
    EXPECT_TRUE(a.active);
    a.DockButton();  // closes, though B opened later
    s.Settle();
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(b.active);
    EXPECT_EQ(a.GetObject().SiblingIndex(), 0);
    EXPECT_TRUE(Space::Near(a.GetObject().WorldPosition(), {3, -3, 5}));
    EXPECT_LT(engine::Angle(a.GetObject().WorldRotation(), a.hide->WorldRotation()), 0.01f);
    EXPECT_EQ(s.gc.activeWindow, "none");  // left alone: no flat import window
}

TEST(Window3D, ClosingNamesTheOpenWindowBelowOnlyWithAFlatImportWindow) {
    Space s;
    s.gc.flatImport = true;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    Window3D& b = s.Add("B", {1, 0, 5}, {3, -3, 5});
    s.Settle();
    a.DockButton();
    s.Settle();
    b.DockButton();  // B stays above A among the siblings
    s.Settle();
    b.Hide();
    EXPECT_EQ(s.gc.activeWindow, "A");
    a.Hide();
    EXPECT_EQ(s.gc.activeWindow, "none");
}

TEST(Window3D, ADraggedWindowComesBackToItsShowPose) {
    Space s;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    s.Settle();
    a.DockButton();
    s.Settle();
    engine::PointerEventData drag;
    drag.delta = {1000, -2000};
    a.OnDrag(drag);
    EXPECT_TRUE(Space::Near(a.GetObject().transform.localPosition, {0.45f, -0.9f, 5}));
    a.DockButton();
    s.Settle();
    a.DockButton();
    s.Settle();
    EXPECT_TRUE(Space::Near(a.GetObject().WorldPosition(), {0, 0, 5}));
}

TEST(Window3D, HeldByItsTitleBarItRidesWithTheCameraAndStaysWhereItWasCarried) {
    Space s;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    s.Settle();
    a.DockButton();
    s.Settle();
    a.TitleBarDown();
    EXPECT_EQ(a.GetObject().Parent(), &s.camera);
    EXPECT_LT(engine::Angle(a.GetObject().WorldRotation(), s.anchor.WorldRotation()), 0.01f);
    s.camera.transform.localPosition = {2, 1, 0};
    EXPECT_TRUE(Space::Near(a.GetObject().WorldPosition(), {2, 1, 5}));
    a.TitleBarUp();
    EXPECT_EQ(a.GetObject().Parent(), &s.tools);
    s.camera.transform.localPosition = {0, 0, 0};
    EXPECT_TRUE(Space::Near(a.GetObject().WorldPosition(), {2, 1, 5}));
}

TEST(Window3D, ACloseAtTheHidePositionTakesTheHideScaleInTheFirstStep) {
    Space s;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    s.Settle();
    a.GetObject().transform.localScale = {1, 1, 1};  // at the hide position, at another scale
    a.Hide();
    EXPECT_TRUE(Space::Near(a.GetObject().transform.localScale, {0.1f, 0.1f, 0.1f}));
}

TEST(Window3D, TheScaleSliderCentresOnTheShowScaleAndScalesThePanelOnly) {
    Space s;
    Window3D& a = s.Add("A", {0, 0, 5}, {3, -3, 5});
    engine::Object& canvas = engine::MakeCanvas(s.rt, "Flat").GetObject();  // a home for the slider
    engine::Slider& slider = engine::MakeSlider(canvas, "Scale", {0, 0, 100, 20}, 0, 5, 3);
    a.scaleSli = &slider;
    a.PrepareScaleSlider();
    EXPECT_FLOAT_EQ(slider.MinValue(), 0.78f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 1.22f);
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    a.Scale(1.1f);
    EXPECT_FLOAT_EQ(a.rectTrans->transform.localScale.x, 1.1f);
    EXPECT_FLOAT_EQ(a.show->transform.localScale.x, 1);
}

TEST(SpaceManager, DrawingOrderIsTheWholeDistanceTimesAHundred) {
    Space s;
    struct Case {
        std::string name;
        engine::Vec3 at;
        int order;
    };
    const std::vector<Case> cases = {{"near", {0, 0, 0.5f}, 0}, {"a", {0, 0, 2.2f}, 200}, {"b", {0, 2.9f, 0}, 200},
                                     {"c", {0, 0, 1.0f}, 100}, {"far", {3, 0, 4}, 500}};
    for (const Case& c : cases) {
        Window3D& w = s.Add(c.name, c.at, c.at);
        w.timeOut = 0;  // stays where it is put
        w.GetObject().transform.localPosition = c.at;
    }
    Frames(s.rt, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* w = s.tools.FindChild(c.name);
        EXPECT_EQ(w->Child(0)->GetComponent<engine::Canvas>()->SortingOrder(), c.order);
    }
}
