// The first-run tour: the carousel's buttons and slides, the fade, the five quick tips, and
// when a start shows the tour (a headless run with --tour on a fresh data folder).

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/OnBoardingListener.h"
#include "shell/OnBoardingManager.h"
#include "shell/Onboard.h"
#include "support/AppFixture.h"
#include "ui/UiFixture.h"

namespace {

// Tests the tour carousel and the quick tips on a bare UI screen whose time is stepped by hand,
// then starts the whole headless app to see when the tour appears. Tour builds the carousel, and
// its tests call Next and Back directly and count fixed steps until the moving flag drops. The
// firstTime key in the process-wide settings store links the rest: the tips and the listener write
// it, and a later start that finds it keeps the tour hidden. Tests that use this store directly
// keep a FreshSettings alive throughout, and StartApp runs the app on a folder the test chooses.
constexpr engine::Ticks kFixedStep = engine::kFixedStepTicks;

// A tour of nine screens, shown, with its Next and Back buttons.
struct Tour {
    // Holds the objects the raw pointers below refer to, so they are good only while this screen
    // lives.
    uitest::Screen screen;
    engine::Object* panel = nullptr;
    Onboard* tour = nullptr;

    Tour() {
        panel = &engine::MakeImage(screen.Root(), "Panel", {0, 0, 1920, 1080}).GetObject();
        tour = &panel->AddComponent<Onboard>();
        // A pose is a position and a scale. Screens already passed rest at the left (x -600) and
        // those still to come at the right (x 2500), both at half size, so Next moves the row
        // leftwards.
        tour->center = {{960, 540}, {1, 1, 1}};
        tour->next = {{-600, 540}, {0.5f, 0.5f, 1}};
        tour->back = {{2500, 540}, {0.5f, 0.5f, 1}};
        for (int i = 0; i < Onboard::kScreens; ++i) {
            // Alpha 0 for the first screen too: it is the fade that makes the current screen
            // visible.
            engine::Image& s = engine::MakeImage(*panel, "Screen " + std::to_string(i), {0, 0, 800, 400}, {1, 1, 1, 0});
            Onboard::Place(s, i == 0 ? tour->center : tour->back);
            tour->screens[static_cast<size_t>(i)] = &s;
        }
        tour->nextBut = &engine::MakeButton(*panel, "Next", {1000, 100, 100, 50}, "Okay").GetObject();
        tour->backBut = &engine::MakeButton(*panel, "Back", {800, 100, 100, 50}, "Back").GetObject();
        tour->backBut->SetActive(false);
        screen.Frame();
    }
    std::string NextText() const { return tour->nextBut->Child(0)->GetComponent<engine::Text>()->GetText(); }
    engine::Object& Screen(int i) const { return tour->screens[static_cast<size_t>(i)]->GetObject(); }
    float Alpha(int i) const { return tour->screens[static_cast<size_t>(i)]->GetColor().a; }
    // Each frame lasts exactly one fixed step, so n frames can be counted as n steps of a slide.
    void FixedSteps(int n) {
        for (int k = 0; k < n; ++k) screen.rt.RunFrame(kFixedStep);
    }
    // Stops after 100 steps even if the slide never ends, so a stuck tour fails in the caller's
    // checks instead of hanging the run.
    void WaitForSlide() {
        for (int k = 0; k < 100 && tour->moving; ++k) FixedSteps(1);
    }
};

TEST(Tour, BackOnTheFirstScreenChangesNothing) {
    Tour t;
    t.tour->Back();
    EXPECT_EQ(t.tour->index, 0);
    EXPECT_FALSE(t.tour->moving);
    EXPECT_EQ(t.NextText(), "Okay");
    EXPECT_FALSE(t.tour->backBut->ActiveSelf());
}

// The second call arrives while the slide runs and is dropped. The index is already 1 before the
// slide ends, and the check after the wait shows that the dropped call was not queued.
TEST(Tour, NextTwiceQuicklyMovesOneScreen) {
    Tour t;
    t.tour->Next();
    t.tour->Next();
    EXPECT_EQ(t.tour->index, 1);
    EXPECT_EQ(t.NextText(), "Next");
    EXPECT_TRUE(t.tour->backBut->ActiveSelf());
    t.WaitForSlide();
    EXPECT_EQ(t.tour->index, 1);
}

TEST(Tour, ASlideLastsThirtyFixedStepsThoughItArrivesEarlier) {
    Tour t;
    t.tour->Next();  // the first of the 30 steps runs at once
    // Next ran step 1 and these frames run steps 2 to 30. The flag drops only on the following
    // frame, which is why one more step is taken at the end.
    t.FixedSteps(29);
    EXPECT_TRUE(t.tour->moving);
    // 1960 units at 4600 a second take under 22 steps of 0.02 s: the screens stand at their poses.
    EXPECT_EQ(t.Screen(1).rect.anchoredPosition, t.tour->center.position);
    EXPECT_EQ(t.Screen(0).rect.anchoredPosition, t.tour->next.position);
    EXPECT_FLOAT_EQ(t.Screen(0).transform.localScale.x, 0.5f);
    t.tour->Back();  // ignored while the slide runs
    EXPECT_EQ(t.tour->index, 1);
    t.FixedSteps(1);
    EXPECT_FALSE(t.tour->moving);
}

TEST(Tour, ASlideMovesNoFasterThanItsSpeed) {
    Tour t;
    const engine::Vec2 before = t.Screen(1).rect.anchoredPosition;
    t.tour->Next();
    t.FixedSteps(1);
    // The first step took the frame's time, the second one fixed step.
    const float moved = engine::Distance(before, t.Screen(1).rect.anchoredPosition);
    // With a fixed step of 0.02 s this is 0.02 + 0.0167 = 0.0367 s of travel. The 0.01 added below
    // leaves room for float rounding.
    const float allowed = Onboard::kNextSpeed * static_cast<float>(t.screen.rt.FixedDeltaTime() + 1.0 / 60);
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, allowed + 0.01f);
}

