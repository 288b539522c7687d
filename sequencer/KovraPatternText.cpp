// Pattern strings and row strings of the current pattern, clearing, painting and row labels.

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "sequencer/PatternText.h"
#include "workspace/AppControls.h"

namespace {

// Turns the sixteen-step rows of the current pattern into text and back, while the grid cells and
// row labels follow the notes. Writing gathers a row's notes by sample key before handing them to
// the text library; reading parses first, clears next, then creates notes and paints cells row by
// row. The index p selects the pattern that nearly every method here works on, and the one grid in
// arr shows that pattern. The undo helpers replay the same text functions, moving p for a moment
// when the edited pattern is not the one shown.
std::string SampleKey(const KV_Note& n) {
    const auto& clip = n.Clip();
    return (clip ? clip->Name() : std::string()) + "$" + (n.sprite ? n.sprite->Name() : std::string());
}

pattern_text::NoteEntry EntryOf(KV_Note& n, int step) {
    pattern_text::NoteEntry e;
    e.step = step;
    e.nudge = n.nudge;
    e.pan = n.Pan();
    e.level = n.vol;
    e.rate = n.Rate();
    e.roll = n.roll;
    e.rollSpeed = n.rollSpeed;
    e.length = n.length;
    e.tuning = n.tuning;
    e.scale = n.scale;
    e.pitchSli = n.pitchSli;
    return e;
}

void Report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) engine::Log::Error("Pattern text: " + p);
}

}  // namespace

// Gives null when p is out of range, when the entry is null or when the pattern is not built yet,
// so callers need just one null test before they touch notes.
KV_Pattern* KovraBase::CurrentPattern() const {
    if (p < 0 || p >= static_cast<int>(patList.size())) return nullptr;
    KV_Pattern* P = patList[static_cast<size_t>(p)];
    return P && P->Built() ? P : nullptr;
}

KV_Note* KovraBase::NoteAt(int i, int j) const {
    KV_Pattern* P = CurrentPattern();
    return P ? P->Note(i, j) : nullptr;
}

bool KovraBase::CellOn(int i, int j) const {
    if (i < 0 || i >= static_cast<int>(arr.size()) || j < 0 || j >= 16) return false;
    KV_Tog* c = arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return c && c->tog && c->tog->IsOn();
}

void KovraBase::SetCell(int i, int j, bool on) {
    if (i < 0 || i >= static_cast<int>(arr.size()) || j < 0 || j >= 16) return;
    KV_Tog* c = arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
    if (c && c->tog) c->tog->SetIsOn(on);
}

// Row i's groups in the order of their first step, as the app writes a row: each step's live
// note and, with `withMissing`, where a step has no live note, the entries kept there for samples
// the library lacks (so a text opened without its pack is written back as it was read).
static pattern_text::Row RowOf(KV_Pattern& P, int i, bool withMissing = false) {
    pattern_text::Row r;
    r.shift = i < static_cast<int>(P.shift.size()) ? P.shift[static_cast<size_t>(i)] : 0;
    auto groupOf = [&](const std::string& key) -> pattern_text::Group& {
        // A linear search keeps the groups in order of first use. With sample A on steps 0 and 4
        // and B on step 2, the row holds A with 0 and 4, then B with 2.
        auto g = std::find_if(r.groups.begin(), r.groups.end(), [&](const pattern_text::Group& x) { return x.key == key; });
        if (g != r.groups.end()) return *g;
        r.groups.push_back({key, {}});
        return r.groups.back();
    };
    const std::vector<pattern_text::Group>* missing =
        withMissing && i < static_cast<int>(P.missing.size()) ? &P.missing[static_cast<size_t>(i)] : nullptr;
    for (int j = 0; j < 16; ++j) {
        KV_Note* n = P.Note(i, j);
        // A live note wins its step: the continue skips the kept entries, so a step is not written
        // from both sources.
        if (n && n->active) {
            groupOf(SampleKey(*n)).entries.push_back(EntryOf(*n, j));
            continue;
        }
        if (!missing) continue;
        for (const pattern_text::Group& kept : *missing)
            for (const pattern_text::NoteEntry& e : kept.entries)
                if (e.step == j) groupOf(kept.key).entries.push_back(e);
    }
    return r;
}

