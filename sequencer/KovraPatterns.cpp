// The pattern list: the arrangement slider, next and previous, copy and paste of whole patterns
// and of rows, delete, the neighbour rule that keeps the patterns around the current one
// enabled, and the restore operations of the undo history for each of these edits.

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "workspace/AppControls.h"

namespace {

// Slider values and maxima are whole numbers: "3".
std::string Whole(float v) { return engine::FormatGeneral(v); }

constexpr double kCreationWait = 0.4;

// The parts of a delete's undo text: "undo" or "redo", a pattern string (which may itself hold
// "+"), the index and the maximum. The text is split at its first "+" and at its last two.
struct DeleteText {
    std::string side;
    std::string pattern;
    int index = 0;
    float max = 0;
};

std::optional<DeleteText> ReadDeleteText(const std::string& arg) {
    const size_t first = arg.find('+');
    const size_t last = arg.rfind('+');
    if (first == std::string::npos || last == first) return std::nullopt;
    const size_t second = arg.rfind('+', last - 1);
    if (second == std::string::npos || second <= first) return std::nullopt;
    auto index = engine::ParseInt(std::string_view(arg).substr(second + 1, last - second - 1));
    auto max = engine::ParseDecimal(std::string_view(arg).substr(last + 1));
    if (!index || !max) return std::nullopt;
    return DeleteText{arg.substr(0, first), arg.substr(first + 1, second - first - 1), *index, static_cast<float>(*max)};
}

}  // namespace

KV_Pattern& KovraBase::NewPattern() {
    engine::Object& holder = GetRuntime().CreateObject("Pattern", &GetObject());
    KV_Pattern& P = holder.AddComponent<KV_Pattern>();
    P.ownsObject = true;
    P.Build();
    return P;
}

int KovraBase::PatternIndex(int identity) const {
    for (size_t k = 0; k < patList.size(); ++k)
        if (patList[k] && patList[k]->identity == identity) return static_cast<int>(k);
    return -1;
}

void KovraBase::NeighbourRule() {
    const int count = static_cast<int>(patList.size());
    auto enable = [&](int k, bool on) {
        if (k >= 0 && k < count && patList[static_cast<size_t>(k)]) patList[static_cast<size_t>(k)]->Enable(on);
    };
    enable(p, true);
    if (p >= 2) enable(p - 1, true);
    if (p + 1 < count) enable(p + 1, true);
    if (p >= 3) enable(p - 2, false);
    if (p + 2 < count) enable(p + 2, false);
}

void KovraBase::ArrangeSlider(float input) {
    const int index = static_cast<int>(input);
    const int count = static_cast<int>(patList.size());
    if (index >= 0 && index < count && patList[static_cast<size_t>(index)]) {
        p = index;
        patList[static_cast<size_t>(p)]->Enable(true);
        SwitchPattern();
        UpdateShiftText();
        NeighbourRule();
        return;
    }
    if (busyProcessing || index != count) return;
    ++creationsUnderWay_;
    busyProcessing = true;
    // The pending ends name patterns by index; an insert would make them cut the wrong notes.
    DropPendingEnds();
    patList.push_back(&NewPattern());
    StartRoutine(DelayedPatternSwitch(index));
}

void KovraBase::EndCreation() {
    creationsUnderWay_ = std::max(0, creationsUnderWay_ - 1);
    busyProcessing = creationsUnderWay_ > 0;
}

engine::Routine KovraBase::DelayedPatternSwitch(int nextP) {
    co_await engine::WaitSeconds{kCreationWait};
    const bool inArrangement =
        nextP >= 0 && nextP < static_cast<int>(patList.size()) && (!arrangeSli || nextP <= arrangeSli->MaxValue());
    if (inArrangement) {
        p = nextP;
        SwitchPattern();
        UpdateShiftText();
        NeighbourRule();
    } else if (arrangeSli) {
        // The arrangement shrank during the wait (an undo): show what the slider names.
        ArrangeSlider(arrangeSli->Value());
    }
    EndCreation();
}

void KovraBase::NextPattern() {
    if (!arrangeSli) return;
    const float value = arrangeSli->Value(), max = arrangeSli->MaxValue();
    if (value < max) {
        arrangeSli->SetValue(value + 1);
        beforeArrange = arrangeSli->Value();
        Push("UR_SliderArrange", &KovraBase::UR_SliderArrange, Whole(beforeArrange - 1), Whole(beforeArrange));
        return;
    }
    // A second append while one is being made would raise the maximum over a pattern that does
    // not exist yet.
    if (busyProcessing) return;
    arrangeSli->SetMaxValue(max + 1);
    arrangeSli->SetValue(max + 1);
    beforeArrange = arrangeSli->Value();
    Push("UR_NextPattern", &KovraBase::UR_NextPattern, "undo", "redo");
}

