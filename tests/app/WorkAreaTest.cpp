// The real screen's work area: which windows stand open after start-up and where, what the dock
// buttons and the title bars do when tapped and dragged, and what a musician reads on it.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/HelpPanel.h"
#include "app/WorkArea.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiInput.h"
#include "support/AppFixture.h"
#include "workspace/AppControls.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

const std::vector<std::string> kFlatWindows = {"Sequencer Window", "Note Window", "Tools Window"};

struct LiveScreen : AppFixture {
    engine::Object& Find(const std::string& path) {
        engine::Object* o = app().Resolve(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    WindowController& Flat(const std::string& name) { return *Find(name).GetComponent<WindowController>(); }
    Window3D& Space(const std::string& name) { return *Find(name).GetComponent<Window3D>(); }
    void Tap(const std::string& path) { ASSERT_EQ(app().Tap(Find(path)), ""); }
    // The drawing order of the windows these tests move (the others stay closed below them).
    std::string Order() {
        std::string out;
        engine::Object& area = Find("Work Area");
        for (int i = 0; i < area.ChildCount(); ++i) {
            const std::string& name = area.Child(i)->Name();
            if (std::find(kFlatWindows.begin(), kFlatWindows.end(), name) == kFlatWindows.end()) continue;
            out += (out.empty() ? "" : ",") + name;
        }
        return out;
    }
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
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(WorkArea, StartUpHandsOverWithEveryWindowOpenAndTheSequencerInFront) {
    LiveScreen s;
    EXPECT_EQ(s.gc().activeWindow, "Sequencer Window");
    EXPECT_EQ(s.Order(), "Tools Window,Note Window,Sequencer Window");
    for (const std::string& name : kFlatWindows) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(s.Flat(name).active);
        EXPECT_FALSE(s.Flat(name).moving);
    }
    EXPECT_TRUE(s.Space("Effects Window").active);
    // The title-bar sliders start in the band of a 16:9 screen, and the windows with them.
    auto& slider = *s.Find("Note Window Scale").GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.Value(), 0.95f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 1.3f);
    EXPECT_FLOAT_EQ(s.Find("Note Window").transform.localScale.x, 0.95f);
}

TEST(WorkArea, OpenWindowsStandApartBetweenTheTopBarAndTheDockBar) {
    LiveScreen s;
    std::vector<std::string> names = kFlatWindows;
    names.push_back("Effects Window");
    std::map<std::string, engine::Rect> at;
    for (const std::string& name : names) at[name] = s.OnScreen(name);
    for (const std::string& a : names) {
        SCOPED_TRACE(a);
        const engine::Rect& r = at[a];
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 1920);
        EXPECT_GE(r.y, 50);    // above the dock bar
        EXPECT_LE(r.y + r.h, 1028);  // below the top bar
        for (const std::string& b : names)
            if (a < b) {
                EXPECT_FALSE(Overlap(r, at[b])) << "overlaps " << b;
            }
    }
}

