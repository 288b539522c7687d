// What a finger does on the grid: taps in the three edit modes, the note-control sliders, the
// roll speed, selections and bulk edits. Every edit is one entry of the global undo history.

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "sequencer/Tuning.h"
#include "workspace/AppControls.h"
#include "workspace/WindowController.h"

namespace {


std::string ValueText(float v) { return engine::FormatGeneral(v); }
float Value(const engine::Slider* s) { return s ? s->Value() : 0.0f; }
int Value(const engine::Dropdown* d) { return d ? d->Value() : 0; }
// These two overloads skip a missing control, so loading a sound or undoing one still sets the
// others.
void SetValue(engine::Slider* s, float v) {
    if (s) s->SetValue(v);
}
void SetValue(engine::Dropdown* d, int v) {
    if (d) d->SetValue(v);
}

}  // namespace

// Without a toggle the grid counts as being in edit mode.
bool KovraBase::InCreateMode() const { return createModeTog && createModeTog->IsOn(); }

// --- taps --------------------------------------------------------------------------------------

void KovraBase::TogPointerDown() {
    // Marks the next toggle change as made by a finger. TogFunc clears the mark when it handles
    // the tap, and FalsePointer clears it after half a second, so a press that never became a tap
    // does not mark a later change made by code.
    pointerWasDown = true;
    StartRoutine(FalsePointer());
}

engine::Routine KovraBase::FalsePointer() {
    co_await engine::WaitSeconds{0.5};
    pointerWasDown = false;
}

// Fills the cell's note from the controls and paints the cell to match. It records no undo entry,
// which is left to the callers. samp must not be null.
void KovraBase::MakeNoteFromControls(int i, int j) {
    KV_Note* n = NoteAt(i, j);
    if (!n) return;
    const float pitchValue = Value(pitchSli);
    // The note gets both numbers: the rate after tuning, which it plays at, and the raw slider
    // value, which lets a later load put the slider back.
    const float rate = GetCorrectPitch(pitchValue);
    const float level = Value(levelSli);
    const engine::Color c = GetHSV(rate, level, true);
    if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Set(c, samp->sprite);
    n->Create(*samp, level, Value(panSli), rate, Value(nudgeSli), c, Value(rollSli), rollSpeed, Value(lengthSli),
              Value(tuningDrop), Value(scaleDrop), pitchValue);
}

void KovraBase::CreateNote(int i, int j) { MakeNoteFromControls(i, j); }

// Reacts to a cell being switched on, by a finger or by code. Switching off does nothing here. In
// create mode a change by code adds or removes the note at once, while a finger's change is left
// to TogPointerClick. In edit mode an empty cell gets a note.
void KovraBase::TogFunc(bool togOn, int i, int j, bool byFinger) {
    if (!togOn) return;
    KV_Note* n = NoteAt(i, j);
    const bool finger = pointerWasDown || byFinger;
    if (InCreateMode()) {
        if (finger) {
            pointerWasDown = false;  // the click that follows makes the edit
        } else if (n) {
            // An active note is removed, and so is the cell's content when no clip is chosen, as
            // there would be nothing to create from.
            if (n->active || !samp->clip) {
                n->Delete();
                if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Reset();
            } else {
                MakeNoteFromControls(i, j);
            }
        }
        SetCell(i, j, false);  // in create mode no cell stays on
        return;
    }
    if (n && !n->active && samp->clip) {
        // Only a finger's note is its own undo entry. Bulk edits that switch cells on record the
        // whole pattern themselves.
        if (finger) {
            std::string before = Pattern2String();
            CreateNote(i, j);
            PushPatternEdit(std::move(before), Pattern2String());
        } else {
            CreateNote(i, j);
        }
    }
    pointerWasDown = false;
}

// Writes ten fields: list, sample, pan, pitch, level, roll, roll speed, length, tuning, scale.
// UR_LoadSound reads them by position, so keep the order in step.
std::string KovraBase::LoadSoundText() {
    return std::to_string(Value(kovraDrop)) + "," + ValueText(Value(sampSli)) + "," + ValueText(Value(panSli)) + "," +
           ValueText(Value(pitchSli)) + "," + ValueText(Value(levelSli)) + "," + ValueText(Value(rollSli)) + "," + ValueText(rollSpeed) + "," +
           ValueText(Value(lengthSli)) + "," + std::to_string(Value(tuningDrop)) + "," + std::to_string(Value(scaleDrop));
}

