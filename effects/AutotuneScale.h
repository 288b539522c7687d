#pragma once
// The autotune's key and scale: the allowed MIDI notes of a key and scale, and the rack's
// controls that the live autotune controller reads every frame.

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Dropdown;
class Slider;
}  // namespace engine

// Semitones from one note of the scale to the next, starting at the key note.
inline constexpr std::array<int, 7> kMajorSteps{2, 2, 1, 2, 2, 2, 1};
inline constexpr std::array<int, 7> kMinorSteps{2, 1, 2, 2, 1, 2, 2};

// The notes from startNote upward below 128, stepping through `scale` again and again. Notes of
// the scale below startNote are not in it; a startNote of 128 or more gives an empty list.
std::vector<int> CalculatePitchList(int startNote, std::span<const int> scale);

// The list for the key dropdown's option (k > 0: the key whose lowest note is MIDI note k - 1)
// and the scale dropdown's option (1 major, 2 minor); nothing when either is 0 or the scale is
// unknown, in which case the controller keeps the list it has.
std::optional<std::vector<int>> AllowedNotes(int keyOption, int scaleOption);

// The live autotune controller as the effects rack sees it: the rack hands it the allowed notes
// of the chosen key and scale.
class AutotuneLink {
public:
    virtual void SetGlobalList(std::vector<int> notes) = 0;

protected:
    ~AutotuneLink() = default;
};

// The controls of the live autotune that the effects rack carries: key, scale and the
// correction strength (0 leaves the pitch alone, 1 moves it onto the target note).
struct AutotuneControls {
    engine::Dropdown* autoKey = nullptr;
    engine::Dropdown* autoScale = nullptr;
    engine::Slider* autoWetSlider = nullptr;
};