TEST(Tour, TheFadeBringsTheCurrentScreenInAndTheOthersOut) {
    Tour t;
    // The screens start transparent, so without an opaque one the fading out would pass with no
    // fade at all.
    t.tour->screens[3]->SetColor({1, 1, 1, 1});
    for (int k = 0; k < 10; ++k) t.screen.Frame();
    EXPECT_GE(t.Alpha(0), 0.999f);
    EXPECT_LE(t.Alpha(3), 0.001f);
    for (int i = 1; i < Onboard::kScreens; ++i) EXPECT_LE(t.Alpha(i), 0.001f) << i;
}

TEST(Tour, DoneClosesTheTourAtItsStart) {
    Tour t;
    // Eight moves lead from screen 0 to screen 8, the last. Each slide must finish first, or the
    // next call would be ignored.
    for (int k = 0; k < 8; ++k) {
        t.tour->Next();
        t.WaitForSlide();
    }
    EXPECT_EQ(t.tour->index, 8);
    EXPECT_EQ(t.NextText(), "Done!");
    // On the last screen Next closes the panel. No frame runs before the checks, so poses and
    // alphas have to be reset within this call and not by a slide or a fade.
    t.tour->Next();
    EXPECT_FALSE(t.panel->ActiveSelf());
    EXPECT_EQ(t.tour->index, 0);
    EXPECT_EQ(t.Screen(0).rect.anchoredPosition, t.tour->center.position);
    EXPECT_FLOAT_EQ(t.Alpha(0), 1);
    for (int i = 1; i < Onboard::kScreens; ++i) {
        EXPECT_EQ(t.Screen(i).rect.anchoredPosition, t.tour->back.position) << i;
        EXPECT_FLOAT_EQ(t.Screen(i).transform.localScale.x, 0.5f) << i;
        EXPECT_FLOAT_EQ(t.Alpha(i), 0) << i;
    }
    t.panel->SetActive(true);
    EXPECT_EQ(t.NextText(), "Okay");
    EXPECT_FALSE(t.tour->backBut->ActiveSelf());
}

// The shared settings store on a fresh file for one test.
struct FreshSettings {
    // Initialised before the constructor body runs, so Open gets a path in a folder that already
    // exists.
    std::filesystem::path file = testing_support::FreshDataFolder() / "settings.txt";
    FreshSettings() { engine::Settings::Shared().Open(file); }
    // The store outlives the test, so it has to be taken off this test's file.
    ~FreshSettings() { engine::Settings::Shared().Open({}); }
};

TEST(QuickTips, FiveTipsInTurnThenTheKeyAndTheFirstAgain) {
    FreshSettings settings;
    uitest::Screen screen;
    engine::Object& holder = screen.rt.CreateObject("Tips", &screen.Root());
    OnBoardingManager& m = holder.AddComponent<OnBoardingManager>();
    engine::Object* tips[5];
    for (int i = 0; i < 5; ++i) {
        tips[i] = &screen.rt.CreateObject("Tip " + std::to_string(i + 1), &holder);
        tips[i]->SetActive(i == 0);
    }
    m.screen1 = tips[0], m.screen2 = tips[1], m.screen3 = tips[2], m.screen4 = tips[3], m.screen5 = tips[4];
    // After call n only tips[n] is active, and the key must stay unwritten until the fifth call
    // ends the tips.
    for (int step = 1; step <= 4; ++step) {
        m.Onboardswitch();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tips[i]->ActiveSelf(), i == step) << "step " << step << " tip " << i;
        EXPECT_FALSE(engine::Settings::Shared().HasKey("firstTime"));
    }
    m.Onboardswitch();
    EXPECT_FALSE(holder.ActiveSelf());
    // ActiveSelf ignores the hidden holder: the first tip is switched on again already, ready for
    // the holder to be shown once more.
    EXPECT_TRUE(tips[0]->ActiveSelf());
    EXPECT_FALSE(tips[4]->ActiveSelf());
    EXPECT_EQ(m.screenNum, 0);
    EXPECT_EQ(engine::Settings::Shared().GetInt("firstTime"), 1);
}

