// Room on the screen: where a window opened from the dock lands among the open ones, that a
// window's objects stay inside it (after the grid is extended, with a list open), that the dock
// bar holds every window, and what the mouse wheel does to a slider. The window cases draw the
// real screen in a window on an X server without a screen (Xvfb) at three display sizes and
// keep the screenshots beside the test binary.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QS_HAVE_LSAN 1
#endif

#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiInput.h"
#include "support/AppFixture.h"
#include "support/Xvfb.h"
#include "workspace/AppControls.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"

using testing_support::AppFixture;

namespace {

const std::vector<std::string> kStartWindows = {"Effects Window", "Tools Window", "Note Window", "Sequencer Window"};
const std::vector<std::string> kDockedFlat = {"Sequencer Window", "Note Window", "Tools Window", "Pattern Window",
                                              "Genre Window", "Record", "File Browser"};

bool Covers(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 0.5f;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " + std::to_string(r.h) + ")";
}

struct Room : AppFixture {
    engine::Object& Find(const std::string& path) {
        engine::Object* o = app().Resolve(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    WindowController& Flat(const std::string& name) { return *Find(name).GetComponent<WindowController>(); }
    void Tap(const std::string& path) { ASSERT_EQ(app().Tap(Find(path)), ""); }
    // Where a window shows on the canvas (a 3D window by the corners of its panel).
    engine::Rect OnScreen(const std::string& name) {
        engine::Object& o = Find(name);
        if (!o.GetComponent<Window3D>()) return o.WorldRect();
        engine::Object& panel = Find(name + " Panel");
        const engine::Rect r = panel.WorldRect();
        auto a = engine::UiInput::RectPointToScreen(panel, r.Min());
        auto b = engine::UiInput::RectPointToScreen(panel, r.Max());
        EXPECT_TRUE(a && b);
        return {a->x, a->y, b->x - a->x, b->y - a->y};
    }
    bool IsOpen(const std::string& name) {
        engine::Object& o = Find(name);
        if (auto* w = o.GetComponent<WindowController>()) return w->active;
        return o.GetComponent<Window3D>()->active;
    }
    // Every drawn object of a window that pokes out of it or off the canvas, by name.
    std::vector<std::string> Spills(const std::string& name) {
        engine::Object& root = Find(name).GetComponent<Window3D>() ? Find(name + " Panel") : Find(name);
        const engine::Rect frame = root.WorldRect();
        const engine::Rect canvas = root.GetComponent<Window3D>() ? frame : engine::Rect{0, 0, 1920, 1080};
        std::vector<std::string> out;
        for (engine::Graphic* g : root.GetComponentsInChildren<engine::Graphic>()) {
            engine::Object& o = g->GetObject();
            if (!o.ActiveInHierarchy() || !g->IsActiveAndEnabled()) continue;
            engine::Rect r = o.WorldRect();
            // What a mask above it clips is not drawn.
            for (const engine::Object* m = &o; m && m != &root; m = m->Parent())
                if (m->GetComponent<engine::RectMask>()) r = Intersection(r, m->WorldRect());
            if (r.w <= 0.5f || r.h <= 0.5f) continue;
            if (!Inside(r, frame) || !Inside(r, canvas)) out.push_back(o.Name() + " " + Describe(r) + " outside " + Describe(frame));
        }
        return out;
    }
};

// The open list of a dropdown: inside its canvas, and every option in sight when they fit above
// or below it, without a scroll bar.
void ExpectListFits(Room& s, const std::string& dropdown) {
    SCOPED_TRACE(dropdown);
    engine::Dropdown& d = *s.Find(dropdown).GetComponent<engine::Dropdown>();
    d.Show();
    s.Frames(2);
    ASSERT_TRUE(d.IsExpanded());
    engine::Object& list = *d.ListObject();
    engine::Canvas* canvas = list.Parent()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const engine::Rect room = list.Parent()->WorldRect();
    const engine::Rect at = list.WorldRect();
    EXPECT_TRUE(Inside(at, room)) << Describe(at) << " in " << Describe(room);
    const engine::Rect own = d.GetObject().WorldRect();
    const float item = d.ItemHeight() > 0 ? d.ItemHeight() * list.Parent()->WorldScale2D().y : own.h;
    const float want = item * static_cast<float>(d.OptionCount());
    const float most = std::max(own.y - room.y, room.y + room.h - (own.y + own.h));
    auto* view = list.GetComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    if (want <= most) {
        EXPECT_NEAR(at.h, want, 0.01f * want) << "every option in sight";
        EXPECT_FALSE(view->VerticalScrollbar()->GetObject().ActiveSelf()) << "a bar that scrolls nothing";
    } else {
        EXPECT_TRUE(view->VerticalScrollbar()->GetObject().ActiveSelf());
    }
    d.Hide();
    s.Frames(1);
}

}  // namespace

TEST(WindowPlace, AnOpeningWindowTakesTheNearestFreePlaceElseCascadesFromTheLastOne) {
    using engine::Rect;
    const Rect room = screen::kWindowRoom;
    const Rect left{0, 50, 960, 978};  // the left half taken
    const Rect all{0, 50, 1920, 978};
    struct Case {
        const char* what;
        Rect wanted;
        std::vector<Rect> open;
        std::optional<Rect> last;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"free where it stands: stays", {100, 100, 400, 300}, {}, std::nullopt, {100, 100, 400, 300}},
        {"partly off the canvas: moved on", {1800, 900, 400, 300}, {}, std::nullopt, {1520, 728, 400, 300}},
        {"covering: the nearest free place", {700, 400, 400, 300}, {left}, left, {968, 400, 400, 300}},
        {"nothing free: below and right of the last one's title bar", {700, 400, 400, 300}, {all, {500, 500, 600, 400}},
         Rect{500, 500, 600, 400}, {536, 564, 400, 300}},
        {"nothing free, the cascade would leave the canvas: from the top left", {700, 400, 400, 300}, {all},
         Rect{1600, 60, 300, 200}, {8, 728, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = screen::WorkArea::FreePlace(c.wanted, c.open, c.last ? &*c.last : nullptr);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_FLOAT_EQ(r.w, c.wanted.w);
        EXPECT_TRUE(Inside(r, room, 0.01f)) << Describe(r);
    }
}

TEST(WindowPlace, DockPressesOpenWindowsWhereTheyCoverNoneAndTheHelpComesToTheFront) {
    Room s;
    // The start windows stand apart (at most title bar on title bar).
    for (const std::string& a : kStartWindows)
        for (const std::string& b : kStartWindows)
            if (a < b) {
                const engine::Rect ra = s.OnScreen(a), rb = s.OnScreen(b);
                const float overlapY = std::min(ra.y + ra.h, rb.y + rb.h) - std::max(ra.y, rb.y);
                if (Covers(ra, rb)) {
                    EXPECT_LE(overlapY, screen::kTitleBarHeight) << a << " and " << b;
                }
            }

    // With the tools closed, the genre window goes into their room and covers nothing.
    s.Tap("Dock Sample & rows");  // brings it to the front
    s.Tap("Dock Sample & rows");  // closes it
    s.Seconds(1);
    s.Tap("Dock Genre");
    s.Seconds(1);
    const engine::Rect genre = s.OnScreen("Genre Window");
    EXPECT_TRUE(Inside(genre, screen::kWindowRoom)) << Describe(genre);
    for (const std::string& other : kStartWindows)
        if (other != "Tools Window") {
            EXPECT_FALSE(Covers(genre, s.OnScreen(other))) << "covers " << other;
        }

    // No room left: the patterns cascade from the genre window, whose title bar stays in sight.
    s.Tap("Dock Patterns");
    s.Seconds(1);
    const engine::Rect patterns = s.OnScreen("Pattern Window");
    EXPECT_TRUE(Inside(patterns, screen::kWindowRoom)) << Describe(patterns);
    EXPECT_NEAR(patterns.x, genre.x + screen::kTitleBarHeight, 1);
    EXPECT_NEAR(patterns.y + patterns.h, genre.y + genre.h - screen::kTitleBarHeight, 1);
    EXPECT_EQ(s.gc().activeWindow, "Pattern Window");

    // "?" of a covered window brings it to the front with its help.
    s.Tap("Note Window Help");
    EXPECT_EQ(s.gc().activeWindow, "Note Window");
    engine::Object& area = s.Find("Work Area");
    EXPECT_EQ(area.Child(area.ChildCount() - 1)->Name(), "Note Window");
    EXPECT_TRUE(s.Find("Note Window Help Panel").ActiveSelf());

    // A window opens again where it stood while that place is still free.
    s.Tap("Dock Patterns");  // front
    s.Tap("Dock Patterns");  // closed
    s.Seconds(1);
    s.Tap("Dock Genre");
    s.Tap("Dock Genre");
    s.Seconds(1);
    const engine::Vec2 before = s.Flat("Genre Window").show->WorldPivot();
    s.Tap("Dock Genre");
    s.Seconds(1);
    EXPECT_NEAR(s.Find("Genre Window").WorldPivot().x, before.x, 0.5f);
    EXPECT_NEAR(s.Find("Genre Window").WorldPivot().y, before.y, 0.5f);
}

TEST(WindowSpill, TheExtendedGridStaysInItsGrownWindowAndFoldsBack) {
    Room s;
    engine::Object& window = s.Find("Sequencer Window");
    const engine::Rect before = window.WorldRect();
    const engine::Rect titleBefore = s.Find("Sequencer Window Title Bar").WorldRect();
    EXPECT_TRUE(s.Spills("Sequencer Window").empty());
    EXPECT_FALSE(s.Find("Grid Scrollbar").ActiveInHierarchy());  // six rows fit: nothing to scroll

    s.Tap("Extend");
    s.Frames(2);
    auto* arrow = s.Find("Extend").GetComponentInChildren<engine::Text>();
    EXPECT_EQ(arrow->GetText(), "▲");
    for (const std::string& spill : s.Spills("Sequencer Window")) ADD_FAILURE() << spill;
    const engine::Rect grown = window.WorldRect();
    EXPECT_LT(grown.y, before.y - 60);
    EXPECT_NEAR(grown.y + grown.h, before.y + before.h, 0.5f);  // the top stays
    EXPECT_NEAR(s.Find("Sequencer Window Title Bar").WorldRect().y, titleBefore.y, 0.5f);
    EXPECT_TRUE(Inside(grown, screen::kWindowRoom)) << Describe(grown);
    // The row labels and cells are still reached by a finger.
    for (const char* path : {"Row 5/Cell 0", "Row 0/Cell 15", "Row Sample 5"}) {
        auto at = engine::UiInput::ScreenCenterOf(s.Find(path));
        ASSERT_TRUE(at && Inside({at->x, at->y, 0, 0}, grown, 0)) << path;
    }

    s.Tap("Extend");
    s.Frames(2);
    EXPECT_EQ(arrow->GetText(), "▼");
    const engine::Rect back = window.WorldRect();
    EXPECT_NEAR(back.y, before.y, 0.5f);
    EXPECT_NEAR(back.h, before.h, 0.5f);
    EXPECT_TRUE(s.Spills("Sequencer Window").empty());
}

TEST(WindowSpill, ListsOpenInsideTheCanvasAndShowEveryOptionThatFits) {
    Room s;
    s.Tap("Dock Files");
    s.Tap("Dock Genre");
    s.Seconds(1);
    for (const char* dropdown : {"File Action", "Genre Choice", "Page Choice", "Tuning", "File Menu"}) ExpectListFits(s, dropdown);
    // A list longer than the room scrolls inside the canvas.
    ExpectListFits(s, "Reverb Preset");
}

TEST(WindowSpill, TheExportOverlayWrapsAndTheSaveWindowNamesTheExport) {
    Room s;
    auto* overlay = s.Find("Overlay Text").GetComponent<engine::Text>();
    EXPECT_TRUE(overlay->Wrap());
    auto* title = s.Find("Save Window Title").GetComponent<engine::Text>();
    s.gc().fileDrop->SetValueByUser(s.gc().fileDrop->FindOption("Export (.wav)"));
    s.Frames(2);
    EXPECT_EQ(title->GetText(), "Export");
    s.Tap("Save Cancel");
    s.Seconds(1);
    s.gc().fileDrop->SetValueByUser(s.gc().fileDrop->FindOption("Save Project As"));
    s.Frames(2);
    EXPECT_EQ(title->GetText(), "Save project");
}

TEST(SliderWheel, ANotchStepsTheSliderByOneStepOfItsControlAsAUserWould) {
    Room s;
    engine::UiInput& in = s.app().GetInput();
    auto wheel = [&](const std::string& path, float notches) {
        auto at = engine::UiInput::ScreenCenterOf(s.Find(path));
        ASSERT_TRUE(at) << path;
        in.Scroll(*at, {0, notches});
        s.Frames(1);
    };
    struct Case {
        const char* slider;
        float notches;
        float change;
    };
    const std::vector<Case> cases = {
        {"Tempo", 1, 1},             // one bpm
        {"Tempo", -3, -3},
        {"Pitch", 2, 2},             // whole semitones
        {"Pan", 1, 0.02f},           // a hundredth of its range
        {"Pan", 0.5f, 0},            // a touchpad's half notch waits for the other half
        {"Pan", 0.5f, 0.02f},
        {"Note Window Scale", -1, -0.007f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " by " + std::to_string(c.notches));
        auto& slider = *s.Find(c.slider).GetComponent<engine::Slider>();
        const float before = slider.Value();
        wheel(c.slider, c.notches);
        EXPECT_NEAR(slider.Value() - before, c.change, 1e-4f);
    }
    // A wheel change is the user's: the tempo's release leaves an undo step.
    EXPECT_FALSE(s.gc().undoStack.empty());
    // At the end of its range it stays.
    auto& tempo = *s.Find("Tempo").GetComponent<engine::Slider>();
    tempo.SetValue(240);
    wheel("Tempo", 1);
    EXPECT_FLOAT_EQ(tempo.Value(), 240);
}

namespace {

struct NoTransport : AppControls {
    void Play() override {}
    void Stop(bool) override {}
    void Open(const std::string&) override {}
};

// Twelve windows: those of today's table, added out of order, and those it does not list (these
// follow in the order they were added).
struct TwelveWindowDock {
    engine::Runtime rt;
    NoTransport* gc = nullptr;
    std::vector<std::string> titles = {"Files", "Sequencer", "Timeline", "Note", "Sample & rows", "Autotune",
                                       "Patterns", "Genre", "Help", "Effects", "Record", "Live"};
    std::map<std::string, std::string> names = {
        {"Sequencer", "Sequencer Window"}, {"Note", "Note Window"},     {"Sample & rows", "Tools Window"},
        {"Patterns", "Pattern Window"},    {"Genre", "Genre Window"},   {"Effects", "Effects Window"},
        {"Record", "Record"},              {"Files", "File Browser"},   {"Timeline", "Timeline Window"},
        {"Autotune", "Autotune Window"},   {"Help", "Help Window"},     {"Live", "Live Window"}};
    TwelveWindowDock() {
        gc = &rt.CreateObject("GlobalControls").AddComponent<NoTransport>();
        engine::Object& canvas = engine::MakeCanvas(rt, "Canvas").GetObject();
        screen::WorkArea area(rt, canvas, *gc);
        float y = 60;
        for (const std::string& t : titles) {
            area.AddWindow({names[t], t, {100, y, 400, 300}, "help"});
            y += 10;
        }
        area.Finish({});
        for (int i = 0; i < 60; ++i) rt.RunFrame(engine::TicksPerFrame(60));
    }
    void ExpectEveryButtonWhole(engine::Renderer& renderer) {
        engine::DrawScreen(rt, renderer, screen::kBackground);
        engine::Object& bar = *rt.FindPath("Dock Bar");
        ASSERT_EQ(bar.ChildCount(), 12);
        std::vector<std::string> order;
        float lastRight = 0;
        for (int i = 0; i < bar.ChildCount(); ++i) {
            engine::Object& b = *bar.Child(i);
            order.push_back(b.Name());
            const engine::Rect r = b.WorldRect();
            EXPECT_TRUE(Inside(r, bar.WorldRect(), 0)) << b.Name() << " " << Describe(r);
            EXPECT_GE(r.x, lastRight) << b.Name();
            lastRight = r.x + r.w;
            auto* label = b.GetComponentInChildren<engine::Text>();
            EXPECT_EQ(label->ShownText(), label->GetText()) << "cut on the bar";
            EXPECT_GE(label->FontSize(), 18);
        }
        EXPECT_EQ(order, (std::vector<std::string>{"Dock Sequencer", "Dock Note", "Dock Sample & rows", "Dock Patterns",
                                                   "Dock Genre", "Dock Effects", "Dock Record", "Dock Files",
                                                   "Dock Timeline", "Dock Help", "Dock Autotune", "Dock Live"}));
    }
};

}  // namespace

TEST(DockBar, HoldsTwelveWindowsInTheTablesOrderEachLabelWhole) {
    TwelveWindowDock dock;
    std::string err;
    auto renderer = engine::Renderer::CreateHeadless(1920, 1080, err);
    ASSERT_TRUE(renderer) << err;
    dock.ExpectEveryButtonWhole(*renderer);
    // A press on the last button opens its window.
    engine::Object& live = *dock.rt.FindPath("Live Window");
    dock.rt.FindPath("Dock Live")->GetComponent<engine::Button>()->OnClick().Invoke();
    for (int i = 0; i < 60; ++i) dock.rt.RunFrame(engine::TicksPerFrame(60));
    EXPECT_EQ(dock.gc->activeWindow, "Live Window");
    EXPECT_TRUE(live.GetComponent<WindowController>()->active);
}

// --- in a window, under Xvfb ----------------------------------------------------------------------

namespace {

// The X and GL client libraries keep allocations until the process ends; they are not ours.
struct IgnoreLibraryLeaks {
#ifdef QS_HAVE_LSAN
    IgnoreLibraryLeaks() { __lsan_disable(); }
    ~IgnoreLibraryLeaks() { __lsan_enable(); }
#endif
};

struct Display {
    int width, height;
};

std::string Name(const testing::TestParamInfo<Display>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace

// The screen drawn into a window the size the app opens at on a display of this size.
class ScreenInAWindow : public testing::TestWithParam<Display> {
protected:
    void SetUp() override {
        x = std::make_unique<testsupport::Xvfb>(std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
        if (!x->Absent().empty()) GTEST_SKIP() << "no X server for the window test: " << x->Absent();
        ignore = std::make_unique<IgnoreLibraryLeaks>();
        setenv("DISPLAY", x->Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        started = true;
        SDL_Rect usable{0, 0, GetParam().width, GetParam().height};
        SDL_GetDisplayUsableBounds(0, &usable);
        const App::WindowSize size = App::StartWindowSize(usable.w, usable.h);
        std::string err;
        window = engine::Renderer::CreateWindowed("Quorlan Sorvane", size.width, size.height, err);
        ASSERT_TRUE(window) << err;
    }
    void TearDown() override {
        window.reset();
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ignore.reset();
        x.reset();
    }
    // Draws the runtime's screen in the window and keeps a screenshot of it.
    void Shoot(engine::Runtime& rt, const std::string& what) {
        engine::DrawScreen(rt, *window, screen::kBackground);
        window->Present();
        const auto file = std::filesystem::path(QS_TEST_BINARY_DIR) / "screens" / (what + "-" + Name(testing::TestParamInfo<Display>(GetParam(), 0)) + ".png");
        std::filesystem::create_directories(file.parent_path());
        EXPECT_EQ(window->SavePng(file), "");
    }
    std::unique_ptr<testsupport::Xvfb> x;
    std::unique_ptr<IgnoreLibraryLeaks> ignore;
    std::unique_ptr<engine::Renderer> window;
    bool started = false;
};

TEST_P(ScreenInAWindow, WindowsStandApartNothingSpillsAndTheDockHoldsTwelve) {
    Room s;
    Shoot(s.app().GetRuntime(), "start");
    // The start windows: at most title bar on title bar.
    for (const std::string& a : kStartWindows)
        for (const std::string& b : kStartWindows)
            if (a < b && Covers(s.OnScreen(a), s.OnScreen(b))) {
                const engine::Rect ra = s.OnScreen(a), rb = s.OnScreen(b);
                EXPECT_LE(std::min(ra.y + ra.h, rb.y + rb.h) - std::max(ra.y, rb.y), screen::kTitleBarHeight) << a << " and " << b;
            }
    // Every docked window opened from the bar stands wholly in the room, and none covers the
    // title bar of the one it cascades from.
    for (const char* button : {"Dock Patterns", "Dock Genre", "Dock Record", "Dock Files"}) {
        s.Tap(button);
        s.Seconds(1);
    }
    Shoot(s.app().GetRuntime(), "all-open");
    std::vector<engine::Rect> titleBars;
    for (const std::string& name : kDockedFlat) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.IsOpen(name));
        EXPECT_TRUE(Inside(s.OnScreen(name), screen::kWindowRoom)) << Describe(s.OnScreen(name));
    }
    const std::vector<std::string> cascade = {"Sequencer Window", "Pattern Window", "Genre Window", "Record", "File Browser"};
    for (size_t i = 1; i < cascade.size(); ++i)
        EXPECT_FALSE(Covers(s.OnScreen(cascade[i]), s.Find(cascade[i - 1] + " Title Bar").WorldRect()))
            << cascade[i] << " over the title bar of " << cascade[i - 1];

    // Extended, with a list open at the bottom: nothing out of its window or off the canvas.
    s.Tap("Dock Sequencer");  // to the front
    s.Tap("Extend");
    s.Frames(2);
    engine::Dropdown& action = *s.Find("File Action").GetComponent<engine::Dropdown>();
    s.Tap("Dock Files");  // to the front
    action.Show();
    s.Frames(2);
    Shoot(s.app().GetRuntime(), "extended-with-list");
    for (const std::string& name : kDockedFlat)
        for (const std::string& spill : s.Spills(name)) ADD_FAILURE() << name << ": " << spill;
    for (const std::string& spill : s.Spills("Effects Window")) ADD_FAILURE() << "Effects Window: " << spill;
    ASSERT_TRUE(action.IsExpanded());
    EXPECT_TRUE(Inside(action.ListObject()->WorldRect(), {0, 0, 1920, 1080}));

    TwelveWindowDock dock;
    Shoot(dock.rt, "dock-of-twelve");
    dock.ExpectEveryButtonWhole(*window);
}

// Every window of the dock bar in front, with its help shown and with a list of it open near its
// bottom: a screenshot of each, and nothing of it out of its frame or off the canvas.
TEST_P(ScreenInAWindow, EveryDockWindowInFrontWithItsHelpAndItsList) {
    Room s;
    struct Shot {
        const char* button;
        const char* window;
        const char* list;  // "" where it has none
    };
    const std::vector<Shot> shots = {
        {"Dock Sequencer", "Sequencer Window", ""},       {"Dock Note", "Note Window", "Scale"},
        {"Dock Sample & rows", "Tools Window", ""},       {"Dock Patterns", "Pattern Window", ""},
        {"Dock Genre", "Genre Window", "Genre Choice"},   {"Dock Effects", "Effects Window", "Channel Choice"},
        {"Dock Record", "Record", "Recording List"},      {"Dock Files", "File Browser", "File Sort"},
        {"Dock Timeline", "Timeline Window", "Clip List"}, {"Dock Help", "Help Window", ""},
        {"Dock Autotune", "Autotune Window", "Autotune Scale"}, {"Dock Live", "Live Window", "Live Track 1 Entries"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.window);
        const std::string name = shot.window;
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '-');
        // A press opens a closed window in front and brings an open one to the front.
        if (!s.IsOpen(name) || s.gc().activeWindow != name) {
            s.Tap(shot.button);
            s.Seconds(1);
        }
        if (!s.IsOpen(name)) {  // it was in front already: that press closed it
            s.Seconds(1);
            s.Tap(shot.button);
            s.Seconds(2);
        }
        ASSERT_TRUE(s.IsOpen(name));
        if (s.Find(name).GetComponent<WindowController>()) {
            EXPECT_EQ(s.gc().activeWindow, name);
        }
        Shoot(s.app().GetRuntime(), "front-" + file);
        for (const std::string& spill : s.Spills(name)) ADD_FAILURE() << spill;

        s.Tap(name + " Help");
        s.Frames(2);
        EXPECT_TRUE(s.Find(name + " Help Panel").ActiveInHierarchy());
        Shoot(s.app().GetRuntime(), "help-" + file);
        s.Tap(name + " Close Help");
        s.Frames(2);

        if (*shot.list) {
            engine::Dropdown& list = *s.Find(shot.list).GetComponent<engine::Dropdown>();
            list.Show();
            s.Frames(2);
            ASSERT_TRUE(list.IsExpanded());
            Shoot(s.app().GetRuntime(), "list-" + file);
            EXPECT_TRUE(Inside(list.ListObject()->WorldRect(), list.ListObject()->Parent()->WorldRect()))
                << Describe(list.ListObject()->WorldRect());
            list.Hide();
            s.Frames(1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenInAWindow, testing::Values(Display{1920, 1080}, Display{1366, 768}, Display{900, 700}),
                         Name);
