#pragma once
// The one table of the rack's effect controls. Each row names a slider of the rack, its setter,
// the mixer parameter it is read back from, its range and starting value on the screen, the
// decimals of its text in the project file and the snapshot, its field in both texts and its
// reset value. The screen, the channel switch, the project file's FX section, the snapshot and
// the resets all walk this table, so a control is described in one place only.

#include <array>
#include <optional>

namespace engine {
class Slider;
}

class Effects;

struct EffectControl {
    engine::Slider* Effects::*slider;
    void (Effects::*setter)(float);
    // The parameter read back on a channel switch and saved in the FX section; null for the
    // autotune controls, which are not per channel.
    const char* parameter;
    // On the screen: object name, label, range, starting value, whole numbers, decimals shown.
    const char* objectName;
    const char* label;
    float min, max, start;
    bool whole;
    int shownDecimals;
    // Decimals of the value's text in the FX section and the snapshot.
    int decimals;
    // Field in an FX section line and in the snapshot; -1: not in that text.
    int fileField;
    int snapshotField;
    // The value of the channel resets; nothing: the control is not reset.
    std::optional<float> reset;
    // Reset only where the autotune controller exists.
    bool resetNeedsAutotune = false;
};

inline constexpr int kEffectControlCount = 24;
const std::array<EffectControl, kEffectControlCount>& EffectControls();
// The table's row of a slider of the rack; null when the slider is not in the table.
const EffectControl* FindEffectControl(engine::Slider* Effects::*slider);

// The fields of the two texts: a line of the FX section has 22 (older files 20), the snapshot 19.
inline constexpr int kFileFields = 22;
inline constexpr int kOldFileFields = 20;
inline constexpr int kFileReverbField = 19;
inline constexpr int kSnapshotFields = 19;
inline constexpr int kSnapshotReverbField = 16;
