/*
 * Turns the pattern list into saved text and back. Saving and opening both walk the patterns by
 * pointing `p` at each one in turn, because the conversion calls take no pattern index. Opening
 * has two stages: the list is resized and cleared at once, then a routine fills the patterns a
 * second later and reports missing samples. CheckProject reads the same lines without changing a
 * pattern, so it can judge a block before OpenProject discards the current work.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"
#include "sequencer/PatternText.h"
#include "workspace/AppControls.h"

namespace {

// The slider's maximum is the index of the last pattern, not a count. Without a slider it is 0, so
// callers still handle one pattern.
int ArrangementMax(const engine::Slider* s) { return s ? static_cast<int>(s->MaxValue()) : 0; }

}  // namespace

std::vector<std::string> KovraBase::SaveProject() {
    const int remembered = p;
    const int last = ArrangementMax(arrangeSli);
    // The header carries the count: a slider maximum of 3 gives "KV-4" and four pattern lines
    // after it.
    std::vector<std::string> lines{"KV-" + std::to_string(last + 1)};
    for (int i = 0; i <= last; ++i) {
        p = i;
        lines.push_back(Pattern2String());
    }
    p = remembered;
    return lines;
}

std::string KovraBase::CheckProject(const std::vector<std::string>& arr) const {
    if (arr.empty()) return "the sequencer block holds no pattern";
    for (size_t k = 0; k < arr.size(); ++k) {
        pattern_text::PatternRead read = pattern_text::ReadPattern(arr[k], RowCount());
        // The block's lines follow its header on the file's first line.
        std::string where = "line " + std::to_string(k + 2) + " (pattern " + std::to_string(k + 1) + ")";
        if (!read.pattern)
            return where + " does not read" + (read.problems.empty() ? "" : ": " + read.problems.back());
        if (!read.pattern->tempo) return where + " has no tempo";
    }
    return {};
}

void KovraBase::ClearAll() {
    const int last = ArrangementMax(arrangeSli);
    // The slider and the list can disagree in length, so both bounds are tested.
    for (int i = 0; i <= last && i < static_cast<int>(patList.size()); ++i) {
        p = i;
        Clear();
    }
    p = 0;
    if (arrangeSli) arrangeSli->SetMaxValue(0);
}

void KovraBase::OpenProject(const std::vector<std::string>& arr, std::optional<float> tempo) {
    const int n = static_cast<int>(arr.size());
    if (n < 1) return;  // the open routine refuses such a block before it gets here
    if (arrangeSli && ArrangementMax(arrangeSli) > n) {
        // Queued note ends name their pattern by index. Left in place, they could later fade a
        // note of a new pattern that took over a deleted one's index.
        DropPendingEnds();
        while (ArrangementMax(arrangeSli) > n) {
            const int last = ArrangementMax(arrangeSli);
            if (last < static_cast<int>(patList.size())) {
                if (KV_Pattern* P = patList[static_cast<size_t>(last)]) P->Delete();
                patList.erase(patList.begin() + last);
            }
            // The maximum drops even when the list had no entry at that index; otherwise this loop
            // would not end.
            arrangeSli->SetMaxValue(static_cast<float>(last - 1));
        }
    }
    ClearAll();
    for (int index = 0; index < n; ++index) {
        if (static_cast<int>(patList.size()) >= index + 1) continue;
        patList.insert(patList.begin() + index, &NewPattern());
    }
    if (arrangeSli) arrangeSli->SetMaxValue(static_cast<float>(n - 1));
    // A second open within the second replaces the first one's filling.
    StopRoutine(finishOpening_);
    finishOpening_ = StartRoutine(FinishOpeningProject(arr, tempo));
}

// The lines are taken by value because the routine outlives the caller's vector while it waits.
engine::Routine KovraBase::FinishOpeningProject(std::vector<std::string> arr, std::optional<float> tempo) {
    // By then the new patterns have started up and have their notes.
    co_await engine::WaitSeconds{1};
    // Read after the wait, so a change of `p` during that second is kept.
    const int remembered = p;
    for (int i = 0; i < static_cast<int>(arr.size()) && i < static_cast<int>(patList.size()); ++i) {
        p = i;
        String2Pattern(arr[static_cast<size_t>(i)]);
    }
    p = remembered;
    SwitchPattern();
    UpdateShiftText();
    if (tempo) MoveTempoSlider(*tempo);
    if (gc)
        if (std::string missing = MissingSamplesText(); !missing.empty()) gc->ShowStatus(missing, true);
}

std::string KovraBase::MissingSamplesText() const {
    int notes = 0;
    std::vector<std::string> keys;
    // With an empty list this is -1 and the loop is skipped.
    const int last = std::min(ArrangementMax(arrangeSli), static_cast<int>(patList.size()) - 1);
    for (int k = 0; k <= last; ++k) {
        const KV_Pattern* P = patList[static_cast<size_t>(k)];
        if (!P) continue;
        for (const auto& row : P->missing)
            for (const pattern_text::Group& g : row) {
                for (const pattern_text::NoteEntry& e : g.entries) notes += e.MakesNote() ? 1 : 0;
                // Each key is listed once however many rows use it, while the note count adds up
                // every use.
                if (std::find(keys.begin(), keys.end(), g.key) == keys.end()) keys.push_back(g.key);
            }
    }
    if (keys.empty()) return {};
    // A long list would not fit the status line; the log has every key.
    constexpr size_t kShown = 4;
    std::string names;
    for (size_t k = 0; k < keys.size() && k < kShown; ++k) {
        std::string clip, type;
        pattern_text::SplitKey(keys[k], clip, type);
        names += (k ? ", " : "") + clip + " (" + type + ")";
    }
    // Six missing keys give four names and " and 2 more".
    if (keys.size() > kShown) names += " and " + std::to_string(keys.size() - kShown) + " more";
    return std::to_string(notes) + (notes == 1 ? " note uses" : " notes use") +
           " samples that are not installed: " + names;
}