// Finishes a tap in one of three ways: it loads the cell's sound into the controls, creates or
// deletes a note, or records the changed selection. wasOn and hadNote describe the cell before the
// tap, since the tap itself may already have switched it and made a note.
void KovraBase::TogPointerClick(int i, int j, bool wasOn, bool hadNote) {
    KV_Note* n = NoteAt(i, j);
    if (!n) return;
    if (loadSoundTog && loadSoundTog->IsOn()) {
        // Loading works for one tap. The toggle goes off even if the cell turns out to be empty.
        loadSoundTog->SetIsOn(false);
        if (!hadNote || !n->active) return;
        const std::string before = LoadSoundText();
        const std::string notesBefore = Pattern2String();
        const bool packsBefore = byPack && byPack->IsOn();
        // The controls' change handlers edit the selected notes, and the tap has just selected this
        // one: it leaves the selection while its settings go into the controls, so that it never
        // changes itself.
        KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
        const bool cellOn = CellOn(i, j);
        // Done without notifying, so that TogFunc does not run for this temporary change.
        if (cellOn) cell->tog->SetIsOnWithoutNotify(false);
        SetValue(nudgeSli, n->nudge);
        SetValue(panSli, n->Pan());
        // Tuning and scale go in before the pitch, because SliderPitch reads both dropdowns when
        // it works out the rate.
        SetValue(tuningDrop, n->tuning);
        SetValue(scaleDrop, n->scale);
        SetValue(levelSli, n->vol);
        SetValue(rollSli, n->roll);
        SetRollSpeed(n->rollSpeed);
        SetValue(lengthSli, n->length);
        SetSample(*n);
        const float rate = n->Rate();
        // A note with a tuning, a scale or a stored slider value of at least one semitone uses
        // that stored value. Otherwise the position is worked back from the playing rate: a rate
        // of kSemitone squared gives 2. A rate of 0 or less has no usable logarithm and gives 0.
        if (n->tuning != 0 || n->scale != 0 || std::trunc(n->pitchSli) != 0)
            SetValue(pitchSli, n->pitchSli);
        else
            SetValue(pitchSli, rate > 0 ? static_cast<float>(std::log(rate) / std::log(tuning::kSemitone)) : 0.0f);
        ShowSampleButton(n->sprite, GetHSV(GetCorrectPitch(Value(pitchSli)), Value(levelSli), true),
                         n->Clip() ? n->Clip()->Name() : std::string());
        if (cellOn) cell->tog->SetIsOnWithoutNotify(true);
        const std::string after = LoadSoundText();
        const std::string notesAfter = Pattern2String();
        const bool packsAfter = byPack && byPack->IsOn();
        if (gc) {
            // Undo also brings back the chooser's by-pack state that loading the sound changed.
            UndoRedo::Function restore =
                OpWithNotes("UR_LoadSound", &KovraBase::UR_LoadSound, before, after, notesBefore, notesAfter);
            // The original call is kept and wrapped, so the pack switch is set first and the
            // stored list index is then applied to the right kind of list.
            auto call = restore.call;
            restore.call = [this, call, before, after, packsBefore, packsAfter](const std::string& text) {
                // The text tells redo from undo. If both texts are equal they cannot be told
                // apart, and the state from before the load is used.
                const bool packs = text == after && before != after ? packsAfter : packsBefore;
                if (byPack && byPack->IsOn() != packs) byPack->SetIsOn(packs);
                call(text);
            };
            gc->UndoPush(std::move(restore), before, after);
        }
        if (sampSrc) sampSrc->Play();
        if (sampSrc && sampSrc->Clip()) engine::Log::Info(sampSrc->Clip()->Name());
        return;
    }
    if (InCreateMode()) {
        CreateOrDeleteNote(i, j);
        return;
    }
    // A tap that has just created a note was recorded by TogFunc, so only taps on notes that were
    // there before get a selection entry.
    if (hadNote && n->active) {
        auto word = [](bool b) { return std::string(b ? "True" : "False"); };
        const std::string cell = "," + std::to_string(i) + "," + std::to_string(j);
        // Tapping the selected cell 2,5 stores "True,2,5" for undo and "False,2,5" for redo.
        Push("UR_EditPointerDown", &KovraBase::UR_EditPointerDown, word(wasOn) + cell, word(!wasOn) + cell);
    }
}

