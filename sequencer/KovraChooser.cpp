// The sample chooser: packs or types, the sample slider, the sample button, next and previous,
// quick pick, and putting the chosen sample on the selected notes.

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "workspace/AppControls.h"

namespace {

// Undo entries store slider values in this text form, and the UR_ methods read them back with
// ParseDecimal.
std::string ValueText(float v) { return engine::FormatGeneral(v); }
// A control that is missing reads as 0, so the methods below can build texts and colours without
// testing for null each time.
float Value(const engine::Slider* s) { return s ? s->Value() : 0.0f; }
int Value(const engine::Dropdown* d) { return d ? d->Value() : 0; }


}  // namespace

// Any index outside the type table gives the user's icon, the table's last.
std::shared_ptr<engine::Picture> KovraBase::TypeIcon(int t) const {
    // The table must hold at least one icon, because back() on an empty vector is undefined.
    return t >= 0 && t < static_cast<int>(typeIcons.size()) ? typeIcons[static_cast<size_t>(t)] : typeIcons.back();
}

// Takes over the given icon. An index outside the table is ignored here, whereas TypeIcon falls
// back to the last icon.
void KovraBase::SetTypeIcon(int t, std::shared_ptr<engine::Picture> icon) {
    if (t >= 0 && t < static_cast<int>(typeIcons.size())) typeIcons[static_cast<size_t>(t)] = std::move(icon);
}

// Refills the dropdown with pack names when xOn is 1 and with the type table otherwise, then loads
// the list behind its first entry.
void KovraBase::ByPackOrType(int xOn) {
    if (!kovraDrop) return;
    // Changing the dropdown can reach SampleSlider, which sets firstTimeDrop back to true. The
    // flag is put back before PackChoiceDropdown(0), so a caller that asked for a silent first
    // choice still gets one.
    const bool remembered = firstTimeDrop;
    kovraDrop->SetValue(0);
    kovraDrop->ClearOptions();
    if (xOn == 1) {
        // An empty pack slot still adds an option with an empty name. Skipping it would shift
        // later options away from their index in f->packs, which PackChoiceDropdown relies on.
        if (f)
            for (auto& pack : f->packs) kovraDrop->AddOption(pack ? pack->name : std::string());
    } else {
        for (const content::SampleType& t : content::kSampleTypeTable) kovraDrop->AddOption(std::string(t.option));
    }
    kovraDrop->RefreshShownValue();
    firstTimeDrop = remembered;
    PackChoiceDropdown(0);
}

// Points curList at the chosen pack's samples or at a type's list, then fits the slider to it.
// curList is a borrowed pointer into the library, so lists that grow later are seen through it, as
// SamplesArrived expects.
void KovraBase::PackChoiceDropdown(int val) {
    // Read before the maximum changes, because a shorter list can push the slider back and so run
    // its change handler.
    const float position = Value(sampSli);
    if (byPack && byPack->IsOn()) {
        // A pack index the library does not have leaves the list as it was.
        if (f && val >= 0 && val < static_cast<int>(f->packs.size()) && f->packs[static_cast<size_t>(val)])
            curList = &f->packs[static_cast<size_t>(val)]->samps;
    } else if (f && val >= 0 && val <= 11) {
        curList = &f->TypeList(val);
    }
    if (sampSli) {
        const int count = curList ? static_cast<int>(curList->size()) : 0;
        // An empty list gives a maximum of 0 instead of -1.
        sampSli->SetMaxValue(static_cast<float>(std::max(0, count - 1)));
        // A slider that stayed where it was reports no change, so the sample is chosen here by
        // hand. With the slider at 2 and a new list of 5, the maximum becomes 4, the position
        // stays 2 and SampleSlider(2) runs. From position 9 the slider itself moves to 4, and this
        // call is skipped.
        if (Value(sampSli) == position) SampleSlider(position);
    }
}

// Gives the chosen sample to the selected cells that hold an active note and returns how many
// changed. It records no undo entry. PlaySample uses the count to decide whether one is needed.
int KovraBase::PutSampleOnSelection() {
    if (!samp || !samp->clip) return 0;
    int count = 0;
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < 16; ++j) {
            KV_Note* n = CellOn(i, j) ? NoteAt(i, j) : nullptr;
            if (!n || !n->active) continue;
            n->Sample(*samp);
            KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // The cell's first child carries the sample icon. A sample without a picture switches
            // the image off, so that no old icon remains.
            if (engine::Object* icon = cell ? cell->GetObject().Child(0) : nullptr)
                if (auto* img = icon->GetComponent<engine::Image>()) {
                    img->SetPicture(samp->sprite);
                    img->SetEnabled(samp->sprite != nullptr);
                }
            ++count;
        }
    return count;
}

