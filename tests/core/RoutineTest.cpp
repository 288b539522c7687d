// Timed routines on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Drives coroutines through a Runtime one frame at a time and records how far each has come. Host
// adds nothing to Component and only serves as the owner that starts and stops routines. Fixture
// pairs a host with its Runtime, and Frames advances the clock by whole frames of a fixed length.
// The routines report through references to the test's locals, so a test can look at them between
// frames. Alive does the same for the lifetime of coroutine frames.
class Host : public Component {};

// Counts live frames, so a test can see that a stopped routine's frames are freed.
struct Alive {
    explicit Alive(int& n) : count(n) { ++count; }
    ~Alive() { --count; }
    int& count;
};

struct Fixture {
    // Must be declared before host, whose initialiser already uses it.
    Runtime rt;
    Host& host = rt.CreateObject("host").AddComponent<Host>();
    void Frames(int n, int fps = 60) {
        for (int i = 0; i < n; ++i) rt.RunFrame(TicksPerFrame(fps));
    }
};

Routine RecordWake(Runtime& rt, double seconds, std::int64_t& wokeAt) {
    co_await WaitSeconds{seconds};
    wokeAt = rt.FrameCount();
}

}  // namespace

TEST(Routine, WaitSecondsWakesOnTheFrameThatReachesTheTime) {
    struct Case {
        int fps;
        double seconds;
        std::int64_t frame;
    };
    // A wait ends on the first frame at or past its time: 0.5 s at 30 fps is frame 15, and 0.01 s
    // is less than one frame at 60 fps, so frame 1. A wait of zero still takes one frame. 1.0 / 60
    // must not be rounded up into a second frame.
    for (Case c : {Case{60, 0.5, 30}, Case{30, 0.5, 15}, Case{60, 0.0, 1}, Case{60, 0.01, 1}, Case{60, 1.0 / 60, 1},
                   Case{50, 2.0, 100}}) {
        Fixture f;
        // No frame has this number, so a routine that never wakes fails the comparison.
        std::int64_t woke = -1;
        f.Frames(1, c.fps);  // started from frame 0's work, at time 0
        f.host.StartRoutine(RecordWake(f.rt, c.seconds, woke));
        f.Frames(200, c.fps);
        EXPECT_EQ(woke, c.frame) << c.seconds << " s at " << c.fps << " fps";
    }
}

TEST(Routine, StartRunsSynchronouslyToTheFirstWait) {
    Fixture f;
    int step = 0;
    auto body = [](int& s) -> Routine {
        s = 1;
        co_await NextFrame{};
        s = 2;
    };
    auto h = f.host.StartRoutine(body(step));
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(f.host.IsRunning(h));
    f.Frames(1);
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(f.host.IsRunning(h));
}

