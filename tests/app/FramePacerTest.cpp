// The window loop's pace: frames as often as a change can need them, and at the time of a
// change announced ahead (the step marker) rather than at the animating rate.
#include <gtest/gtest.h>

#include <limits>

#include "app/FramePacer.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();
constexpr double kInput = 1 / FramePacer::kInputFps;
constexpr double kAnimating = 1 / FramePacer::kAnimatingFps;
constexpr double kIdle = 1 / FramePacer::kIdleFps;

// Frames one after the other, each as long as the pacer asks.
struct Loop {
    FramePacer pacer{0};
    double now = 0;
    int frames = 0;

    void Frame(bool input, bool changed, double announced) {
        pacer.FrameDone(now, input, changed, announced);
        ++frames;
        now += pacer.Period(now);
    }
};

}  // namespace

TEST(FramePacer, InputRunsTheFullRateForASecondThenTheIdleRate) {
    Loop l;
    l.Frame(true, true, kNone);
    EXPECT_DOUBLE_EQ(l.pacer.Period(l.now), kInput);
    EXPECT_DOUBLE_EQ(l.pacer.Period(0.99), kInput);
    // A change by itself keeps half the rate for a second after it, then the loop idles.
    l.pacer.FrameDone(1.5, false, true, kNone);
    EXPECT_DOUBLE_EQ(l.pacer.Period(1.5), kAnimating);
    EXPECT_DOUBLE_EQ(l.pacer.Period(2.4), kAnimating);
    l.pacer.FrameDone(2.6, false, false, kNone);
    EXPECT_DOUBLE_EQ(l.pacer.Period(2.6), kIdle);
}

// Only the step marker moves, every 0.25 s, each move announced: after the first second the
// loop wakes at each step and ten times a second in between, not thirty.
TEST(FramePacer, AnnouncedStepsAreMetOnTimeAtTheIdleRate) {
    Loop l;
    double step = 0.25;
    int shownLate = 0, framesFrom2To5 = 0;
    while (l.now < 5) {
        const bool changed = l.now >= step - 1e-9;
        if (changed) {
            if (l.now - step > 1e-9) ++shownLate;
            step += 0.25;
        }
        if (l.now >= 2) ++framesFrom2To5;
        l.Frame(false, changed, step);
    }
    EXPECT_EQ(shownLate, 0);
    // Four steps and at most ten looks a second (thirty a second at the animating rate).
    EXPECT_LE(framesFrom2To5, 3 * (4 + 10) + 1);
    EXPECT_GE(framesFrom2To5, 3 * 10);
}

// The audio clock moves in whole device buffers, so an announced change may show a little late:
// the loop looks again at the full rate until it shows, and for no longer than the slack.
TEST(FramePacer, ALateAnnouncedChangeIsLookedForAtTheFullRate) {
    FramePacer p(0);
    p.FrameDone(2.0, false, false, 2.2);
    EXPECT_DOUBLE_EQ(p.Period(2.0), kIdle);
    p.FrameDone(2.1, false, false, 2.2);
    EXPECT_NEAR(p.Period(2.1), 0.1, 1e-12);
    p.FrameDone(2.2, false, false, 2.2);  // due, not shown yet
    EXPECT_DOUBLE_EQ(p.Period(2.2), kInput);
    p.FrameDone(2.22, false, true, 2.45);  // shown: the announced one, so no animating rate
    EXPECT_NEAR(p.Period(2.22), kIdle, 1e-12);
    // One that never shows: full rate for the slack, then idle again.
    p.FrameDone(2.45, false, false, 2.45);
    p.FrameDone(2.5, false, false, 2.45);
    EXPECT_DOUBLE_EQ(p.Period(2.5), kInput);
    p.FrameDone(2.45 + FramePacer::kAnnouncedSlack + 0.01, false, false, kNone);
    EXPECT_DOUBLE_EQ(p.Period(2.6), kIdle);
    // A change without notice puts the animating rate back.
    p.FrameDone(3.0, false, true, kNone);
    EXPECT_DOUBLE_EQ(p.Period(3.0), kAnimating);
}