// Makes the sample at this position the current one, shows it on the button, plays it if allowed
// and puts it on the selection.
void KovraBase::SampleSlider(float xPos) {
    // A negative position (from an edited text) chooses nothing.
    const double cut = std::trunc(static_cast<double>(xPos));
    // The fraction is cut, so 3.9 picks entry 3. The 1e9 limit keeps the conversion within the
    // range of int.
    const int i = cut < 0 || cut > 1e9 ? -1 : static_cast<int>(cut);
    if (curList && i >= 0 && i < static_cast<int>(curList->size()) && (*curList)[static_cast<size_t>(i)]) {
        samp = (*curList)[static_cast<size_t>(i)];
        if (sampSrc) sampSrc->SetClip(samp->clip);
        ShowSampleButton(samp->sprite, GetHSV(GetCorrectPitch(Value(pitchSli)), Value(levelSli), true),
                         samp->clip ? samp->clip->Name() : std::string());
        // A false flag silences exactly one choice and is then raised again, so the next choice is
        // heard.
        if (firstTimeDrop) {
            if (sampSrc) sampSrc->Play();
        } else {
            firstTimeDrop = true;
        }
    } else {
        // An empty sample stands for "nothing chosen". samp is therefore not null after this
        // method, and other code tests samp->clip instead.
        samp = std::make_shared<::Sample>();
        if (sampSrc) sampSrc->SetClip(nullptr);
        ShowSampleButton(errorImg, engine::Color::White(), "None");
    }
    // Runs after both branches. With the empty sample it returns at once for lack of a clip, so
    // the selected notes keep their sounds.
    PutSampleOnSelection();
}

// Plays the current clip, and in edit mode also puts the sample on the selected notes. An undo
// entry is made if at least one note took it.
void KovraBase::PlaySample() {
    if (sampSrc && sampSrc->Clip()) sampSrc->Play();
    if (InCreateMode()) return;
    std::string before = Pattern2String();
    if (PutSampleOnSelection() > 0) PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::PU_SampPlay() {
    if (InCreateMode() && sampSrc) sampSrc->Play();
}

// Moves one sample forward as a single undo entry. At the end of the list it returns early and
// leaves the history alone.
void KovraBase::NextSample() {
    if (!sampSli || Value(sampSli) >= sampSli->MaxValue()) return;
    const float old = Value(sampSli);
    // Taken before the slider moves, since the slider's change puts the new sample on the selected
    // notes.
    const std::string notesBefore = Pattern2String();
    sampSli->SetValue(old + 1);
    // Read back from the slider instead of using old + 1, so that the entry and the next baseline
    // hold the position it really took.
    beforeSamp = Value(sampSli);
    if (gc)
        gc->UndoPush(OpWithNotes("UR_SliderSamp", &KovraBase::UR_SliderSamp, ValueText(old), ValueText(beforeSamp), notesBefore,
                                 Pattern2String()),
                     ValueText(old), ValueText(beforeSamp));
}

// The mirror of NextSample, stopping at the slider's minimum.
void KovraBase::PreviousSample() {
    if (!sampSli || Value(sampSli) <= sampSli->MinValue()) return;
    const float old = Value(sampSli);
    const std::string notesBefore = Pattern2String();
    sampSli->SetValue(old - 1);
    beforeSamp = Value(sampSli);
    if (gc)
        gc->UndoPush(OpWithNotes("UR_SliderSamp", &KovraBase::UR_SliderSamp, ValueText(old), ValueText(beforeSamp), notesBefore,
                                 Pattern2String()),
                     ValueText(old), ValueText(beforeSamp));
}

void KovraBase::ScrollSamples(float notches) {
    // Whole notches only; a trackpad's fractions add up in the wheel events themselves.
    const int steps = static_cast<int>(std::clamp(std::trunc(notches), -1000.0f, 1000.0f));
    for (int k = 0; k < steps; ++k) NextSample();
    for (int k = 0; k > steps; --k) PreviousSample();
}

// The field order is list, sample, pan, pitch, level. UR_QuickPick reads the fields by position,
// so both must change together.
static std::string QuickPickText(KovraBase& kv) {
    return std::to_string(Value(kv.kovraDrop)) + "," + ValueText(Value(kv.sampSli)) + "," + ValueText(Value(kv.panSli)) + "," +
           ValueText(Value(kv.pitchSli)) + "," + ValueText(Value(kv.levelSli));
}

// Draws random settings for five controls and records them as one undo entry.
void KovraBase::QuickPick() {
    const std::string before = QuickPickText(*this);
    const std::string notesBefore = Pattern2String();
    engine::Random& rng = engine::Random::Shared();
    // The list is drawn first, because changing it sets the sample slider's maximum, which the
    // next line uses as its range.
    if (kovraDrop) kovraDrop->SetValue(rng.Range(0, kovraDrop->OptionCount()));
    // Sample positions are whole numbers, so the random value is rounded.
    if (sampSli) sampSli->SetValue(std::round(rng.Range(sampSli->MinValue(), sampSli->MaxValue())));
    if (panSli) panSli->SetValue(rng.Range(panSli->MinValue(), panSli->MaxValue()));
    if (pitchSli) pitchSli->SetValue(rng.Range(pitchSli->MinValue(), pitchSli->MaxValue()));
    // Starting at 0.2 keeps the pick from being silent or nearly so.
    if (levelSli) levelSli->SetValue(rng.Range(0.2f, levelSli->MaxValue()));
    const std::string after = QuickPickText(*this);
    if (gc)
        gc->UndoPush(OpWithNotes("UR_QuickPick", &KovraBase::UR_QuickPick, before, after, notesBefore, Pattern2String()),
                     before, after);
}

// Sets the chooser to the note's sample by finding its clip in the list of its type.
void KovraBase::SetSample(KV_Note& note) {
    // The chooser's switches below may put other samples on the selection; the note's own clip
    // is taken first.
    const std::shared_ptr<engine::AudioClip> clip = note.Clip();
    if (byPack) byPack->SetIsOn(false);
    // The type is worked out from the name of the note's picture. A note without one is looked up
    // under an empty name.
    const int t = SampleTypeIndex(note.sprite ? note.sprite->Name() : std::string());
    if (kovraDrop) kovraDrop->SetValue(t);
    if (!f || !sampSli) return;
    const auto& list = f->TypeList(t);
    // The loop runs to the end, so if a clip is listed twice the later position wins. Without a
    // match the slider stays where it is.
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] && list[k]->clip == clip) sampSli->SetValue(static_cast<float>(k));
}