TEST(TourListener, ShowsOnlyOnAFirstRunThatMayCount) {
    struct Case {
        bool mayCount;
        const char* stored;  // settings file before the start, or nothing
        bool shown;
        bool keyAfter;
    } cases[] = {
        {true, nullptr, true, true},
        {true, "i\tfirstTime\t1\nend\n", false, true},
        {false, nullptr, false, false},
        // A value the reader refuses is no key: the tour shows and writes it again.
        {true, "i\tfirstTime\tmany\nend\n", true, true},
    };
    for (const Case& c : cases) {
        FreshSettings settings;
        if (c.stored) {
            ASSERT_EQ(engine::WriteFileAtomically(settings.file, c.stored), "");
            // FreshSettings opened the file before it held anything, so it is opened again to read
            // the stored text.
            engine::Settings::Shared().Open(settings.file);
        }
        uitest::Screen screen;
        engine::Object& holder = screen.rt.CreateObject("Tour", &screen.Root());
        OnBoardingListener& listener = holder.AddComponent<OnBoardingListener>();
        listener.firstRunCounts = c.mayCount;
        // The listener is given no pointer to the panel; it works on this child of its holder. The
        // panel must exist before the first frame, when the choice is made.
        engine::Object& panel = screen.rt.CreateObject("Panel", &holder);
        screen.Frame();
        EXPECT_EQ(panel.ActiveSelf(), c.shown) << (c.stored ? c.stored : "fresh");
        EXPECT_EQ(engine::Settings::Shared().HasKey("firstTime"), c.keyAfter);
        if (c.keyAfter) {
            EXPECT_EQ(engine::Settings::Shared().GetInt("firstTime"), 1);
        }
        // An explicit reload shows the tour whatever the stored key or firstRunCounts says.
        listener.OnBoardReload();
        EXPECT_TRUE(panel.ActiveSelf());
    }
}

// The app, headless, on `data`, with or without --tour, after its start-up.
std::unique_ptr<App> StartApp(const std::filesystem::path& data, std::optional<bool> tour) {
    // Changes an environment variable, so it comes before the app is built.
    testing_support::UseResources(false);
    AppOptions o = testing_support::HeadlessOptions();
    // Replaces the fresh folder made by HeadlessOptions, so that two starts can share one folder
    // and its settings.
    o.dataDir = data;
    o.tour = tour;
    auto app = std::make_unique<App>(std::move(o));
    app->RunFrames(30);
    return app;
}

TEST(TourListener, AHeadlessRunWithTourShowsItOnAFreshFolderOnly) {
    // The first app must be gone before the second starts on the same folder, hence the inner
    // block. The second start also asks for the tour, so only the stored key can keep it hidden.
    const auto data = testing_support::FreshDataFolder();
    {
        auto app = StartApp(data, true);
        engine::Object* panel = app->Resolve("Tour Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->ActiveInHierarchy());
        EXPECT_EQ(app->Resolve("Tour Next")->GetComponentInChildren<engine::Text>()->GetText(), "Okay");
        EXPECT_FALSE(app->Resolve("Tour Back")->ActiveSelf());
        // Written at once, not when the tour ends.
        auto stored = engine::ReadWholeFile(data / "settings.txt");
        ASSERT_TRUE(stored.has_value());
        EXPECT_NE(stored->find("firstTime\t1"), std::string::npos);
        EXPECT_EQ(app->Screenshot((data / "tour.png").string()), "");
        EXPECT_TRUE(std::filesystem::file_size(data / "tour.png") > 0);
    }
    auto again = StartApp(data, true);
    EXPECT_FALSE(again->Resolve("Tour Panel")->ActiveInHierarchy());
}

TEST(TourListener, AHeadlessRunWithoutTourNeitherShowsNorWrites) {
    const auto data = testing_support::FreshDataFolder();
    // An option left out and an explicit false must act alike. Both starts share the folder, so a
    // key written by either would show up in the check.
    for (std::optional<bool> tour : {std::optional<bool>{}, std::optional<bool>{false}}) {
        auto app = StartApp(data, tour);
        EXPECT_FALSE(app->Resolve("Tour Panel")->ActiveInHierarchy());
        EXPECT_FALSE(engine::Settings::Shared().HasKey("firstTime"));
    }
}

}  // namespace
