#pragma once
// Random numbers: integer ranges exclude the upper bound, float ranges include both bounds.
// Seedable for reproducible runs, and scriptable: a test can queue the exact values that the
// next draws return.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED5EEDull);

    // The shared generator the app draws from.
    static Random& Shared();

    void Seed(std::uint64_t seed);

    // A whole number in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    template <class T>
    const T& Pick(const std::vector<T>& items) {
        if (items.empty()) throw std::out_of_range("Random::Pick of an empty list");
        return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
    }

    // Scripted draws: queued values are returned first, in order. An integer value outside the
    // asked range is clamped into it; a float likewise.
    void ScriptInts(std::vector<int> values);
    void ScriptFloats(std::vector<float> values);
    void ClearScript();

private:
    std::uint64_t Next();
    std::uint64_t state_[4];
    std::deque<int> scriptedInts_;
    std::deque<float> scriptedFloats_;
};

}  // namespace engine