void KovraBase::PrevPattern() {
    if (!arrangeSli || !(arrangeSli->Value() > 0)) return;
    arrangeSli->SetValue(arrangeSli->Value() - 1);
    beforeArrange = arrangeSli->Value();
    Push("UR_SliderArrange", &KovraBase::UR_SliderArrange, Whole(beforeArrange + 1), Whole(beforeArrange));
}

void KovraBase::PU_SliderArrange() {
    if (!arrangeSli) return;
    Push("UR_SliderArrange", &KovraBase::UR_SliderArrange, Whole(beforeArrange), Whole(arrangeSli->Value()));
    beforeArrange = arrangeSli->Value();
}

void KovraBase::UR_SliderArrange(const std::string& arg) {
    auto value = engine::ParseDecimal(arg);
    if (!value) {
        engine::Log::Error("Arrangement: \"" + arg + "\" is not a slider value");
        return;
    }
    if (!arrangeSli) return;
    arrangeSli->SetValue(static_cast<float>(*value));
    beforeArrange = arrangeSli->Value();
}

void KovraBase::UR_NextPattern(const std::string& arg) {
    if (!arrangeSli) return;
    const float max = arrangeSli->MaxValue();
    arrangeSli->SetMaxValue(arg == "undo" ? std::max(0.0f, max - 1) : max + 1);
    arrangeSli->SetValue(arrangeSli->MaxValue());
    beforeArrange = arrangeSli->Value();
}

void KovraBase::CopyPattern() {
    Push("UR_CopyPattern", &KovraBase::UR_CopyPattern, std::to_string(copyPatternNum), std::to_string(p));
    copyPatternNum = p;
}

void KovraBase::UR_CopyPattern(const std::string& arg) {
    auto index = engine::ParseInt(arg);
    if (!index) {
        engine::Log::Error("Copy pattern: \"" + arg + "\" is not a pattern index");
        return;
    }
    copyPatternNum = *index;
}

void KovraBase::PastePattern() {
    // The mark is an index: after a delete it may name another pattern, or none.
    if (copyPatternNum < 0 || copyPatternNum >= static_cast<int>(patList.size())) return;
    KV_Pattern* from = patList[static_cast<size_t>(copyPatternNum)];
    KV_Pattern* to = CurrentPattern();
    if (!from || !from->Built() || !to) return;
    const std::string before = Pattern2String();
    const int rows = std::min({RowCount(), to->Rows(), from->Rows()});
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < 16; ++j) {
            KV_Note* target = to->Note(i, j);
            KV_Note* source = from->Note(i, j);
            if (!target || !source) continue;
            if (target != source) target->Assign(*source);
            if (i < static_cast<int>(arr.size()))
                if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)]) cell->Set(target->color, target->sprite);
        }
        if (i < static_cast<int>(to->shift.size()) && i < static_cast<int>(from->shift.size()))
            to->shift[static_cast<size_t>(i)] = from->shift[static_cast<size_t>(i)];
        if (i < static_cast<int>(to->missing.size()) && i < static_cast<int>(from->missing.size()) && to != from)
            to->missing[static_cast<size_t>(i)] = from->missing[static_cast<size_t>(i)];
    }
    UpdateShiftText();
    PushPatternEdit(before, Pattern2String());
}

void KovraBase::CopyRow() {
    copyRow.clear();
    for (int i = 0; i < RowCount(); ++i)
        if (rowSel[static_cast<size_t>(i)] && rowSel[static_cast<size_t>(i)]->IsOn()) copyRow.push_back(Pattern2StringRow(i));
}

void KovraBase::PasteRow() {
    const std::string before = Pattern2String();
    // An empty clipboard is one empty row: it clears the first selected row.
    const std::vector<std::string> parts = copyRow.empty() ? std::vector<std::string>{""} : copyRow;
    engine::Log::Info("Paste rows: " + std::to_string(parts.size()));
    size_t next = 0;
    for (int i = 0; i < RowCount() && next < parts.size(); ++i)
        if (rowSel[static_cast<size_t>(i)] && rowSel[static_cast<size_t>(i)]->IsOn()) String2PatternRow(parts[next++], i);
    PushPatternEdit(before, Pattern2String());
}