// The create-mode tap as one undo entry. It makes the same choice as TogFunc: remove an active
// note, otherwise create one if there is a clip.
void KovraBase::CreateOrDeleteNote(int i, int j) {
    KV_Note* n = NoteAt(i, j);
    if (!n) return;
    std::string before = Pattern2String();
    if (n->active || !samp->clip) {
        n->Delete();
        if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Reset();
    } else {
        MakeNoteFromControls(i, j);
    }
    PushPatternEdit(std::move(before), Pattern2String());
}

// Sets the cell to the state named in the text. Any word other than "True" switches it off.
void KovraBase::UR_EditPointerDown(const std::string& arg) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 3) return;
    auto i = engine::ParseInt(f[1]);
    auto j = engine::ParseInt(f[2]);
    if (!i || !j) return;
    SetCell(*i, *j, f[0] == "True");
}

void KovraBase::UR_LoadSound(const std::string& arg) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 10) return;
    auto pack = engine::ParseInt(f[0]);
    auto tun = engine::ParseInt(f[8]);
    auto sca = engine::ParseInt(f[9]);
    std::optional<double> v[8];
    for (int k = 1; k <= 7; ++k) v[k] = engine::ParseDecimal(f[static_cast<size_t>(k)]);
    // All ten fields must parse before the first control moves, so a damaged text leaves the
    // controls as they were.
    if (!pack || !tun || !sca) return;
    for (int k = 1; k <= 7; ++k)
        if (!v[k]) return;
    // The list goes before the sample position, because choosing a list sets the slider's range.
    SetValue(kovraDrop, *pack);
    SetValue(sampSli, static_cast<float>(*v[1]));
    SetValue(panSli, static_cast<float>(*v[2]));
    SetValue(pitchSli, static_cast<float>(*v[3]));
    SetValue(levelSli, static_cast<float>(*v[4]));
    SetValue(rollSli, static_cast<float>(*v[5]));
    SetRollSpeed(static_cast<float>(*v[6]));
    SetValue(lengthSli, static_cast<float>(*v[7]));
    SetValue(tuningDrop, *tun);
    SetValue(scaleDrop, *sca);
}

// --- note sliders ------------------------------------------------------------------------------

void KovraBase::TakeDragSnapshot() {
    // Only the user's changes in edit mode, once per drag, before any note changes.
    if (!InCreateMode() && patternSave.empty()) patternSave = Pattern2String();
}

// The slider handlers also run when code sets a value, as in undo or loading a sound. Only a
// slider being held counts as the user's drag and may take the snapshot.
static bool UserMoves(const engine::Slider* s) { return s && s->IsHeld(); }

// Applies the level to the preview sound, the sample button and the selected active notes. The
// snapshot comes first, as it must hold the notes from before the change.
void KovraBase::SliderLevel(float input) {
    if (UserMoves(levelSli)) TakeDragSnapshot();
    if (sampButton && sampSrc)
        if (auto* img = sampButton->GetComponent<engine::Image>())
            img->SetColor(engine::HsvToRgb(0.25f * sampSrc->Pitch(), 0.18f, 1, input));
    if (sampSrc) sampSrc->SetVolume(input);
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            KV_Note* n = CellOn(i, j) ? NoteAt(i, j) : nullptr;
            if (!n || !n->active) continue;
            // The hue follows the note's rate and the alpha its level: a rate of 1 gives hue 0.25
            // and a rate of 2 gives 0.5.
            const engine::Color c = engine::HsvToRgb(0.25f * n->Rate(), 0.18f, 1, input);
            if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Set(c, n->sprite);
            n->Level(input, c);
        }
}