TEST(Routine, FixedStepWaitResumesOnTheFixedStepWithTheFixedInterval) {
    Fixture f;
    std::vector<double> deltas;
    std::vector<Ticks> times;
    auto body = [](Runtime& rt, std::vector<double>& d, std::vector<Ticks>& t) -> Routine {
        d.push_back(rt.DeltaTime());  // first step: in frame context
        for (int i = 0; i < 3; ++i) {
            co_await WaitFixedStep{};
            d.push_back(rt.DeltaTime());
            t.push_back(rt.TimeTicks());
        }
    };
    // One frame runs first so that the routine's opening DeltaTime is 1/144. It also uses up the
    // fixed step at time 0, which is why the recorded times begin at one whole step.
    f.Frames(1, 144);
    f.host.StartRoutine(body(f.rt, deltas, times));
    f.Frames(30, 144);
    ASSERT_EQ(deltas.size(), 4u);
    EXPECT_DOUBLE_EQ(deltas[0], 1.0 / 144);
    for (size_t i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(deltas[i], 0.02);
    EXPECT_EQ(times, (std::vector<Ticks>{kFixedStepTicks, 2 * kFixedStepTicks, 3 * kFixedStepTicks}));
}

TEST(Routine, WaitUntilPassesAtOnceOrChecksEachFrame) {
    Fixture f;
    bool flag = true;
    int stage = 0;
    auto body = [](bool& fl, int& s) -> Routine {
        // The condition refers to the test's own flag through the coroutine's reference parameter,
        // so a change made between frames is seen at the next check.
        co_await WaitUntil{[&] { return fl; }};
        s = 1;  // the condition held: no frame passed
        fl = false;
        co_await WaitUntil{[&] { return fl; }};
        s = 2;
    };
    f.host.StartRoutine(body(flag, stage));
    EXPECT_EQ(stage, 1);
    f.Frames(5);
    EXPECT_EQ(stage, 1);
    flag = true;
    f.Frames(1);
    EXPECT_EQ(stage, 2);
}

TEST(Routine, StoppingARoutineSuspendedInAChildFreesBoth) {
    Fixture f;
    int alive = 0;
    bool childFinished = false;
    auto child = [](int& n, bool& done) -> Routine {
        Alive a(n);
        co_await WaitSeconds{10};
        done = true;
    };
    // A coroutine reaches its captures through the lambda object, so this lambda and child are
    // named locals that outlive the suspended frames.
    auto parent = [&](int& n) -> Routine {
        Alive a(n);
        co_await child(n, childFinished);
    };
    auto h = f.host.StartRoutine(parent(alive));
    // Starting the parent runs straight on into the child up to its wait, so both frames are alive
    // before any frame has run.
    EXPECT_EQ(alive, 2);
    f.Frames(3);
    f.host.StopRoutine(h);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(f.host.IsRunning(h));
    // 700 frames at 60 fps are about 11.7 s, longer than the child's wait of 10 s, so a child
    // still scheduled would have finished by now.
    f.Frames(700);
    EXPECT_FALSE(childFinished);
}

TEST(Routine, ChildRunsToCompletionAndParentContinues) {
    Fixture f;
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Routine {
        o.push_back(2);
        co_await NextFrame{};
        o.push_back(3);
    };
    auto parent = [&](std::vector<int>& o) -> Routine {
        o.push_back(1);
        co_await child(o);
        o.push_back(4);
        co_await child(o);
        o.push_back(5);
    };
    f.host.StartRoutine(parent(order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The first frame adds 3, 4 and 2: the parent goes on in the frame in which its child ends and
    // starts the next child at once. The second frame adds 3 and 5.
    f.Frames(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 2, 3, 5}));
}

TEST(Routine, RoutinesDieWithTheirComponent) {
    Fixture f;
    int alive = 0;
    auto body = [](int& n) -> Routine {
        Alive a(n);
        co_await WaitSeconds{100};
    };
    f.host.StartRoutine(body(alive));
    EXPECT_EQ(alive, 1);
    f.rt.Destroy(&f.host);
    EXPECT_EQ(alive, 1);  // deferred to the end of the frame
    f.Frames(1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(f.rt.RoutineCount(), 0u);
}

TEST(Routine, ARoutineStoppingItselfEndsAtItsNextWait) {
    Fixture f;
    int after = 0;
    // Declared before the lambda that captures it, and set only when StartRoutine returns. The
    // routine therefore has to wait once before it uses the handle.
    RoutineHandle self;
    auto body = [&](int& a) -> Routine {
        co_await NextFrame{};
        f.host.StopRoutine(self);
        a = 1;  // still runs: the stop takes effect at the next wait
        co_await NextFrame{};
        a = 2;
    };
    self = f.host.StartRoutine(body(after));
    // The first frame performs the stop and sets 1. The other two would let a routine that had not
    // ended reach 2.
    f.Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(f.host.IsRunning(self));
}

TEST(Routine, AFailingRoutineIsLoggedAndEnds) {
    Fixture f;
    // Has to exist before the frames run, so that it is there when the failure is logged.
    LogCapture log;
    auto body = []() -> Routine {
        co_await NextFrame{};
        // Thrown after a wait, so it surfaces inside RunFrame. It must be caught there, or it
        // would escape through Frames and fail the test.
        throw std::runtime_error("boom");
    };
    auto h = f.host.StartRoutine(body());
    f.Frames(2);
    EXPECT_FALSE(f.host.IsRunning(h));
    EXPECT_TRUE(log.Contains("A timed routine failed: boom"));
}