TEST(WorkArea, DockButtonsOnTheScreenBringToFrontCloseAndReopen) {
    LiveScreen s;
    // One button per window that exists, in the dock bar's order.
    engine::Object& bar = s.Find("Dock Bar");
    std::vector<std::string> buttons;
    float lastX = -1;
    for (int i = 0; i < bar.ChildCount(); ++i) {
        engine::Object& b = *bar.Child(i);
        buttons.push_back(b.Name());
        EXPECT_GT(b.WorldRect().x, lastX);
        lastX = b.WorldRect().x;
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Dock Sequencer", "Dock Note", "Dock Sample & rows", "Dock Patterns",
                                                 "Dock Genre", "Dock Effects", "Dock Record", "Dock Files",
                                                 "Dock Timeline", "Dock Help", "Dock Autotune", "Dock Live"}));

    s.Tap("Dock Note");  // open, not in front: to the front
    EXPECT_EQ(s.gc().activeWindow, "Note Window");
    EXPECT_EQ(s.Order(), "Tools Window,Sequencer Window,Note Window");
    EXPECT_FALSE(s.Flat("Note Window").moving);
    s.Tap("Dock Note");  // in front: closes and hands the front to the open window below
    EXPECT_FALSE(s.Flat("Note Window").active);
    EXPECT_EQ(s.gc().activeWindow, "Sequencer Window");
    EXPECT_EQ(s.Order(), "Note Window,Tools Window,Sequencer Window");
    s.Seconds(1);
    EXPECT_LT(s.Find("Note Window").WorldRect().w, 100);  // parked small on its button
    s.Tap("Dock Note");  // closed: opens in front
    s.Seconds(1);
    EXPECT_EQ(s.gc().activeWindow, "Note Window");
    EXPECT_EQ(s.Order(), "Tools Window,Sequencer Window,Note Window");
    EXPECT_FLOAT_EQ(s.Find("Note Window").WorldRect().w, 624 * 0.95f);

    // The 3D window's button is a plain switch. With a flat import window on the screen (the
    // file browser), hiding it names the open 3D window below it as the front one, else "none".
    s.Tap("Dock Effects");
    EXPECT_FALSE(s.Space("Effects Window").active);
    s.Seconds(1.5);
    EXPECT_EQ(s.gc().activeWindow, "none");
    EXPECT_FALSE(s.Space("Effects Window").moving);
    s.Tap("Dock Effects");
    s.Seconds(1.5);
    EXPECT_TRUE(s.Space("Effects Window").active);
    const engine::Rect back = s.OnScreen("Effects Window");
    EXPECT_NEAR(back.x, 1028, 1);
    EXPECT_NEAR(back.w, 884, 1);
}