// Widens the slider after the current list has grown, and picks up a sample at the present
// position if none was chosen yet.
void KovraBase::SamplesArrived() {
    if (!curList || !sampSli) return;
    const int count = static_cast<int>(curList->size());
    // With 5 samples and a maximum of 4 there is nothing new to reach, so it stops here.
    if (sampSli->MaxValue() >= static_cast<float>(count - 1)) return;
    // Only the maximum grows, so the position stays and no choice runs.
    sampSli->SetMaxValue(static_cast<float>(count - 1));
    if (samp && samp->clip) return;
    const double cut = std::trunc(static_cast<double>(Value(sampSli)));
    if (cut < 0 || cut >= count || !(*curList)[static_cast<size_t>(cut)]) return;
    // The sample is set directly instead of through SampleSlider, so nothing is played and the
    // selected notes stay as they are.
    samp = (*curList)[static_cast<size_t>(cut)];
    if (sampSrc) sampSrc->SetClip(samp->clip);
    ShowSampleButton(samp->sprite, GetHSV(GetCorrectPitch(Value(pitchSli)), Value(levelSli), true),
                     samp->clip ? samp->clip->Name() : std::string());
}

// Fits the slider to the current list and chooses again. Clearing firstTimeDrop first keeps that
// choice silent.
void KovraBase::RefreshPack() {
    firstTimeDrop = false;
    if (!curList || !sampSli) return;
    const float position = Value(sampSli);
    const int count = static_cast<int>(curList->size());
    sampSli->SetMaxValue(static_cast<float>(std::max(0, count - 1)));
    if (Value(sampSli) == position) SampleSlider(position);
}

// --- commits -------------------------------------------------------------------------------------

void KovraBase::PU_byPackOrType() { StartRoutine(PU_ByPackOrTypeHelper()); }

// Records the switch between packs and types. The controls are read after the half-second wait, so
// the entry holds the state they have reached by then.
engine::Routine KovraBase::PU_ByPackOrTypeHelper() {
    co_await engine::WaitSeconds{0.5};
    const std::string before = std::to_string(beforePack) + "," + ValueText(beforeSamp);
    // The list index is written as 0 because ByPackOrType goes to the first entry on every switch.
    const std::string after = "0," + ValueText(Value(sampSli));
    const std::string notesNow = Pattern2String();
    const std::string notesBefore = EndPendingNotes(pendingChooser_, notesNow);
    if (gc)
        gc->UndoPush(OpWithNotes("UR_ByPackOrType", &KovraBase::UR_ByPackOrType, before, after, notesBefore, notesNow),
                     before, after);
    // The present state becomes the "before" of the next chooser entry.
    beforePack = Value(kovraDrop);
    beforeSamp = Value(sampSli);
}

