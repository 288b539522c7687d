// The frame loop: hook order, deferred starts and destroys, fixed steps and the tick clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    std::function<void(Probe&)> onUpdate;
    int fixedSteps = 0;

protected:
    void Awake() override { events.push_back(id_ + ".Awake"); }
    void Start() override { events.push_back(id_ + ".Start"); }
    void Update() override {
        events.push_back(id_ + ".Update");
        if (auto fn = onUpdate) fn(*this);  // a copy: the handler may clear itself
    }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { events.push_back(id_ + ".OnDestroy"); }

private:
    std::string id_;
};

constexpr Ticks kFrame60 = TicksPerFrame(60);

}  // namespace

TEST(Runtime, HooksRunInCreationOrderAndStartBeforeFirstUpdate) {
    events.clear();
    Runtime rt;
    auto& b = rt.CreateObject("b");
    auto& a = rt.CreateObject("a");
    b.AddComponent<Probe>("B");
    a.AddComponent<Probe>("A");
    b.AddComponent<Probe>("B2");
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"B.Awake", "A.Awake", "B2.Awake", "B.Start", "A.Start", "B2.Start",
                                                "B.Update", "A.Update", "B2.Update"}));
}

TEST(Runtime, ComponentAddedWhileRunningStartsNextFrame) {
    events.clear();
    Runtime rt;
    auto& host = rt.CreateObject("host");
    auto& p = host.AddComponent<Probe>("P");
    p.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.GetObject().AddComponent<Probe>("Late");
    };
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"P.Awake", "P.Start", "P.Update", "Late.Awake"}));
    events.clear();
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"Late.Start", "P.Update", "Late.Update"}));
}

TEST(Runtime, DestroyIsDeferredToTheEndOfTheFrame) {
    events.clear();
    Runtime rt;
    auto& victim = rt.CreateObject("victim");
    auto& child = rt.CreateObject("child", &victim);
    Weak<Object> weakVictim = &victim;
    Weak<Probe> weakProbe = &child.AddComponent<Probe>("V");
    auto& killer = rt.CreateObject("killer").AddComponent<Probe>("K");
    bool seenDuringFrame = false;
    killer.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        rt.Destroy(&victim);
        seenDuringFrame = weakVictim && weakProbe && rt.Find("child") != nullptr;
    };
    rt.RunFrame(kFrame60);  // the probe on the victim updates before the killer runs
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(weakVictim);
    EXPECT_FALSE(weakProbe);
    EXPECT_EQ(rt.Find("victim"), nullptr);
    EXPECT_EQ(std::count(events.begin(), events.end(), "V.OnDestroy"), 1);
    events.clear();
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"K.Update"}));
}

TEST(Runtime, InactiveObjectsNeitherStartNorUpdate) {
    events.clear();
    Runtime rt;
    auto& parent = rt.CreateObject("parent");
    auto& child = rt.CreateObject("child", &parent);
    child.AddComponent<Probe>("C");
    parent.SetActive(false);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"C.Awake"}));
    parent.SetActive(true);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"C.Awake", "C.Start", "C.Update"}));
}

// A window hidden while the screen runs: its started components idle until it shows again,
// also when it is hidden by moving it under a hidden object, and the order stays the order of
// creation among components that do nothing each frame.
TEST(Runtime, HiddenComponentsIdleAndComeBackInCreationOrder) {
    events.clear();
    Runtime rt;
    auto& window = rt.CreateObject("window");
    auto& row = rt.CreateObject("row", &window);
    auto& hidden = rt.CreateObject("hidden");
    hidden.SetActive(false);
    auto& a = row.AddComponent<Probe>("A");
    for (int i = 0; i < 5; ++i) rt.CreateObject("plain", &row).AddComponent<Component>();
    auto& b = window.AddComponent<Probe>("B");
    for (int i = 0; i < 3; ++i) rt.RunFrame(kFrame60);
    const int stepsBefore = a.fixedSteps;
    EXPECT_GT(stepsBefore, 0);

    events.clear();
    window.SetActive(false);
    for (int i = 0; i < 10; ++i) rt.RunFrame(kFrame60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a.fixedSteps, stepsBefore);
    EXPECT_FALSE(a.IsActiveAndEnabled());

    window.SetActive(true);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Update", "B.Update"}));

    events.clear();
    row.SetParent(&hidden);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"B.Update"}));
    const int rowSteps = a.fixedSteps;
    row.SetParent(&window);
    hidden.SetActive(true);  // no effect on the row any more
    events.clear();
    rt.RunFrame(kFrame60);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Update", "B.Update", "A.Update", "B.Update"}));
    EXPECT_GT(a.fixedSteps, rowSteps);
    EXPECT_GT(b.fixedSteps, 0);
}

namespace {

class Sleeper : public Probe {
public:
    using Probe::Probe;
    using Component::SleepUpdates;
    using Component::WakeUpdates;
};

int Updates(const std::string& id) {
    return static_cast<int>(std::count(events.begin(), events.end(), id + ".Update"));
}

}  // namespace