// Applies the pitch to the preview sound, the sample button and the selected notes, using the
// tuning and scale now shown in the dropdowns.
void KovraBase::SliderPitch(float num) {
    if (UserMoves(pitchSli)) TakeDragSnapshot();
    const std::string tuningText = tuningDrop ? tuningDrop->OptionText(tuningDrop->Value()) : std::string();
    const std::string scaleText = scaleDrop ? scaleDrop->OptionText(scaleDrop->Value()) : std::string();
    // The tuning rule of GetCorrectPitch, without its cut to whole semitones.
    const float rate = tuning::RateFor(tuningText, scaleText, num, false);
    // Precise tuning shows one decimal, so 3.26 reads as 3.3. Other tunings show the value that
    // CheckScales returns.
    const std::string handle =
        tuningText == tuning::kTuningOptions[tuning::kPreciseTuning] ? engine::FormatFixed(num, 1) : ValueText(CheckScales(num));
    if (pitchHandleText) pitchHandleText->SetText(handle);
    if (sampButton)
        if (auto* img = sampButton->GetComponent<engine::Image>())
            img->SetColor(engine::HsvToRgb(0.25f * rate, 0.18f, 1, img->GetColor().a));
    if (sampSrc) sampSrc->SetPitch(rate);
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            KV_Note* n = CellOn(i, j) ? NoteAt(i, j) : nullptr;
            if (!n) continue;
            // The note's own alpha is kept, because it shows the level, which a pitch change must
            // not touch.
            const engine::Color c = engine::HsvToRgb(0.25f * rate, 0.18f, 1, n->color.a);
            if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Set(c, n->sprite);
            n->Pitch(rate, c);
            // The raw slider value is stored beside the rate, so TogPointerClick can put the
            // slider back when this sound is loaded.
            n->pitchSli = num;
        }
}

// Calls f with the note of each selected cell. Rows missing from arr, empty cell slots and cells
// without a toggle are skipped, so f always gets a real note.
template <class F>
static void ForSelectedNotes(KovraBase& kv, F&& f) {
    for (int i = 0; i < kv.RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            if (i >= static_cast<int>(kv.arr.size()) || !kv.arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) continue;
            auto* cell = kv.arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!cell->tog || !cell->tog->IsOn()) continue;
            if (KV_Note* n = kv.NoteAt(i, j)) f(*n);
        }
}

// As in the three handlers below, the snapshot is taken before the notes change, and the value
// then goes to the whole selection.
void KovraBase::SliderRoll(float num) {
    if (UserMoves(rollSli)) TakeDragSnapshot();
    ForSelectedNotes(*this, [num](KV_Note& n) { n.roll = num; });
}

void KovraBase::SliderLength(float num) {
    if (UserMoves(lengthSli)) TakeDragSnapshot();
    ForSelectedNotes(*this, [num](KV_Note& n) { n.length = num; });
}

void KovraBase::SliderNudge(float input) {
    if (UserMoves(nudgeSli)) TakeDragSnapshot();
    ForSelectedNotes(*this, [input](KV_Note& n) { n.nudge = input; });
}

void KovraBase::SliderPan(float input) {
    if (UserMoves(panSli)) TakeDragSnapshot();
    // Pan is kept in the note's audio source, not in a field of the note like roll, length and
    // nudge.
    ForSelectedNotes(*this, [input](KV_Note& n) { n.Source().SetPan(input); });
}

// Turns a finished slider move into one undo entry and makes the new value the baseline for the
// next. In create mode the texts hold just the number. In edit mode they hold the pattern too,
// since the move also changed the selected notes.
void KovraBase::CommitSlider(engine::Slider* s, float& baseline, const char* name,
                         void (KovraBase::*applier)(const std::string&)) {
    const float value = Value(s);
    if (InCreateMode()) {
        Push(name, applier, ValueText(baseline), ValueText(value));
    } else if (gc) {
        const std::string now = Pattern2String();
        // The text is pattern, "^", value. Moving from 0.5 to 0.8 stores the old pattern with
        // "^0.5" for undo and the new one with "^0.8" for redo. Without a snapshot from a drag,
        // both sides carry the present pattern.
        std::string before = (patternSave.empty() ? now : patternSave) + "^" + ValueText(baseline);
        std::string after = now + "^" + ValueText(value);
        // The pattern string in the texts goes back into the pattern it was taken from.
        UndoRedo::Function f{std::string(className_) + "::" + name, [this, target = CurrentIdentity(), applier](const std::string& text) {
                                 WithPattern(target, [&] { (this->*applier)(text); });
                             }};
        gc->UndoPush(std::move(f), std::move(before), std::move(after));
        // An empty snapshot is what lets TakeDragSnapshot store a fresh one for the next drag.
        patternSave.clear();
    }
    baseline = value;
}

