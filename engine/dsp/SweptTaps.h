#pragma once
// Swept taps of a delay line read a chunk at a time, for the units that sweep a delay (chorus,
// flanger). While every tap of a chunk reads what was written before the chunk began, nothing
// in the chunk waits on an earlier sample of it: the taps, the sound and what goes back into
// the line run a vector at a time, and the line takes the chunk's writes at its end. Each tap
// is worked out with DelayLine::ReadFraction's arithmetic, so it comes out to the bit as the
// sample-by-sample form gives it.

#include <algorithm>
#include <climits>

#include "engine/dsp/DelayLine.h"

namespace engine {

// Each delay of a chunk split as ReadFraction splits it, with the shortest and the longest
// whole delay among them.
struct SplitDelays {
    int lowest = INT_MAX;
    int highest = INT_MIN;

    SplitDelays(const float* __restrict delay, int* __restrict whole, float* __restrict frac, int n) {
        // (The extremes in locals, so that the loop runs a vector at a time.)
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < n; ++i) {
            const int w = static_cast<int>(delay[i]);
            whole[i] = w;
            frac[i] = delay[i] - static_cast<float>(w);
            low = std::min(low, w);
            high = std::max(high, w);
        }
        lowest = low;
        highest = high;
    }
    // The whole delay takes at most two neighbouring values: a slow or shallow sweep.
    bool Slow() const { return highest - lowest <= 1; }
};

// How long a piece from `whole` on can run with every tap behind it: the tap of its j-th
// sample reads j writes after the piece began, so it must reach further back than j.
inline int PieceBehind(const int* whole, int n) {
    int m = 1;  // a whole delay is at least 1
    // Eight samples at a time while all of them can join, then one by one.
    for (; m + 8 <= n; m += 8) {
        unsigned nearer = 0;
        for (int k = 0; k < 8; ++k) nearer |= static_cast<unsigned>(whole[m + k] <= m + k);
        if (nearer != 0) break;
    }
    while (m < n && whole[m] > m) ++m;
    return m;
}

// Where the next write of `line` goes, as a pointer into one straight run of the line that
// holds the samples a piece's taps read (counted from the next write, from earliest to latest,
// all before it) and one more each way; null where the run wraps round the line.
inline const float* NextInStraightRun(const DelayLine& line, int earliest, int latest) {
    const float* span = line.Straight(1 - earliest, latest - earliest + 3);
    return span != nullptr ? span + 1 - earliest : nullptr;
}

// The oldest and newest samples the taps of a piece of n samples read could reach, counted
// from the next write: the tap of sample i reads i - whole[i] and the sample before it.
inline void TapReach(const SplitDelays& split, int n, int& earliest, int& latest) {
    earliest = std::min(earliest, -split.highest - 1);
    latest = std::max(latest, n - 1 - split.lowest);
}

// A tap of a piece whose whole delay takes at most two values over it (a slow or shallow
// sweep): its reads are three straight runs a sample apart, loaded a vector at a time.
// from[i] is what Read(lowest) gives after i more writes (all the samples read lie in one
// straight run of the line); ReadFraction's arithmetic.
struct SlowTap {
    const float* from;
    const int* whole;
    const float* frac;
    int lowest;
    float operator()(int i) const {
        const float x0 = from[i];
        const float x1 = from[i - 1];
        const float x2 = from[i - 2];
        const bool near = whole[i] == lowest;
        const float a = near ? x0 : x1;
        const float b = near ? x1 : x2;
        return a + (b - a) * frac[i];
    }
};

// A tap from its two neighbours read beforehand, a[i] = Read(whole[i]) and b[i] = Read(whole[i] + 1).
struct ReadTap {
    const float* a;
    const float* b;
    const float* frac;
    float operator()(int i) const { return a[i] + (b[i] - a[i]) * frac[i]; }
};

// Reads the neighbours a ReadTap takes, as they will be after i more writes: from the straight
// run `next` points into (NextInStraightRun) or, where it wraps, through the line's mask.
inline void ReadNeighbours(const DelayLine& line, const float* next, const int* whole, int n, float* a, float* b) {
    if (next != nullptr) {
        for (int i = 0; i < n; ++i) {
            a[i] = next[i - whole[i]];
            b[i] = next[i - whole[i] - 1];
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        a[i] = line.ReadAhead(whole[i], i);
        b[i] = line.ReadAhead(whole[i] + 1, i);
    }
}

// A stereo chunk parted into its two channels (and joined again after), so that the loops over
// it run over straight runs of samples.
inline void SplitStereo(const float* io, float* left, float* right, int n) {
    for (int i = 0; i < n; ++i) {
        left[i] = io[2 * i];
        right[i] = io[2 * i + 1];
    }
}
inline void JoinStereo(const float* left, const float* right, float* io, int n) {
    for (int i = 0; i < n; ++i) {
        io[2 * i] = left[i];
        io[2 * i + 1] = right[i];
    }
}

}  // namespace engine