// A component with work only now and then leaves the frame loop while it has none, and comes
// back once (never twice a frame), whether it went to sleep in its Update or from outside.
TEST(Runtime, ASleepingComponentLeavesTheFrameLoopUntilItWakes) {
    events.clear();
    Runtime rt;
    auto& a = rt.CreateObject("a").AddComponent<Sleeper>("A");
    rt.CreateObject("b").AddComponent<Probe>("B");
    rt.RunFrame(kFrame60);
    a.onUpdate = [](Probe& p) { static_cast<Sleeper&>(p).SleepUpdates(); };
    rt.RunFrame(kFrame60);
    a.onUpdate = nullptr;
    events.clear();
    for (int i = 0; i < 3; ++i) rt.RunFrame(kFrame60);
    EXPECT_EQ(Updates("A"), 0);
    EXPECT_EQ(Updates("B"), 3);

    a.WakeUpdates();
    a.WakeUpdates();  // awake already: still one place in the loop
    events.clear();
    rt.RunFrame(kFrame60);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(events, (std::vector<std::string>{"B.Update", "A.Update", "B.Update", "A.Update"}));

    // Asleep from outside and woken before its next Update: it never left.
    a.SleepUpdates();
    a.WakeUpdates();
    events.clear();
    rt.RunFrame(kFrame60);
    EXPECT_EQ(Updates("A"), 1);
    // Asleep from outside: one more Update, then none.
    a.SleepUpdates();
    events.clear();
    for (int i = 0; i < 3; ++i) rt.RunFrame(kFrame60);
    EXPECT_EQ(Updates("A"), 1);

    // Woken by another component's Update: from the next frame on; destroyed while awake: gone.
    auto& b = *rt.Find("b")->GetComponent<Probe>();
    b.onUpdate = [&a](Probe& self) {
        a.WakeUpdates();
        self.onUpdate = nullptr;
    };
    events.clear();
    rt.RunFrame(kFrame60);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(Updates("A"), 1);
    rt.Destroy(&a.GetObject());
    events.clear();
    rt.RunFrame(kFrame60);
    rt.RunFrame(kFrame60);
    EXPECT_EQ(Updates("A"), 0);
}

TEST(Runtime, VirtualClockCountsWholeTicks) {
    Runtime rt;
    rt.RunFrame(kFrame60);  // the first frame runs at time 0
    for (int i = 0; i < 30; ++i) rt.RunFrame(kFrame60);
    EXPECT_EQ(rt.TimeTicks(), kTicksPerSecond / 2);
    EXPECT_EQ(rt.Time(), 0.5);
    EXPECT_DOUBLE_EQ(rt.DeltaTime(), 1.0 / 60);
}

TEST(Runtime, AnnouncedChangesGiveTheEarliestTimeOfTheLastFrame) {
    Runtime rt;
    Probe& a = rt.CreateObject("a").AddComponent<Probe>("a");
    Probe& b = rt.CreateObject("b").AddComponent<Probe>("b");
    a.onUpdate = [](Probe& p) { p.GetRuntime().ExpectChangeIn(0.25); };
    b.onUpdate = [](Probe& p) { p.GetRuntime().ExpectChangeIn(0.125); };
    rt.RunFrame(kFrame60);
    EXPECT_EQ(rt.ExpectedChange(), 0.125);
    for (int i = 0; i < 30; ++i) rt.RunFrame(kFrame60);
    EXPECT_EQ(rt.ExpectedChange(), 0.625);  // from the frame's own time
    // One already due counts as now; a frame without announcements has none.
    b.onUpdate = [](Probe& p) { p.GetRuntime().ExpectChangeIn(-1); };
    rt.RunFrame(kFrame60);
    EXPECT_EQ(rt.ExpectedChange(), rt.Time());
    a.onUpdate = b.onUpdate = nullptr;
    rt.RunFrame(kFrame60);
    EXPECT_EQ(rt.ExpectedChange(), std::numeric_limits<double>::infinity());
    // A routine waiting out a time wakes then, and may change the screen.
    a.StartRoutine([]() -> Routine { co_await WaitSeconds{0.5}; }());
    EXPECT_DOUBLE_EQ(rt.ExpectedChange(), rt.Time() + 0.5);
    rt.RunFor(SecondsToTicks(0.5));
    EXPECT_EQ(rt.ExpectedChange(), std::numeric_limits<double>::infinity());
}

TEST(Runtime, FixedStepsFollowTheClockAtAnyFrameRate) {
    struct Case {
        int fps;
        int frames;
        int expectedSteps;
    };
    // Steps run at 0, 0.02, 0.04 ... up to the time of the last frame.
    for (Case c : {Case{60, 60, 50}, Case{30, 30, 49}, Case{144, 145, 51}, Case{10, 11, 51}}) {
        Runtime rt;
        auto& p = rt.CreateObject("p").AddComponent<Probe>("P");
        events.clear();
        for (int i = 0; i < c.frames; ++i) rt.RunFrame(TicksPerFrame(c.fps));
        EXPECT_EQ(p.fixedSteps, c.expectedSteps) << c.fps << " fps";
    }
}

TEST(Runtime, LookupByNamePathAndTag) {
    Runtime rt;
    auto& w1 = rt.CreateObject("Window1");
    auto& w2 = rt.CreateObject("Window2");
    auto& b1 = rt.CreateObject("Button", &w1);
    auto& b2 = rt.CreateObject("Button", &w2);
    b2.SetTag("edit");
    auto& deep = rt.CreateObject("Label", &rt.CreateObject("Panel", &w2));
    EXPECT_EQ(rt.Find("Button"), &b1);
    EXPECT_EQ(rt.FindPath("Window2/Button"), &b2);
    EXPECT_EQ(rt.FindPath("Window2/Label"), &deep);
    EXPECT_EQ(rt.FindPath("Window1/Label"), nullptr);
    EXPECT_EQ(rt.FindWithTag("edit"), &b2);
    EXPECT_EQ(rt.FindAllWithTag("edit").size(), 1u);
    EXPECT_EQ(rt.Find("nothing"), nullptr);
}