// Each of these commits pairs a slider with its own baseline and with the UR_ method that reads
// the text back.
void KovraBase::PU_SliderLevel() { CommitSlider(levelSli, beforeLevel, "UR_SliderLevel", &KovraBase::UR_SliderLevel); }
void KovraBase::PU_SliderPitch() { CommitSlider(pitchSli, beforePitch, "UR_SliderPitch", &KovraBase::UR_SliderPitch); }
void KovraBase::PU_SliderRoll() { CommitSlider(rollSli, beforeRoll, "UR_SliderRoll", &KovraBase::UR_SliderRoll); }
void KovraBase::PU_SliderLength() { CommitSlider(lengthSli, beforeLength, "UR_SliderLength", &KovraBase::UR_SliderLength); }
void KovraBase::PU_SliderNudge() { CommitSlider(nudgeSli, beforeNudge, "UR_SliderNudge", &KovraBase::UR_SliderNudge); }
void KovraBase::PU_SliderPan() { CommitSlider(panSli, beforePan, "UR_SliderPan", &KovraBase::UR_SliderPan); }

// Undoes or redoes a slider move from either text form: a number alone, or pattern, "^" and
// number.
void KovraBase::ApplySliderText(engine::Slider* s, float& baseline, const std::string& arg) {
    if (!s) return;
    auto parts = engine::SplitText(arg, '^');
    auto v = engine::ParseDecimal(parts.size() >= 2 ? parts[1] : parts[0]);
    if (!v) return;  // a text whose number does not read changes nothing
    s->SetValue(static_cast<float>(*v));
    baseline = s->Value();
    // The pattern goes in last. Setting the slider runs its handler, which writes one value to all
    // selected notes, and this then restores the value each note had.
    if (parts.size() >= 2) String2Pattern(parts[0]);
}

void KovraBase::UR_SliderLevel(const std::string& arg) { ApplySliderText(levelSli, beforeLevel, arg); }
void KovraBase::UR_SliderPitch(const std::string& arg) { ApplySliderText(pitchSli, beforePitch, arg); }
void KovraBase::UR_SliderRoll(const std::string& arg) { ApplySliderText(rollSli, beforeRoll, arg); }
void KovraBase::UR_SliderLength(const std::string& arg) { ApplySliderText(lengthSli, beforeLength, arg); }
void KovraBase::UR_SliderNudge(const std::string& arg) { ApplySliderText(nudgeSli, beforeNudge, arg); }
void KovraBase::UR_SliderPan(const std::string& arg) { ApplySliderText(panSli, beforePan, arg); }

// --- roll speed --------------------------------------------------------------------------------

void KovraBase::SetRollSpeedOfSelection() {
    // Copies the present roll speed to the selected notes, without an undo entry.
    const float speed = rollSpeed;
    ForSelectedNotes(*this, [speed](KV_Note& n) { n.rollSpeed = speed; });
}

// In this and the next two handlers the off event is ignored, and the toggle that comes on decides
// the speed.
void KovraBase::RollSpeedPoint5(bool on) {
    if (!on) return;
    rollSpeed = 0.5f;
    SetRollSpeedOfSelection();
}

void KovraBase::RollSpeed1(bool on) {
    if (!on) return;
    rollSpeed = 1;
    SetRollSpeedOfSelection();
}

void KovraBase::RollSpeed2(bool on) {
    if (!on) return;
    rollSpeed = 2;
    SetRollSpeedOfSelection();
}

void KovraBase::PU_RollSpeed(bool on) {
    if (on) StartRoutine(PU_RollSpeedHelper());
}

