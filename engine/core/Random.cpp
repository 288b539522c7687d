/*
 * Draws numbers from a four-word state that Seed fills and Next advances, with queued scripted
 * values taking precedence in both Range overloads. A scripted draw leaves the state alone, so the
 * seeded sequence goes on where it stopped once the queue is empty. Seeding does not empty the
 * queues; ClearScript does.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // An all-zero state would make Next return zeros forever; SplitMix yields four different
    // words, so even seed 0 works.
    for (auto& s : state_) s = SplitMix(x);
}

// xoshiro256**: fast, and the same numbers on every platform.
std::uint64_t Random::Next() {
    std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns before the queue is read, so it uses up no scripted value.
    if (maxExclusive <= min) return min;
    if (!scriptedInts_.empty()) {
        int v = scriptedInts_.front();
        scriptedInts_.pop_front();
        return std::clamp(v, min, maxExclusive - 1);
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 6, UINT64_MAX % 6 is 3, so limit is a multiple of 6 and the top four raw
    // values are drawn again.
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (!scriptedFloats_.empty()) {
        float v = scriptedFloats_.front();
        scriptedFloats_.pop_front();
        return std::clamp(v, min, max);
    }
    // 24 random bits over 2^24 steps, so both bounds can come out.
    double u = static_cast<double>(Next() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

void Random::ScriptInts(std::vector<int> values) { scriptedInts_.insert(scriptedInts_.end(), values.begin(), values.end()); }
void Random::ScriptFloats(std::vector<float> values) {
    scriptedFloats_.insert(scriptedFloats_.end(), values.begin(), values.end());
}
void Random::ClearScript() {
    scriptedInts_.clear();
    scriptedFloats_.clear();
}

}  // namespace engine