int KovraBase::DeleteCurrent() {
    DropPendingEnds();
    const int max = arrangeSli ? static_cast<int>(arrangeSli->MaxValue()) : 0;
    Clear();
    if (max > 0 && p >= 0 && p < static_cast<int>(patList.size())) {
        if (KV_Pattern* P = patList[static_cast<size_t>(p)]) {
            std::erase(restoring_, P);
            P->Delete();
        }
        patList.erase(patList.begin() + p);
        const float v = arrangeSli->Value(), m = arrangeSli->MaxValue();
        // With the value at the maximum, lowering the maximum moves the value, and the slider's
        // change shows the new last pattern.
        arrangeSli->SetMaxValue(m - 1);
        if (v < m) ArrangeSlider(arrangeSli->Value());
    }
    return max;
}

void KovraBase::DeletePattern() {
    // A pattern being made is inserted by index; a delete meanwhile would shift it.
    if (busyProcessing || !CurrentPattern()) return;
    const std::string before = Pattern2String();
    const int index = p;
    const int identity = CurrentIdentity();
    const int max = DeleteCurrent();
    const std::string tail = "+" + std::to_string(index) + "+" + std::to_string(max);
    UndoRedo::Function restore{std::string(className_) + "::UR_DeletePattern",
                               [this, identity](const std::string& text) { RestoreDelete(text, identity); }};
    if (gc) gc->UndoPush(std::move(restore), "undo+" + before + tail, "redo+" + Pattern2String() + tail);
}

void KovraBase::UR_DeletePattern(const std::string& arg) { RestoreDelete(arg, -1); }

void KovraBase::RestoreDelete(const std::string& arg, int identity) {
    auto text = ReadDeleteText(arg);
    if (!text) {
        engine::Log::Error("Delete pattern: the undo text is not readable; nothing changed");
        return;
    }
    DropPendingEnds();
    if (text->side != "redo") {
        if (text->index < 0 || text->index > static_cast<int>(patList.size())) {
            engine::Log::Error("Delete pattern: no place " + std::to_string(text->index) + " in the list; nothing changed");
            return;
        }
        KV_Pattern& P = NewPattern();
        if (identity >= 0) {
            // The pattern put back takes over the deleted one's identity; a pattern that still
            // holds it (the one left cleared when it was the only one) gets a new one.
            const int holder = PatternIndex(identity);
            if (holder >= 0) patList[static_cast<size_t>(holder)]->identity = KV_Pattern::NextIdentity();
            P.identity = identity;
        }
        patList.insert(patList.begin() + text->index, &P);
        // The current pattern keeps playing and taking the edits until the wait is over.
        if (text->index <= p) ++p;
        restoring_.push_back(&P);
        ++creationsUnderWay_;
        busyProcessing = true;
        StartRoutine(DelayedPatternCreate(text->pattern, text->max, static_cast<float>(text->index), &P));
        return;
    }
    // Redo: the pattern at the entry's index becomes current, then it is deleted again.
    if (!arrangeSli || text->index < 0 || text->index >= static_cast<int>(patList.size())) return;
    KV_Pattern* target = patList[static_cast<size_t>(text->index)];
    if (auto waiting = std::find(restoring_.begin(), restoring_.end(), target); waiting != restoring_.end()) {
        // Put back but not filled yet: the arrangement has not grown, so taking the pattern out
        // again is the whole redo.
        restoring_.erase(waiting);
        target->Delete();
        patList.erase(patList.begin() + text->index);
        if (text->index < p) --p;
        else if (text->index == p) ArrangeSlider(arrangeSli->Value());
        return;
    }
    if (arrangeSli->Value() != static_cast<float>(text->index)) arrangeSli->SetValue(static_cast<float>(text->index));
    if (p != text->index) ArrangeSlider(static_cast<float>(text->index));
    DeleteCurrent();
}

engine::Routine KovraBase::DelayedPatternCreate(std::string s, float max, float val, engine::Weak<KV_Pattern> created) {
    co_await engine::WaitSeconds{kCreationWait};
    std::erase(restoring_, created.Get());
    // Deleted again during the wait (a redo): the arrangement already is as the redo left it.
    if (!created || PatternIndex(created->identity) < 0 || !arrangeSli) {
        EndCreation();
        co_return;
    }
    // Every index up to the maximum names a pattern, whatever happened during the wait.
    arrangeSli->SetMaxValue(std::min(max, static_cast<float>(patList.size() - 1)));
    const float shown = arrangeSli->Value();
    arrangeSli->SetValue(val);
    // Without a change of value the slider switched nothing, but the index now names the
    // inserted pattern: show it.
    if (arrangeSli->Value() == shown) ArrangeSlider(shown);
    WithPattern(created->identity, [&] { String2Pattern(s); });
    EndCreation();
}