std::string KovraBase::Pattern2String() {
    // Without a current pattern the rows stay default, so the text still has RowCount() rows and
    // the tempo.
    std::vector<pattern_text::Row> rows(static_cast<size_t>(RowCount()));
    if (KV_Pattern* P = CurrentPattern())
        for (int i = 0; i < RowCount(); ++i) rows[static_cast<size_t>(i)] = RowOf(*P, i, true);
    return pattern_text::WritePattern(rows, CurrentTempo());
}

// Leaves out the entries kept for absent samples, unlike Pattern2StringRow, so a caller sees only
// live notes. No pattern or a bad index gives a default row.
pattern_text::Row KovraBase::RowOfCurrent(int i) {
    KV_Pattern* P = CurrentPattern();
    if (!P || i < 0 || i >= RowCount()) return {};
    return RowOf(*P, i);
}

bool KovraBase::IsPatternEmpty() {
    for (int i = 0; i < RowCount(); ++i)
        if (GetRowInfo(i, true) != "blank") return false;
    return true;
}

std::string KovraBase::Pattern2StringRow(int i) {
    KV_Pattern* P = CurrentPattern();
    if (!P || i < 0 || i >= RowCount()) return "0";
    return pattern_text::WriteRow(RowOf(*P, i, true));
}

// Keeps a group whose sample the library lacks in row i: one entry per step, the text's last one
// for each step (the one that would play), merged with an earlier group of the same key. An
// entry that only paints its cell is not kept: with the sample present it makes no note and is
// not written back either.
static void KeepMissing(KV_Pattern& P, int i, const pattern_text::Group& g) {
    if (i >= static_cast<int>(P.missing.size())) return;
    // Tested before a group is added, so that a group with nothing to keep does not leave an empty
    // key behind.
    if (std::none_of(g.entries.begin(), g.entries.end(), [](const pattern_text::NoteEntry& e) { return e.MakesNote(); }))
        return;
    std::vector<pattern_text::Group>& kept = P.missing[static_cast<size_t>(i)];
    auto at = std::find_if(kept.begin(), kept.end(), [&](const pattern_text::Group& k) { return k.key == g.key; });
    if (at == kept.end()) {
        kept.push_back({g.key, {}});
        // The push_back may move the vector's storage and invalidates the old end iterator, so the
        // position is taken afresh.
        at = kept.end() - 1;
    }
    for (const pattern_text::NoteEntry& e : g.entries) {
        if (!e.MakesNote()) continue;
        auto same = std::find_if(at->entries.begin(), at->entries.end(),
                                 [&](const pattern_text::NoteEntry& k) { return k.step == e.step; });
        if (same != at->entries.end()) *same = e;
        else at->entries.push_back(e);
    }
    // Each step occurs at most once in the group by now, so the unstable sort has no ties to
    // reorder.
    std::sort(at->entries.begin(), at->entries.end(),
              [](const pattern_text::NoteEntry& a, const pattern_text::NoteEntry& b) { return a.step < b.step; });
}

// A later group's note on a step replaces the earlier one, kept or live: the kept entry there
// would never play.
static void DropMissingAt(KV_Pattern& P, int i, int step) {
    if (i >= static_cast<int>(P.missing.size())) return;
    std::vector<pattern_text::Group>& kept = P.missing[static_cast<size_t>(i)];
    for (pattern_text::Group& k : kept) std::erase_if(k.entries, [&](const pattern_text::NoteEntry& e) { return e.step == step; });
    // Runs after the entries are removed, so a key that lost its last step goes too.
    std::erase_if(kept, [](const pattern_text::Group& k) { return k.entries.empty(); });
}