TEST(WorkArea, TitleBarsDragScaleAndShowHelp) {
    LiveScreen s;
    engine::Object& note = s.Find("Note Window");
    const engine::Vec2 before = note.WorldPivot();
    ASSERT_EQ(s.app().Drag(s.Find("Note Window Title Bar"), -100, -40), "");
    // Half the pointer's movement, past the drag threshold's first step.
    EXPECT_LT(note.WorldPivot().x, before.x - 30);
    EXPECT_LT(note.WorldPivot().y, before.y - 10);
    EXPECT_FLOAT_EQ(s.Flat("Note Window").show->WorldPivot().x, note.WorldPivot().x);

    ASSERT_EQ(s.app().Set(s.Find("Sequencer Window Scale"), "1.1"), "");
    EXPECT_FLOAT_EQ(s.Find("Sequencer Window").transform.localScale.x, 1.1f);

    EXPECT_FALSE(s.Find("Tools Window Help Panel").ActiveSelf());
    s.Tap("Tools Window Help");
    EXPECT_TRUE(s.Find("Tools Window Help Panel").ActiveSelf());
    s.Tap("Tools Window Close Help");
    EXPECT_FALSE(s.Find("Tools Window Help Panel").ActiveSelf());

    // The 3D window rides with the camera while its title bar is held, and stays under its
    // space when let go.
    engine::Object& fx = s.Find("Effects Window");
    ASSERT_EQ(s.app().Press(s.Find("Effects Window Title Bar")), "");
    EXPECT_EQ(fx.Parent()->Name(), "Main Camera");
    ASSERT_EQ(s.app().Release(s.Find("Effects Window Title Bar")), "");
    EXPECT_EQ(fx.Parent()->Name(), "Space");
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Every window's help, at the smallest and the largest scale of its title bar: the text wraps
// inside the window and is never shortened; all of it lies in the scrolled content, the view
// stays inside the window, and the scroll bar shows exactly when the text is longer than the
// view, which then scrolls down to the last line.
TEST(WorkArea, EveryWindowsHelpWrapsAndScrollsInsideItsWindow) {
    LiveScreen s;
    engine::Renderer& renderer = *s.app().GetRenderer();
    std::vector<HelpPanel*> panels = s.app().GetRuntime().Root().GetComponentsInChildren<HelpPanel>();
    ASSERT_GE(panels.size(), 10u);  // the eight docked windows and the two dialogs
    std::map<std::string, bool> scrolls;
    for (HelpPanel* help : panels) {
        engine::Object& panel = help->GetObject();
        SCOPED_TRACE(panel.Name());
        engine::Object& window = *panel.Parent();
        // The flat windows open through their controllers; the 3D one stands open from the start.
        if (auto* wc = window.GetComponent<WindowController>(); wc && !wc->active) wc->DockButton();
        s.Seconds(2);
        engine::Object* titleBar = window.FindChild(panel.Name().substr(0, panel.Name().size() - 11) + " Title Bar");
        ASSERT_NE(titleBar, nullptr);
        engine::Slider& scale = *titleBar->GetComponentInChildren<engine::Slider>();
        panel.SetActive(true);
        for (float at : {scale.MinValue(), scale.MaxValue()}) {
            SCOPED_TRACE(at);
            scale.SetValue(at);
            s.Seconds(0.5);
            engine::DrawScreen(s.app().GetRuntime(), renderer);
            engine::Text& text = *help->text;
            engine::Object& view = *help->view->Viewport();
            engine::Object& content = *help->view->Content();
            EXPECT_EQ(text.ShownText(), text.GetText());
            EXPECT_TRUE(Inside(panel.WorldRect(), window.WorldRect()));
            EXPECT_TRUE(Inside(view.WorldRect(), panel.WorldRect()));
            EXPECT_TRUE(Inside(help->scrollbar->WorldRect(), panel.WorldRect()));
            EXPECT_LE(text.GetObject().WorldRect().w, view.WorldRect().w + 0.5f);
            // Laid out as drawn, at the window's scale against its canvas, the text fits the
            // content's height.
            const engine::Vec2 ws = text.GetObject().WorldScale2D();
            const engine::Vec2 cs = engine::CanvasOf(window)->GetObject().WorldScale2D();
            const float sx = std::fabs(ws.x / cs.x), sy = std::fabs(ws.y / cs.y);
            const engine::TextRequest request{text.GetText(), text.FontSize() * sy, text.GetColor(), true,
                                              text.GetObject().LocalRect().w * sx, engine::TextAlign::Left};
            EXPECT_LE(renderer.MeasureText(request).y / sy, content.LocalRect().h + 0.5f);
            const bool longer = content.LocalRect().h > view.LocalRect().h + 0.5f;
            EXPECT_EQ(help->scrollbar->ActiveSelf(), longer);
            help->view->SetVerticalNormalizedPosition(0);
            s.Frames(1);
            const engine::Rect c = content.WorldRect(), v = view.WorldRect();
            EXPECT_NEAR(c.y, longer ? v.y : v.y + v.h - c.h, 1);  // the last line in view
            scrolls[panel.Name()] = longer;
        }
        panel.SetActive(false);
        scale.SetValue(1);
    }
    // The smallest window's help is longer than the window: it scrolls, and each showing starts
    // at its top.
    EXPECT_TRUE(scrolls["Pattern Window Help Panel"]);
    HelpPanel& patterns = *s.Find("Pattern Window Help Panel").GetComponent<HelpPanel>();
    s.Find("Pattern Window Help Panel").SetActive(true);
    s.Frames(1);
    patterns.view->SetVerticalNormalizedPosition(0);
    s.Flat("Pattern Window").HelpButton(false);
    s.Frames(1);
    s.Flat("Pattern Window").HelpButton(true);
    s.Frames(1);
    EXPECT_FLOAT_EQ(patterns.view->VerticalNormalizedPosition(), 1);
}

TEST(WorkArea, NamesOfTheScreenStillReachTheirControls) {
    LiveScreen s;
    for (const char* path : {"Row 0/Cell 3", "Row 5/Cell 15", "Echo Decay", "Select Random", "Quick Pick", "Tempo",
                             "Play", "Create Mode", "Channel Choice", "Reverb Preset", "Mute", "Solo", "Row Shift"})
        EXPECT_NE(s.app().Resolve(path), nullptr) << path;
    ASSERT_EQ(s.app().Set(s.Find("Echo Decay"), "0.5"), "");
    EXPECT_FLOAT_EQ(s.fx().echoDecaySlider->Value(), 0.5f);
    // A finger on a control lands on it, not on a window above it.
    for (const char* path : {"Row 0/Cell 3", "Row 5/Cell 15", "Quick Pick", "Mute", "Channel Choice", "Play"}) {
        engine::Object& o = s.Find(path);
        auto at = engine::UiInput::ScreenCenterOf(o);
        ASSERT_TRUE(at) << path;
        engine::Object* hit = s.app().GetInput().HitTest(*at).object;
        EXPECT_TRUE(hit == &o || (hit && hit->IsDescendantOf(&o))) << path << " is covered by " << (hit ? hit->Name() : "nothing");
    }
}

TEST(WorkArea, AMusicianReadsEachLabelOnceAndNoIdleControls) {
    LiveScreen s;
    // The rack offers its autotune page, which the autotune screen plays through.
    EXPECT_TRUE(s.Find("Play Choice").ActiveInHierarchy());
    EXPECT_TRUE(s.Find("Arrangement").ActiveInHierarchy());
    EXPECT_TRUE(s.Find("Autotune Page").ActiveInHierarchy());

    std::map<std::string, std::string> seen;  // label -> control
    auto note = [&](const std::string& label, const engine::Object& control) {
        if (label.empty()) return;
        // The window chrome repeats by design: each title bar has its help button.
        if (control.Name().ends_with(" Help") || control.Name().ends_with(" Close Help")) return;
        // The timeline's transport shows its state as "▶" and "||", in its own window.
        if (control.Name() == "Timeline Play") return;
        // So does the help window's clip button, which reads "▶" until it plays.
        if (control.Name() == "Help Video Play") return;
        // The autotune screen's transport reads "Play" and "Stop" as the recording window's
        // does, each in its own window.
        if (control.Name() == "Autotune Play") return;
        // A closed dialog waits below the canvas, unread; each asks its own question with the
        // usual answers ("Cancel", "Don't save") when it opens.
        auto at = engine::UiInput::ScreenCenterOf(control);
        if (at && at->y < 0) return;
        auto [it, fresh] = seen.emplace(label, control.Name());
        EXPECT_TRUE(fresh) << "\"" << label << "\" on both " << it->second << " and " << control.Name();
    };
    engine::Object& root = s.app().GetRuntime().Root();
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>())
        if (b->GetObject().ActiveInHierarchy())
            if (auto* t = b->GetObject().GetComponentInChildren<engine::Text>()) note(t->GetText(), b->GetObject());
    for (engine::Toggle* t : root.GetComponentsInChildren<engine::Toggle>())
        if (t->GetObject().ActiveInHierarchy())
            if (engine::Object* label = t->GetObject().FindChild("Label"))
                note(label->GetComponent<engine::Text>()->GetText(), t->GetObject());
    for (engine::Slider* sl : root.GetComponentsInChildren<engine::Slider>()) {
        engine::Object& o = sl->GetObject();
        if (!o.ActiveInHierarchy() || !o.Parent()) continue;
        if (engine::Object* label = o.Parent()->FindChild(o.Name() + " Label"))
            note(label->GetComponent<engine::Text>()->GetText(), o);
    }
    EXPECT_TRUE(seen.count("Any sample"));
    EXPECT_TRUE(seen.count("Row pitch"));

    // Each effects channel is named for its row; each row shows its number and its sample.
    EXPECT_EQ(s.fx().channelChoice->Options().front().text, "Row 1");
    s.AddSample(BlockClip("Deep Kick", 100, 0.5f), 0);
    s.AddSample(BlockClip("Snap", 100, 0.5f), 0);
    s.kv().PackChoiceDropdown(0);
    s.Tap("Row 1/Cell 0");
    s.Tap("Row 1/Cell 4");
    s.Frames(1);
    EXPECT_EQ(s.Find("Row Sample 1").GetComponent<engine::Text>()->GetText(), "2 Deep Kick");
    EXPECT_EQ(s.Find("Row Sample 0").GetComponent<engine::Text>()->GetText(), "1");
    // The play state in words.
    EXPECT_EQ(s.Find("Play State").GetComponent<engine::Text>()->GetText(), "Stopped");
    s.Tap("Play");
    s.Frames(1);
    EXPECT_EQ(s.Find("Play State").GetComponent<engine::Text>()->GetText(), "Running");
}

