/*
 * Builds the rising list of notes below 128 that a key and scale choice allow, by cycling through
 * the scale's steps.
 */
#include "effects/AutotuneScale.h"

std::vector<int> CalculatePitchList(int startNote, std::span<const int> scale) {
    std::vector<int> list;
    if (scale.empty()) return list;
    std::size_t k = 0;
    while (startNote < 128) {
        list.push_back(startNote);
        // A step that does not go up would never reach the end.
        if (scale[k] <= 0) break;
        startNote += scale[k];
        // Wraps around, so steps {2, 1} from 0 give 0, 2, 3, 5, 6 and so on.
        k = k + 1 == scale.size() ? 0 : k + 1;
    }
    return list;
}

std::optional<std::vector<int>> AllowedNotes(int keyOption, int scaleOption) {
    // Keys count from 1: key 1 starts at note 0.
    if (keyOption <= 0) return std::nullopt;
    if (scaleOption == 1) return CalculatePitchList(keyOption - 1, kMajorSteps);
    if (scaleOption == 2) return CalculatePitchList(keyOption - 1, kMinorSteps);
    return std::nullopt;
}
