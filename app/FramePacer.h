#pragma once
// When the window's loop runs its next frame. A frame costs its hooks and a fingerprint of the
// whole screen even when nothing changed, so the loop runs frames only as often as a change
// can need them:
// - at the display's rate for a second after any input;
// - at half of it for a second after the screen changed by itself without notice (an
//   animation), which still shows such a change within 33 ms;
// - else ten a second, and besides at each change announced ahead (the sequencer's step
//   marker, Runtime::ExpectChangeIn): the loop wakes at its time and, should it not show yet
//   (the audio clock moves in whole device buffers), looks again at the full rate for a moment.
// Times are seconds on one steady clock.
#include <limits>

class FramePacer {
public:
    static constexpr double kInputFps = 60;
    static constexpr double kAnimatingFps = 30;
    static constexpr double kIdleFps = 10;
    static constexpr double kIdleAfterSeconds = 1;
    // A frame longer than this was held up (the longest planned one, at the idle rate, and
    // more than as long again for the frame's own work).
    static constexpr double kStalledSeconds = 2.5 / kIdleFps;
    // How long an announced change may show late (or early) and still count as announced.
    static constexpr double kAnnouncedSlack = 0.1;

    explicit FramePacer(double start) : lastInput_(start), lastChange_(start) {}

    // After the frame that started at `now`: whether input came since the last one, whether
    // the frame showed a change, and when the next announced change is due (infinity for none).
    void FrameDone(double now, bool input, bool changed, double nextAnnounced);
    // Seconds from the start of the frame at `now` to the start of the next one.
    double Period(double now) const;

private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double lastInput_;
    double lastChange_;  // the last change that came without notice
    double announced_ = kNever;
    bool awaiting_ = false;  // an announced change is due and has not shown yet
    double awaitingSince_ = 0;
};
