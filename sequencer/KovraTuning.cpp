// Tunings and scales: the pitch slider's value as a playback rate, and the two dropdowns.

#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"
#include "sequencer/Tuning.h"
#include "workspace/AppControls.h"

namespace {

// A missing dropdown reads as empty text, so the callers can pass the result on without testing
// the pointer.
std::string SelectedText(const engine::Dropdown* d) { return d ? d->OptionText(d->Value()) : std::string(); }

}  // namespace

float KovraBase::GetCorrectPitch(float pitchValue) {
    return tuning::RateFor(SelectedText(tuningDrop), SelectedText(scaleDrop), pitchValue, true);
}

float KovraBase::CheckScales(float pitchSliVal) { return tuning::SnapToScale(SelectedText(scaleDrop), pitchSliVal); }

// Takes the scale by its index instead of from the dropdown's selection, so a note's own scale can
// be applied.
float KovraBase::CheckScalesPerNote(int scaleVal, float pitchSliVal) {
    return tuning::SnapToScale(scaleDrop ? scaleDrop->OptionText(scaleVal) : std::string(), pitchSliVal);
}

float KovraBase::GetJustPitch(float val) { return tuning::GetJustPitch(val); }

// Gives the tuning to every switched-on cell and sets its playback rate again from the note's own
// scale and slider value, not from the scale now selected. Cells that are off keep their old
// tuning.
void KovraBase::TuningDropdown(int xIndex) {
    const std::string text = tuningDrop ? tuningDrop->OptionText(xIndex) : std::string();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            KV_Note* n = CellOn(i, j) ? NoteAt(i, j) : nullptr;
            if (!n) continue;
            n->tuning = xIndex;
            const std::string scaleText = scaleDrop ? scaleDrop->OptionText(n->scale) : std::string();
            n->Source().SetPitch(tuning::RateFor(text, scaleText, n->pitchSli, false));
        }
    // Precise tuning needs a slider that accepts fractions and goes with no scale, so the scale
    // dropdown returns to its first option.
    if (xIndex == tuning::kPreciseTuning) {
        if (scaleDrop) scaleDrop->SetValue(0);
        if (pitchSli) pitchSli->SetWholeNumbers(false);
        if (pitchHandleText) pitchHandleText->SetFontSize(8);
    } else {
        if (pitchSli) pitchSli->SetWholeNumbers(true);
        if (pitchHandleText) pitchHandleText->SetFontSize(12);
    }
}

// Stores the scale on the switched-on notes without changing their playback rate here. The pitch
// slider then takes the scale's range and returns to 0; if the scale has no range, the slider and
// the tuning are left alone.
void KovraBase::ScaleDropdown(int xIndex) {
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j)
            if (KV_Note* n = CellOn(i, j) ? NoteAt(i, j) : nullptr) n->scale = xIndex;
    const std::string text = scaleDrop ? scaleDrop->OptionText(xIndex) : std::string();
    float lo = 0, hi = 0;
    if (!tuning::SliderRange(text, lo, hi) || !pitchSli) return;
    pitchSli->SetMinValue(lo);
    pitchSli->SetMaxValue(hi);
    pitchSli->SetValue(0);
    if (text == tuning::kScaleOptions[0]) return;  // no scale keeps precise tuning
    // The other half of the rule in TuningDropdown: choosing a real scale moves the tuning off
    // precise.
    if (SelectedText(tuningDrop) == tuning::kTuningOptions[tuning::kPreciseTuning]) tuningDrop->SetValue(0);
}

void KovraBase::PU_TuningDropDown() { StartRoutine(PU_Tuning()); }

// Waits half a second, then records one undo step from the last recorded pair to the present one.
// Going from tuning 0 to 2 with scale 1 gives "0,1" and "2,1".
engine::Routine KovraBase::PU_Tuning() {
    co_await engine::WaitSeconds{0.5};
    std::string before = std::to_string(beforeTuning) + "," + std::to_string(beforeScale);
    const int t = tuningDrop ? tuningDrop->Value() : 0;
    const int s = scaleDrop ? scaleDrop->Value() : 0;
    std::string after = std::to_string(t) + "," + std::to_string(s);
    std::string notesNow = Pattern2String();
    std::string notesBefore = EndPendingNotes(pendingTuning_, notesNow);
    // The pattern's text goes along with the indices because the dropdowns also change the notes.
    if (gc)
        gc->UndoPush(OpWithNotes("UR_TuningDropDown", &KovraBase::UR_TuningDropDown, before, after, notesBefore, notesNow),
                     before, after);
    // The present pair becomes the starting point of the next undo step.
    beforeTuning = t;
    beforeScale = s;
}

void KovraBase::UR_TuningDropDown(const std::string& arg) {
    size_t comma = arg.find(',');
    if (comma == std::string::npos) return;
    auto t = engine::ParseInt(arg.substr(0, comma));
    auto s = engine::ParseInt(arg.substr(comma + 1));
    // Both numbers must parse before either dropdown moves, so a malformed argument changes
    // nothing.
    if (!t || !s) return;
    if (tuningDrop) tuningDrop->SetValue(*t);
    if (scaleDrop) scaleDrop->SetValue(*s);
    // Read back from the dropdowns, so the next undo step starts from what they really hold.
    beforeTuning = tuningDrop ? tuningDrop->Value() : 0;
    beforeScale = scaleDrop ? scaleDrop->Value() : 0;
}