// A display under 1366 pixels wide gives the window all of its usable area.
TEST(WorkArea, TheWindowOpensAtFourFifthsOfTheDisplayInTheCanvasShape) {
    struct Case {
        int usableW, usableH, width, height;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 1536, 864}, {1366, 768, 1092, 614}, {1365, 768, 1365, 768}, {1280, 720, 1280, 720},
        {900, 700, 900, 700},    {1080, 1920, 1080, 1920}, {3000, 1000, 1422, 800}, {100, 100, 320, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
        const App::WindowSize size = App::StartWindowSize(c.usableW, c.usableH);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

namespace {
struct NoTransport : AppControls {
    void Play() override {}
    void Stop(bool) override {}
    void Open(const std::string&) override {}
};
}  // namespace

TEST(WorkArea, ABuilderAddsAWindowWithOneCallAndItsButtonTakesItsPlace) {
    engine::Runtime rt;
    NoTransport& gc = rt.CreateObject("GlobalControls").AddComponent<NoTransport>();
    engine::Object& canvas = engine::MakeCanvas(rt, "Canvas").GetObject();
    screen::WorkArea area(rt, canvas, gc);
    // Added in another order than the bar's: the bar keeps its own order, and a window it does
    // not list comes last.
    area.AddWindow({"Later Window", "Later", {100, 100, 400, 300}, "help"});
    area.AddWindow({"Note Window", "Note", {600, 100, 400, 300}, "help"});
    area.AddWindow({"Sequencer Window", "Sequencer", {100, 500, 400, 300}, "help"});
    auto dialog = area.AddWindow({"Save Dialog", "Save", {600, 500, 400, 300}, "help", false});
    area.Finish({"Note Window", "Sequencer Window"});
    for (int i = 0; i < 120; ++i) rt.RunFrame(engine::TicksPerFrame(60));

    engine::Object& bar = *rt.FindPath("Dock Bar");
    std::vector<std::string> buttons;
    for (int i = 0; i < bar.ChildCount(); ++i) buttons.push_back(bar.Child(i)->Name());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Dock Sequencer", "Dock Note", "Dock Later"}));
    EXPECT_EQ(gc.activeWindow, "Sequencer Window");
    EXPECT_FALSE(rt.FindPath("Later Window")->GetComponent<WindowController>()->active);

    // The dialog has no button; closed, it waits out of sight below the canvas.
    EXPECT_LT(dialog.controller.GetObject().WorldRect().y + dialog.controller.GetObject().WorldRect().h, 0);
    dialog.controller.WorkAreaButton();
    for (int i = 0; i < 120; ++i) rt.RunFrame(engine::TicksPerFrame(60));
    EXPECT_TRUE(dialog.controller.active);
    EXPECT_NEAR(dialog.controller.GetObject().WorldRect().Center().y, 650, 1);
    EXPECT_EQ(gc.activeWindow, "Sequencer Window");  // a work-area button leaves the front alone
}

// A list opened in a window behind another brings its window to the front first, so the list
// is not drawn under the window in front.
TEST(WorkArea, AListOpenedInAWindowBehindBringsItsWindowToTheFront) {
    LiveScreen s;  // the start hands over with the sequencer in front
    ASSERT_EQ(s.gc().activeWindow, "Sequencer Window");
    ASSERT_EQ(s.Order(), "Tools Window,Note Window,Sequencer Window");
    s.Find("Scale").GetComponent<engine::Dropdown>()->Show();
    EXPECT_EQ(s.gc().activeWindow, "Note Window");
    EXPECT_EQ(s.Order(), "Tools Window,Sequencer Window,Note Window");
}