// The speed is read after the half-second wait, so the entry records what the toggles have settled
// on by then.
engine::Routine KovraBase::PU_RollSpeedHelper() {
    co_await engine::WaitSeconds{0.5};
    Push("UR_RollSpeed", &KovraBase::UR_RollSpeed, ValueText(beforeRollSpeed), ValueText(rollSpeed));
    beforeRollSpeed = rollSpeed;
}

void KovraBase::UR_RollSpeed(const std::string& arg) {
    auto v = engine::ParseDecimal(arg);
    if (!v) return;
    SetRollSpeed(static_cast<float>(*v));
    // Called directly because SetRollSpeed may switch on a toggle that is already on, which need
    // not run its handler.
    SetRollSpeedOfSelection();
    beforeRollSpeed = rollSpeed;
}

void KovraBase::SetRollSpeed(float val) {
    rollSpeed = val;
    // The limits lie a little below 2, 1 and 0.5, so a value that comes back slightly low still
    // finds its toggle: 1.95 gives toggle 2 and 0.45 gives toggle 0. At 0.4 or less no toggle is
    // switched on.
    int which = val > 1.9f ? 2 : val > 0.9f ? 1 : val > 0.4f ? 0 : -1;
    if (which >= 0 && rollSpeedTogs[static_cast<size_t>(which)]) rollSpeedTogs[static_cast<size_t>(which)]->SetIsOn(true);
}

// --- selections and bulk edits -------------------------------------------------------------------

static bool RowOn(const KovraBase& kv, int i) {
    // A row without a selector counts as not selected, so the bulk selections below leave it out.
    return i < static_cast<int>(kv.rowSel.size()) && kv.rowSel[static_cast<size_t>(i)] &&
           kv.rowSel[static_cast<size_t>(i)]->IsOn();
}

// Adds the active notes of the selected rows to the selection. Cells already on stay on.
void KovraBase::SelectActive() {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; RowOn(*this, i) && j < 16; ++j)
            if (KV_Note* n = NoteAt(i, j); n && n->active) SetCell(i, j, true);
    PushPatternEdit(std::move(before), Pattern2String());
}

// Switching on an empty cell can reach TogFunc, which creates a note there from the controls when
// a clip is chosen. The pattern texts around the loop make the whole sweep one undo entry.
void KovraBase::SelectEmpty() {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; RowOn(*this, i) && j < 16; ++j)
            if (KV_Note* n = NoteAt(i, j); n && !n->active) SetCell(i, j, true);
    PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::SelectRandom() {
    std::string before = Pattern2String();
    const bool create = InCreateMode();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; RowOn(*this, i) && j < 16; ++j) {
            KV_Note* n = NoteAt(i, j);
            // Create mode considers empty cells, to fill them. Edit mode considers active notes,
            // to select them.
            if (!n || n->active == create) continue;
            // Draws of 0 to 3 pass, so roughly one candidate in four is switched on.
            if (engine::Random::Shared().Range(0, 15) <= 3) SetCell(i, j, true);
        }
    PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::DeleteNotes() {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            if (!CellOn(i, j)) continue;
            if (KV_Note* n = NoteAt(i, j)) n->Delete();
            arr[static_cast<size_t>(i)][static_cast<size_t>(j)]->Reset();
            // The cell is also taken out of the selection, so later slider moves do not act on the
            // emptied place.
            SetCell(i, j, false);
        }
    PushPatternEdit(std::move(before), Pattern2String());
}

// Switches the selected cells off and returns their places as row,column pairs: cells 0,4 and 2,5
// give "0,4,2,5". With nothing selected the text is empty.
static std::string TurnOffSelected(KovraBase& kv) {
    std::string list;
    for (int i = 0; i < kv.RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            if (i >= static_cast<int>(kv.arr.size())) continue;
            KV_Tog* cell = kv.arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!cell || !cell->tog || !cell->tog->IsOn()) continue;
            cell->tog->SetIsOn(false);
            if (!list.empty()) list += ",";
            list += std::to_string(i) + "," + std::to_string(j);
        }
    return list;
}

