// Row shift, mute and solo of the selected rows.

#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"

namespace {

// The shift slider's positions 0 to 5.
constexpr float kShifts[6] = {0, 0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.75f};
// Runs parallel to kShifts: one slider position indexes both, so position 2 stores a third of a
// step and shows "+1/3". Change the two arrays together.
const char* const kShiftLabels[6] = {"", "+1/4", "+1/3", "+1/2", "+2/3", "+3/4"};


}  // namespace

static std::string ShiftsText(KovraBase& kv) {
    std::string s;
    KV_Pattern* P = kv.CurrentPattern();
    for (int i = 0; i < kv.RowCount(); ++i) {
        float v = P && i < static_cast<int>(P->shift.size()) ? P->shift[static_cast<size_t>(i)] : 0;
        s += engine::FormatGeneral(v) + ",";
    }
    return s;
}

// An index out of range or a row without a toggle counts as not selected, so callers need no check
// of their own.
bool KovraBase::RowSelected(int i) const {
    return i >= 0 && i < static_cast<int>(rowSel.size()) && rowSel[static_cast<size_t>(i)] &&
           rowSel[static_cast<size_t>(i)]->IsOn();
}

// Only the upper bound is tested; callers pass an index of 0 or more.
static void SetLabel(KovraBase& kv, int i, const std::string& text) {
    if (i < static_cast<int>(kv.rowText.size()) && kv.rowText[static_cast<size_t>(i)])
        kv.rowText[static_cast<size_t>(i)]->SetText(text);
}

void KovraBase::SliderShift(float num) {
    std::string before = ShiftsText(*this);
    const int k = static_cast<int>(num);
    KV_Pattern* P = CurrentPattern();
    for (int i = 0; i < RowCount(); ++i) {
        if (!RowSelected(i) || k < 0 || k > 5 || !P || i >= static_cast<int>(P->shift.size())) continue;
        P->shift[static_cast<size_t>(i)] = kShifts[k];
        // A muted row takes the new shift but goes on showing "M".
        SetLabel(*this, i, mute[static_cast<size_t>(i)] ? "M" : kShiftLabels[k]);
    }
    Push("UR_SliderShift", &KovraBase::UR_SliderShift, std::move(before), ShiftsText(*this));
}

// A field that is absent or does not parse leaves that row's shift as it was. Every row is
// relabelled either way.
void KovraBase::UR_SliderShift(const std::string& arg) {
    auto fields = engine::SplitText(arg, ',');
    KV_Pattern* P = CurrentPattern();
    for (int r = 0; r < RowCount(); ++r) {
        if (r < static_cast<int>(fields.size()) && P && r < static_cast<int>(P->shift.size()))
            if (auto v = engine::ParseDecimal(fields[static_cast<size_t>(r)]))
                P->shift[static_cast<size_t>(r)] = static_cast<float>(*v);
        LabelRow(r);
    }
}

void KovraBase::MuteOrUnmuteRow(int i) {
    if (i < 0 || i >= static_cast<int>(mute.size())) return;
    if (mute[static_cast<size_t>(i)]) {
        mute[static_cast<size_t>(i)] = false;
        LabelRow(i);
    } else {
        mute[static_cast<size_t>(i)] = true;
        SetLabel(*this, i, "M");
    }
}

// Unlike MuteOrUnmuteRow this sets a fixed state, so Solo can call it on a row that is already
// muted.
void KovraBase::MuteRow(int i) {
    if (i < 0 || i >= static_cast<int>(mute.size())) return;
    mute[static_cast<size_t>(i)] = true;
    SetLabel(*this, i, "M");
}

void KovraBase::SoloRow(int i) {
    if (i < 0 || i >= static_cast<int>(mute.size())) return;
    mute[static_cast<size_t>(i)] = false;
    LabelRow(i);
}

void KovraBase::Mute() {
    std::string list;
    for (int i = 0; i < RowCount(); ++i) {
        if (!RowSelected(i)) continue;
        if (!list.empty()) list += ",";
        list += std::to_string(i);
        MuteOrUnmuteRow(i);
    }
    // Toggling is its own inverse, so the same list of rows serves as both the undo and the redo
    // argument.
    if (!list.empty()) Push("UR_Mute", &KovraBase::UR_Mute, list, list);
}

// Flips each listed row, so "1,3" mutes rows 1 and 3 or brings them back, depending on their
// present state. A field that is not a number is skipped, and MuteOrUnmuteRow drops an index out
// of range.
void KovraBase::UR_Mute(const std::string& arg) {
    for (const std::string& field : engine::SplitText(arg, ','))
        if (auto i = engine::ParseInt(field)) MuteOrUnmuteRow(*i);
}

bool KovraBase::IsAnyRowSelected() const {
    for (int i = 0; i < RowCount(); ++i)
        if (RowSelected(i)) return true;
    return false;
}

// `solo` true means the next press isolates the selected rows; false means it unmutes everything.
// With no row selected a press always takes the unmuting branch.
void KovraBase::Solo() {
    std::vector<bool> before = mute;
    if (solo && IsAnyRowSelected()) {
        solo = false;
        for (int i = 0; i < RowCount(); ++i) {
            if (RowSelected(i)) SoloRow(i);
            else MuteRow(i);
        }
        if (soloButtonText) soloButtonText->SetText("Un-Mute\nAll");
    } else {
        solo = true;
        for (int i = 0; i < RowCount(); ++i)
            if (mute[static_cast<size_t>(i)]) SoloRow(i);
        if (soloButtonText) soloButtonText->SetText("Solo\nRow");
    }
    // Only rows whose state really changed are recorded, since undo flips them. With four rows,
    // row 1 selected and row 3 already muted, the list is "0,2"; adding row 3 would make undo
    // unmute it.
    std::string changed;
    for (int i = 0; i < RowCount(); ++i) {
        if (before[static_cast<size_t>(i)] == mute[static_cast<size_t>(i)]) continue;
        if (!changed.empty()) changed += ",";
        changed += std::to_string(i);
    }
    if (!changed.empty()) Push("UR_Mute", &KovraBase::UR_Mute, changed, changed);
}

// Applies to the sources of the row's 16 steps and passes over steps that have no note.
void KovraBase::PanRow(int i, float pan) {
    for (int j = 0; j < 16; ++j)
        if (KV_Note* n = NoteAt(i, j)) n->Source().SetPan(pan);
}