// Loads the groups of one parsed row into row i: paints each entry's cell and makes its note; a
// group whose sample the library lacks is kept as it was read.
static void LoadRow(KovraBase& kv, KV_Pattern& P, int i, const pattern_text::Row& row) {
    if (i < static_cast<int>(P.shift.size())) P.shift[static_cast<size_t>(i)] = row.shift;
    for (const pattern_text::Group& g : row.groups) {
        SampleRef s = kv.GetSample(g.key);
        // Done for live and absent samples alike, before the group is stored. If absent X holds
        // step 4 and a later group Y also makes a note there, X's entry goes first, which leaves
        // at most one kept entry per step across all groups.
        for (const pattern_text::NoteEntry& e : g.entries)
            if (e.MakesNote()) DropMissingAt(P, i, e.step);
        if (!s || !s->clip) {
            engine::Log::Info("Pattern text: no sample \"" + g.key + "\" in the library; its notes are kept and play nothing");
            // The kept note replaces a live one that an earlier group put on the same step, as a
            // later live note replaces a kept one; otherwise the step would be written twice.
            for (const pattern_text::NoteEntry& e : g.entries) {
                if (!e.MakesNote()) continue;
                KV_Note* n = P.Note(i, e.step);
                // Without a live note the cell is left alone, so the colour given by an earlier
                // paint-only entry stays.
                if (!n || !n->active) continue;
                n->Delete();
                if (i < static_cast<int>(kv.arr.size()))
                    if (KV_Tog* cell = kv.arr[static_cast<size_t>(i)][static_cast<size_t>(e.step)]) cell->Reset();
            }
            KeepMissing(P, i, g);
            continue;
        }
        for (const pattern_text::NoteEntry& e : g.entries) {
            engine::Color c = kv.GetHSV(e.rate, e.level, true);
            // Painting comes before the MakesNote test, because an entry that makes no note still
            // colours its cell.
            if (i < static_cast<int>(kv.arr.size()))
                if (KV_Tog* cell = kv.arr[static_cast<size_t>(i)][static_cast<size_t>(e.step)]) cell->Set(c, s->sprite);
            if (!e.MakesNote()) continue;
            if (KV_Note* n = P.Note(i, e.step))
                n->Create(*s, e.level, e.pan, e.rate, e.nudge, c, e.roll, e.rollSpeed, e.length, e.tuning, e.scale,
                          e.pitchSli);
        }
    }
    // Comes last because the label is derived from the shift stored above.
    kv.LabelRow(i);
}

void KovraBase::String2Pattern(const std::string& input) {
    if (input.empty()) {
        Clear();
        return;
    }
    // Parsing finishes before anything is cleared, so unreadable text leaves notes, tempo and
    // labels as they were. Problems are logged even when a pattern could still be read.
    pattern_text::PatternRead read = pattern_text::ReadPattern(input, RowCount());
    Report(read.problems);
    if (!read.pattern) {
        engine::Log::Error("Pattern text: not loaded; the pattern is unchanged");
        return;
    }
    Clear();
    // Pattern strings carry a whole tempo. One that equals the slider's tempo written as a whole
    // number was taken from it, so the slider keeps its fraction; any other tempo is applied.
    if (read.pattern->tempo && *read.pattern->tempo != pattern_text::WholeTempo(CurrentTempo()))
        MoveTempoSlider(*read.pattern->tempo);
    KV_Pattern* P = CurrentPattern();
    if (!P) return;
    for (int i = 0; i < RowCount() && i < P->Rows(); ++i) LoadRow(*this, *P, i, read.pattern->rows[static_cast<size_t>(i)]);
}