// No note changes, so the entry holds the list of cells instead of whole patterns. The word "none"
// marks the redo side.
void KovraBase::SelectNone() {
    std::string before = TurnOffSelected(*this);
    Push("UR_SelectNone", &KovraBase::UR_SelectNone, std::move(before), "none");
}

void KovraBase::UR_SelectNone(const std::string& arg) {
    // An empty list means that nothing had been selected, so there is nothing to bring back.
    if (arg.empty()) return;
    if (arg == "none") {
        TurnOffSelected(*this);
        return;
    }
    auto f = engine::SplitText(arg, ',');
    // Reads two fields at a time. The k + 1 test drops a last field without a partner.
    for (size_t k = 0; k + 1 < f.size(); k += 2) {
        auto i = engine::ParseInt(f[k]);
        auto j = engine::ParseInt(f[k + 1]);
        if (i && j) SetCell(*i, *j, true);
    }
}

// Switches on every fourth step of the selected rows, starting at num: 1 gives steps 1, 5, 9 and
// 13. A negative num selects nothing.
void KovraBase::SelectSteps(int num) {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = num; RowOn(*this, i) && j >= 0 && j < 16; j += 4) SetCell(i, j, true);
    PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::UR_SelectSteps(const std::string& arg) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 2) return;
    auto s = engine::ParseInt(f[1]);
    if (!s) return;
    // The word "after" switches the steps on, and so does any text in create mode. Otherwise they
    // are switched off.
    const bool turnOn = f[0] == "after" || InCreateMode();
    for (int i = 0; i < RowCount(); ++i)
        for (int j = *s; RowOn(*this, i) && j >= 0 && j < 16; j += 4) SetCell(i, j, turnOn);
    if (turnOn || f[0].empty()) return;
    // The first field may also list cells joined by "-", as in "0-1-2-5,1", where the notes at 0,1
    // and 2,5 are deleted.
    auto cells = engine::SplitText(f[0], '-');
    for (size_t k = 0; k + 1 < cells.size(); k += 2) {
        auto i = engine::ParseInt(cells[k]);
        auto j = engine::ParseInt(cells[k + 1]);
        if (!i || !j) continue;
        if (KV_Note* n = NoteAt(*i, *j)) {
            n->Delete();
            if (*i < static_cast<int>(arr.size()))
                if (KV_Tog* cell = arr[static_cast<size_t>(*i)][static_cast<size_t>(*j)]) cell->Reset();
        }
    }
}

// Records a change of a row's selector. The text carries the state to leave, not the one to reach:
// a row that has just gone on stores "True,3" for undo, and UR_RowOnOff then switches row 3 off.
void KovraBase::RowOnOff(int rowIndex) {
    if (rowIndex < 0 || rowIndex >= RowCount() || !rowSel[static_cast<size_t>(rowIndex)]) return;
    const bool on = rowSel[static_cast<size_t>(rowIndex)]->IsOn();
    const std::string r = "," + std::to_string(rowIndex);
    Push("UR_RowOnOff", &KovraBase::UR_RowOnOff, (on ? "True" : "False") + r, (on ? "False" : "True") + r);
}

void KovraBase::UR_RowOnOff(const std::string& arg) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 2) return;
    auto r = engine::ParseInt(f[1]);
    if (!r || *r < 0 || *r >= RowCount() || !rowSel[static_cast<size_t>(*r)]) return;
    // The negation belongs to the text form written by RowOnOff. Changing one without the other
    // would reverse undo and redo.
    rowSel[static_cast<size_t>(*r)]->SetIsOn(!(f[0] == "True"));
}

// However many rows are cleared, the texts around the loop make them one undo entry.
void KovraBase::ClearSelectedRows() {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i)
        if (RowOn(*this, i)) ClearRow(i);
    PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::ClearAllButton() {
    std::string before = Pattern2String();
    Clear();
    PushPatternEdit(std::move(before), Pattern2String());
}