void KovraBase::PU_PackChoiceDropDown() { StartRoutine(PU_PackChoice()); }

// Works like PU_ByPackOrTypeHelper, but the "after" text carries the entry now shown in the
// dropdown.
engine::Routine KovraBase::PU_PackChoice() {
    co_await engine::WaitSeconds{0.5};
    const std::string before = std::to_string(beforePack) + "," + ValueText(beforeSamp);
    const std::string after = std::to_string(Value(kovraDrop)) + "," + ValueText(Value(sampSli));
    const std::string notesNow = Pattern2String();
    const std::string notesBefore = EndPendingNotes(pendingChooser_, notesNow);
    if (gc)
        gc->UndoPush(
            OpWithNotes("UR_PackChoiceDropDown", &KovraBase::UR_PackChoiceDropDown, before, after, notesBefore, notesNow),
            before, after);
    beforePack = Value(kovraDrop);
    beforeSamp = Value(sampSli);
}

// Records a finished move of the sample slider.
void KovraBase::PU_SliderSamp() {
    const std::string before = ValueText(beforeSamp);
    const std::string after = ValueText(Value(sampSli));
    const std::string notesNow = Pattern2String();
    // sampPressPattern_ holds the notes from before the move. If it is empty, both sides get the
    // present notes. It is then cleared so that a later commit cannot reuse it.
    const std::string notesBefore = sampPressPattern_.empty() ? notesNow : sampPressPattern_;
    sampPressPattern_.clear();
    if (gc)
        gc->UndoPush(OpWithNotes("UR_SliderSamp", &KovraBase::UR_SliderSamp, before, after, notesBefore, notesNow), before,
                     after);
    beforeSamp = Value(sampSli);
}

// Reads "list,position". The position was written as a slider value, so it is parsed as a decimal
// and cut: "3,7.5" gives 3 and 7. On failure a and b keep their values.
static bool ReadTwoInts(const std::string& arg, int& a, int& b) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 2) return false;
    auto x = engine::ParseInt(f[0]);
    auto y = engine::ParseDecimal(f[1]);
    if (!x || !y) return false;
    a = *x;
    b = static_cast<int>(*y);
    return true;
}

// One flip serves both undo and redo. It must come first, because the index in the text counts
// packs or types depending on this switch.
void KovraBase::UR_ByPackOrType(const std::string& arg) {
    if (byPack) byPack->SetIsOn(!byPack->IsOn());
    UR_PackChoiceDropDown(arg);
}

void KovraBase::UR_PackChoiceDropDown(const std::string& arg) {
    int pack = 0, position = 0;
    if (ReadTwoInts(arg, pack, position)) {
        // The list goes before the position, since the list sets how far the sample slider can
        // reach.
        if (kovraDrop) kovraDrop->SetValue(pack);
        if (sampSli) sampSli->SetValue(static_cast<float>(position));
    }
    beforePack = Value(kovraDrop);
    beforeSamp = Value(sampSli);
}

// Text that is not a number changes neither the slider nor its baseline.
void KovraBase::UR_SliderSamp(const std::string& arg) {
    auto v = engine::ParseDecimal(arg);
    if (!v || !sampSli) return;
    sampSli->SetValue(static_cast<float>(*v));
    beforeSamp = Value(sampSli);
}

void KovraBase::UR_QuickPick(const std::string& arg) {
    auto f = engine::SplitText(arg, ',');
    if (f.size() < 5) return;
    auto pack = engine::ParseInt(f[0]);
    // Indexes match the text's fields, so v[0] stays empty and the list index is kept in pack. All
    // five fields are parsed before a control moves, so a damaged text cannot be half applied.
    std::optional<double> v[5];
    for (int k = 1; k < 5; ++k) v[k] = engine::ParseDecimal(f[static_cast<size_t>(k)]);
    if (!pack || !v[1] || !v[2] || !v[3] || !v[4]) return;
    if (kovraDrop) kovraDrop->SetValue(*pack);
    if (sampSli) sampSli->SetValue(static_cast<float>(*v[1]));
    if (panSli) panSli->SetValue(static_cast<float>(*v[2]));
    if (pitchSli) pitchSli->SetValue(static_cast<float>(*v[3]));
    if (levelSli) levelSli->SetValue(static_cast<float>(*v[4]));
}