// Empty text clears the row, while text that cannot be read leaves it unchanged. A row string does
// not touch the tempo.
void KovraBase::String2PatternRow(const std::string& input, int i) {
    if (i < 0 || i >= RowCount()) return;
    if (input.empty()) {
        ClearRow(i);
        return;
    }
    pattern_text::RowRead read = pattern_text::ReadRow(input);
    Report(read.problems);
    if (!read.row) return;
    ClearRow(i);
    if (KV_Pattern* P = CurrentPattern()) LoadRow(*this, *P, i, *read.row);
}

// Also works without a current pattern: the cells are still reset and the labels refreshed.
void KovraBase::Clear() {
    KV_Pattern* P = CurrentPattern();
    for (int i = 0; i < RowCount(); ++i) {
        for (int j = 0; j < 16; ++j) {
            if (KV_Note* n = NoteAt(i, j)) n->Delete();
            if (i < static_cast<int>(arr.size()))
                if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Reset();
            SetCell(i, j, false);
        }
        if (P && i < static_cast<int>(P->shift.size())) P->shift[static_cast<size_t>(i)] = 0;
        // Kept entries must go with the notes, otherwise Pattern2String would write them back into
        // a cleared pattern.
        if (P && i < static_cast<int>(P->missing.size())) P->missing[static_cast<size_t>(i)].clear();
        LabelRow(i);
    }
}

// Leaves the shift and the label as they are, unlike Clear; when a row text follows, LoadRow sets
// both.
void KovraBase::ClearRow(int i) {
    if (KV_Pattern* P = CurrentPattern(); P && i >= 0 && i < static_cast<int>(P->missing.size()))
        P->missing[static_cast<size_t>(i)].clear();
    for (int j = 0; j < 16; ++j) {
        KV_Note* n = NoteAt(i, j);
        // Only steps with a live note have their cell reset and switched off.
        if (!n || !n->active) continue;
        n->Delete();
        if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Reset();
        SetCell(i, j, false);
    }
}

// Null means no library, a key that does not split, or no match. The loop runs on after a match,
// so among samples of the same name and type the last in the list is returned.
SampleRef KovraBase::GetSample(const std::string& clipInfo) const {
    std::string clipName, typeName;
    if (!f || !pattern_text::SplitKey(clipInfo, clipName, typeName)) return nullptr;
    SampleRef found;
    for (const SampleRef& s : f->TypeList(SampleTypeIndex(typeName)))
        if (s && s->clip && s->clip->Name() == clipName) found = s;
    return found;
}

// Hue is a quarter of the rate, so rate 1 gives 0.25 and rate 2 gives 0.5, and the level goes in
// as the last component. Pass noConvert when the value is already a rate, as LoadRow does;
// otherwise it goes through GetCorrectPitch first.
engine::Color KovraBase::GetHSV(float pValue, float level, bool noConvert) {
    float rate = noConvert ? pValue : GetCorrectPitch(pValue);
    return engine::HsvToRgb(0.25f * rate, 0.18f, 1, level);
}

// Repaints the grid from the notes p now selects, so it must run after p changes. Cells without a
// note object are reset, which blanks the grid when there is no current pattern.
void KovraBase::SwitchPattern() {
    for (int i = 0; i < static_cast<int>(arr.size()); ++i)
        for (int j = 0; j < 16; ++j) {
            KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!cell) continue;
            if (KV_Note* n = NoteAt(i, j)) cell->Set(n->color, n->sprite);
            else cell->Reset();
        }
}

void KovraBase::UpdateShiftText() {
    for (int i = 0; i < RowCount(); ++i) LabelRow(i);
}