// Exchanges two notes through tempNote and repaints both cells. If either note or tempNote is
// missing, nothing changes. No undo entry is made here.
void KovraBase::SwapNotes(int i1, int j1, int i2, int j2) {
    KV_Note* a = NoteAt(i1, j1);
    KV_Note* b = NoteAt(i2, j2);
    if (!a || !b || !tempNote) return;
    // The first note must be saved before the next line overwrites it.
    tempNote->Assign(*a);
    a->Assign(*b);
    arr[static_cast<size_t>(i1)][static_cast<size_t>(j1)]->Set(a->color, a->sprite);
    b->Assign(*tempNote);
    arr[static_cast<size_t>(i2)][static_cast<size_t>(j2)]->Set(b->color, b->sprite);
}

// --- create mode: the entries also toggle the edit-tools window -----------------------------------

void Kovra::SelectNoneForCreateMode() {
    // Outside create mode only the switch needs recording. The texts are empty because
    // UR_CreateMode flips the toggle without reading them.
    if (!InCreateMode()) {
        Push("UR_CreateMode", Bind(&Kovra::UR_CreateMode), "", "");
        return;
    }
    // In create mode no cell stays selected, so the selection is switched off and its cells are
    // kept in the undo text.
    std::string before = TurnOffSelected(*this);
    Push("UR_SelectNoneForCreateMode", Bind(&Kovra::UR_SelectNoneForCreateMode), std::move(before), "none");
}

void Kovra::UR_CreateMode(const std::string&) {
    // Undo and redo each flip the create-mode toggle once, and the tools follow it.
    if (createModeTog) createModeTog->SetIsOn(!createModeTog->IsOn());
    ShowCreateTools();
}

void Kovra::ShowCreateTools() {
    if (editTools4CreateMode) editTools4CreateMode->OpenOrClose(InCreateMode());
}

void Kovra::UR_SelectNoneForCreateMode(const std::string& arg) {
    // The mode flips before the selection changes. On undo this leaves create mode first, so the
    // cells switched on afterwards are selected, not treated by TogFunc as notes to create or
    // delete.
    UR_CreateMode(arg);
    UR_SelectNone(arg);
}

// --- the grid view -----------------------------------------------------------------------------

void KovraBase::Extend() {
    // Switches the grid between its normal and its extended height. Only the lower offset changes,
    // as the present upper one is passed back in.
    if (extended) {
        extended = false;
        if (scrollView) scrollView->rect.SetOffsets({0, 0}, scrollView->rect.OffsetMax());
        if (extendedImage) extendedImage->transform.localRotation = engine::Quat::Identity();
        return;
    }
    extended = true;
    if (scrollView) scrollView->rect.SetOffsets({0, -70}, scrollView->rect.OffsetMax());
    // Half a turn about the x axis turns the image upside down, and the branch above turns it
    // back.
    if (extendedImage) extendedImage->transform.localRotation = engine::Quat::AngleAxis(180, {1, 0, 0});
    // The extended view starts with its content at the origin and the scrollbar filled and at 0,
    // so no earlier scroll position carries over.
    if (scrollViewContent) scrollViewContent->rect.anchoredPosition = {0, 0};
    if (scrollViewSlider) {
        scrollViewSlider->SetSize(1);
        scrollViewSlider->SetValue(0);
    }
}

void KovraBase::ExtendSlider(float val) {
    if (extended) {
        if (scrollViewSlider) {
            // While extended the scrollbar is held at 0 and full size. Setting it without
            // notifying keeps this handler from calling itself again.
            scrollViewSlider->SetValueWithoutNotify(0);
            scrollViewSlider->SetSize(1);
        }
        return;
    }
    // The extend button is offered only while the scrollbar is practically at its 0 end.
    if (extendedButton) extendedButton->SetActive(val < 0.01f);
}

// Expects the icon's image on the button's first child and the name's text on its second. A part
// that is missing is skipped.
void KovraBase::ShowSampleButton(const std::shared_ptr<engine::Picture>& icon, engine::Color color,
                             const std::string& name) {
    if (!sampButton) return;
    if (auto* img = sampButton->GetComponent<engine::Image>()) img->SetColor(color);
    if (engine::Object* c0 = sampButton->Child(0))
        if (auto* img = c0->GetComponent<engine::Image>()) img->SetPicture(icon);
    if (engine::Object* c1 = sampButton->Child(1))
        if (auto* t = c1->GetComponent<engine::Text>()) t->SetText(name);
}
