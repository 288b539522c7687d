#pragma once
// The one table of the rack's effect controls. A control is written twice: its unit's own row
// of the parameter (name, range, neutral value: the one truth, e.g. engine/dsp/Echo.cpp) and one
// row here with named fields, which takes the range and starting value from the unit. The
// screen's sliders, the setter, the channel switch, the undo baselines, the project file's FX
// section, the snapshot, the resets and the random effect all go by the row's index in this table.

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {
class Slider;
}

class Effects;
class FxChannel;

// The rack's pages, in the page menu's order.
enum class EffectPage { Filters, Modulation, EchoReverb, Autotune };

// A slider's range and starting value.
struct EffectRange {
    float min, max, start;
};

// A control as its rack row is written.
struct EffectControlRow {
    // The parameter the control writes on the current channel, reads back on a channel switch
    // and saves in the FX section; its range and starting value are its unit's. Null for the
    // autotune controls, which are not per channel.
    const char* parameter = nullptr;
    // For a control that is not per channel: the parameter it writes all the same, whose range
    // it shows; null where it writes none (the strength, which the autotune controller reads
    // from the slider itself).
    const char* writesOnly = nullptr;
    // A second parameter that takes the same value (the chorus's second tap).
    const char* alsoWrites = nullptr;
    // On the screen: object name, label, page and column (0 left, 1 right; the controls of a
    // column stack from the top in the table's order), whole numbers, decimals shown.
    const char* objectName = nullptr;
    const char* label = nullptr;
    EffectPage page = EffectPage::Filters;
    int column = 0;
    bool whole = false;
    int shownDecimals = 2;
    // The slider's own range where no unit has the parameter or the slider shows less of it.
    std::optional<EffectRange> range = std::nullopt;
    // Decimals of the value's text in the FX section and the snapshot.
    int decimals = 2;
    // Field in an FX section line and in the snapshot; -1: not in that text.
    int fileField = -1;
    int snapshotField = -1;
    // The resets set the control back to its starting value (the channel's neutral setting);
    // some only where the autotune controller exists.
    bool resets = false;
    bool resetNeedsAutotune = false;
    // Undo: the name a slider's commit and applier carry in the history ("Distortion":
    // PU_Distortion, UR_Distortion); null for the autotune controls, which have no commit.
    const char* undoName = nullptr;
    // The random effect: the kind of change that draws this control (-1: never drawn), its
    // place among that kind's controls, and a top below the slider's own maximum.
    int randomKind = -1;
    int randomStep = 0;
    std::optional<float> randomMax = std::nullopt;
};

// A name for one row's place in an array indexed by the control table (`fx.distSlider` for
// `fx.sliders[row]`), kept for the callers that name a control. A control needs none.
template <class T>
class RowName {
public:
    RowName() = default;
    RowName(const RowName&) = delete;
    RowName& operator=(const RowName&) = delete;
    void Bind(T& place) { place_ = &place; }
    operator T&() const { return *place_; }
    // Writes through to the bound place.
    RowName& operator=(const T& value) {
        *place_ = value;
        return *this;
    }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return *place_;
    }
    auto& operator*() const
        requires std::is_pointer_v<T>
    {
        return **place_;
    }

private:
    T* place_ = nullptr;
};

// A row as the rack reads it: the written fields, the range and starting value from the unit,
// and the named places of the control where it has names.
struct EffectControl : EffectControlRow {
    float min = 0, max = 0, start = 0;
    // The value of the resets; nothing: the control is not reset.
    std::optional<float> reset = std::nullopt;
    // The control's names for its slider and its undo baseline, null where it has none; the
    // rack itself goes by the row (`fx.sliders[row]`, `channel.baselines[row]`).
    RowName<engine::Slider*> Effects::*slider = nullptr;
    RowName<float> FxChannel::*baseline = nullptr;
};

// The kinds of change of the random effect; the autotune kind exists only with the controller.
inline constexpr int kRandomReverbKind = 6;
inline constexpr int kRandomAutotuneKind = 8;
inline constexpr int kRandomKinds = 9;

// The table, in the order of the project file's FX section (the order the controls are read back).
std::span<const EffectControl> EffectControls();
// The row of the control with that object name; -1 when there is none.
int FindEffectControl(std::string_view objectName);
// Binds the names of the rack's and a channel's controls to their rows' places.
void BindControlNames(Effects& fx);
void BindControlNames(FxChannel& ch);

// The fields of the two texts: a line of the FX section has 22 (older files 20), the snapshot 19.
inline constexpr int kFileFields = 22;
inline constexpr int kOldFileFields = 20;
inline constexpr int kFileReverbField = 19;
inline constexpr int kSnapshotFields = 19;
inline constexpr int kSnapshotReverbField = 16;