void KovraBase::LabelRow(int i) {
    if (i < 0 || i >= RowCount()) return;
    std::string label;
    if (KV_Pattern* P = CurrentPattern(); P && i < static_cast<int>(P->shift.size())) {
        // Taken by reference because labelling can change the data: a shift above 0.98 is stored
        // back as 0.5.
        float& s = P->shift[static_cast<size_t>(i)];
        // The limits sit just below the fractions they name and are tested from high to low, so
        // rounded values still match. A shift of 0.6667 fails 0.74 but passes 0.65 and reads
        // "+2/3"; 0.24 or less gives an empty label.
        if (s > 0.98f) {
            s = 0.5f;
            label = "+1/2";
        } else if (s > 0.74f) {
            label = "+3/4";
        } else if (s > 0.65f) {
            label = "+2/3";
        } else if (s > 0.49f) {
            label = "+1/2";
        } else if (s > 0.32f) {
            label = "+1/3";
        } else if (s > 0.24f) {
            label = "+1/4";
        }
    }
    // Placed after the shift so that a muted row shows "M" whatever its shift is.
    if (i < static_cast<int>(mute.size()) && mute[static_cast<size_t>(i)]) label = "M";
    if (i < static_cast<int>(rowText.size()) && rowText[static_cast<size_t>(i)]) rowText[static_cast<size_t>(i)]->SetText(label);
}

int KovraBase::CurrentIdentity() const {
    KV_Pattern* P = CurrentPattern();
    return P ? P->identity : -1;
}

void KovraBase::WithPattern(int identity, const std::function<void()>& body) {
    // Looked up by identity because inserting or deleting patterns moves the indices.
    const int index = PatternIndex(identity);
    if (index < 0) {
        engine::Log::Info("Undo skipped: the pattern it was made on no longer exists");
        return;
    }
    if (index == p) {
        body();
        return;
    }
    const int shown = p;
    // The body works through CurrentPattern, so p has to name the target while it runs. It must
    // not insert or delete patterns, since the index saved in shown would then name another one.
    p = index;
    body();
    p = shown;
    // The body may have painted the target's cells and labels onto the shared grid, so the shown
    // pattern is drawn again once p is back.
    SwitchPattern();
    UpdateShiftText();
}

UndoRedo::Function KovraBase::PatternRestorer() {
    // The identity is captured when the restorer is made, not when it runs, so make it while the
    // edited pattern is still current.
    return {std::string(className_) + "::String2Pattern", [this, target = CurrentIdentity()](const std::string& text) {
                WithPattern(target, [&] { String2Pattern(text); });
            }};
}

void KovraBase::PushPatternEdit(std::string before, std::string after) {
    if (gc) gc->UndoPush(PatternRestorer(), std::move(before), std::move(after));
}

UndoRedo::Function KovraBase::OpWithNotes(const char* name, void (KovraBase::*method)(const std::string&),
                                      std::string textBefore, std::string textAfter, std::string patternBefore,
                                      std::string patternAfter) {
    const int target = CurrentIdentity();
    // Both pairs must differ: equal patterns need no restoring, and with equal texts the undo side
    // could not be told from the redo side.
    const bool notesChanged = patternBefore != patternAfter && textBefore != textAfter;
    return {std::string(className_) + "::" + name,
            [=, this](const std::string& text) {
                (this->*method)(text);
                if (!notesChanged) return;
                // Only the text tells the direction: textAfter brings back patternAfter, anything
                // else patternBefore.
                const std::string& notes = text == textAfter ? patternAfter : patternBefore;
                WithPattern(target, [&] { String2Pattern(notes); });
            }};
}

void KovraBase::BeginPendingNotes(PendingNotes& pending) {
    // Only the first of several overlapping edits takes the snapshot; later ones just raise the
    // count.
    if (pending.outstanding++ == 0) pending.before = Pattern2String();
}

// Each end returns the state left by the previous one, so the edits chain without overlap. With
// two outstanding and snapshot S0, ending with S1 returns S0, and ending with S2 then returns S1.
// With none outstanding it returns now, so before and after are equal.
std::string KovraBase::EndPendingNotes(PendingNotes& pending, const std::string& now) {
    std::string before = pending.outstanding > 0 ? pending.before : now;
    pending.before = now;
    if (pending.outstanding > 0) --pending.outstanding;
    return before;
}
