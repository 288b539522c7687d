#include "app/FramePacer.h"

#include <algorithm>

void FramePacer::FrameDone(double now, bool input, bool changed, double nextAnnounced) {
    if (input) lastInput_ = now;
    if (!awaiting_ && now >= announced_) {
        awaiting_ = true;
        awaitingSince_ = now;
    }
    if (changed) {
        // A change a little before its announced time (a frame that happened to fall there)
        // is the announced one too.
        if (!awaiting_ && now < announced_ - kAnnouncedSlack) lastChange_ = now;
        awaiting_ = false;
    } else if (awaiting_ && now - awaitingSince_ > kAnnouncedSlack) {
        awaiting_ = false;  // it did not come; the rates below still catch it
    }
    announced_ = nextAnnounced;
}

double FramePacer::Period(double now) const {
    const double rate = awaiting_ || now - lastInput_ <= kIdleAfterSeconds ? kInputFps
                        : now - lastChange_ <= kIdleAfterSeconds        ? kAnimatingFps
                                                                         : kIdleFps;
    return announced_ > now ? std::min(1 / rate, announced_ - now) : 1 / rate;
}
