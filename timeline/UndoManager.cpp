/*
 * Steps the timeline's clip history back and forth. The last kind in an order list picks the stack
 * to act on; the step takes one entry off that stack and, when its clip still exists, records the
 * reverse on the opposite stack. The caller then moves or drops the kind, which keeps order lists
 * and stacks in step. Clips taken off the timeline are only hidden, so a later step can bring the
 * same object back.
 */
#include "timeline/UndoManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "timeline/ChannelManager.h"
#include "timeline/ClipData.h"
#include "timeline/editmanager.h"

namespace {

// The clip of an entry, null when it is gone.
ClipData* Alive(const engine::Weak<engine::Object>& clip) { return timeline::ClipOf(clip); }

// The clip is deselected before it is hidden, so the controller does not keep a hidden clip
// selected. The object itself is not destroyed.
void HideClip(ClipData& c) {
    if (c.editer) c.editer->Deselect(c.GetObject());
    c.GetObject().SetActive(false);
}

}  // namespace

// Null for any other number, such as 0 for a clip on no channel; callers then skip the channel
// list.
ChannelManager* UndoManager::Channel(int k) const {
    switch (k) {
        case 1: return channel1Mang;
        case 2: return channel2Mang;
        case 3: return channel3Mang;
        case 4: return channel4Mang;
        default: return nullptr;
    }
}

// With kinds {0, 1} the move is undone first, leaving {0} here and 1 on the redo list. The step
// functions never touch the order lists, so calling one directly would leave its kind behind.
void UndoManager::globalUndoer() {
    undoSwitch = true;
    if (globalUndo.empty()) return;
    const int k = globalUndo.back();
    bool moved = false;
    switch (k) {
        case 0: moved = Undoer(); break;
        case 1: moved = TransUndoer(); break;
        case 2: moved = DelUndoer(); break;
        default: break;
    }
    // An entry whose clip is gone leaves with its kind; the others pass to the redo side.
    if (moved) globalAdd(k);
    else globalUndo.pop_back();
}

void UndoManager::globalRedoer() {
    if (globalRedo.empty()) return;
    undoSwitch = true;
    const int k = globalRedo.back();
    bool moved = false;
    switch (k) {
        case 0: moved = Redoer(); break;
        case 1: moved = TransRedoer(); break;
        case 2: moved = DelRedoer(); break;
        default: break;
    }
    if (moved) globeRedo(k);
    else globalRedo.pop_back();
}

// Expects `ok` to be the last kind of the undo list, as that is the one removed.
void UndoManager::globalAdd(int ok) {
    globalRedo.push_back(ok);
    if (!globalUndo.empty()) globalUndo.pop_back();
}

void UndoManager::globeRedo(int ok) {
    globalUndo.push_back(ok);
    if (!globalRedo.empty()) globalRedo.pop_back();
}

// The undo and redo of adds and deletes take a clip off the timeline or put it back, and record
// it on the opposite list; those of moves put a clip back where an entry holds and record where
// it stood.

bool UndoManager::Withdraw(std::vector<engine::Weak<engine::Object>>& from,
                           std::vector<engine::Weak<engine::Object>>& to) {
    if (from.empty()) return false;
    engine::Weak<engine::Object> entry = from.back();
    // Popped before the clip is looked up, so an entry whose clip is gone is dropped too.
    from.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    // The entry stores no channel; it is read from the clip, which keeps its number while hidden
    // so that Reinstate finds the same list again.
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Remove(c->GetObject());
        list->sorter();
    }
    HideClip(*c);
    to.push_back(entry);
    return true;
}

bool UndoManager::Reinstate(std::vector<engine::Weak<engine::Object>>& from,
                            std::vector<engine::Weak<engine::Object>>& to) {
    if (from.empty()) return false;
    engine::Weak<engine::Object> entry = from.back();
    from.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    c->GetObject().SetActive(true);
    to.push_back(entry);
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Add(c->GetObject());
        list->sorter();
    }
    return true;
}

// The member pointers let one body serve both entry types, whose fields have different names. With
// a clip at 88,200 on channel 2 and an entry holding 44,100 on channel 1, the clip goes to the
// entry's place and (88,200, 2) is recorded for the opposite step.
template <class From, class To>
bool UndoManager::MoveBack(std::vector<From>& from, std::vector<To>& to, double From::*pos, int From::*channel,
                           engine::Weak<engine::Object> From::*clip) {
    if (from.empty()) return false;
    From e = from.back();
    from.pop_back();
    ClipData* c = Alive(e.*clip);
    if (!c || e.*channel < 1 || e.*channel > 4) return false;
    tempG = e.*clip;
    // Place and channel are read before the clip moves, since putting it back changes both.
    const int position = c->Place();
    const int left = c->channelNum;
    c->putBackAtPos(static_cast<int>(e.*pos), e.*channel);
    to.emplace_back(static_cast<double>(position), left, &c->GetObject());
    return true;
}

bool UndoManager::Undoer() { return Withdraw(clips, redostrokes); }
bool UndoManager::Redoer() { return Reinstate(redostrokes, clips); }
// Deletes mirror adds: undoing one reinstates the clip, redoing it withdraws the clip again.
bool UndoManager::DelUndoer() { return Reinstate(del, redodel); }
bool UndoManager::DelRedoer() { return Withdraw(redodel, del); }

bool UndoManager::TransUndoer() {
    return MoveBack(prevTrans, redoTrans, &PrevTrans::Prevpos, &PrevTrans::PrevChannel, &PrevTrans::SelectedG);
}

bool UndoManager::TransRedoer() {
    return MoveBack(redoTrans, prevTrans, &RedoTrans::Redopos, &RedoTrans::RedoChannel, &RedoTrans::RSelectedG);
}

// The totals catch what the counts miss: {0, 7} with one entry in `clips` passes all counts, but
// its size of 2 differs from the 1 stacked entry.
bool UndoManager::Consistent() const {
    auto count = [](const std::vector<int>& kinds, int k) {
        return static_cast<size_t>(std::count(kinds.begin(), kinds.end(), k));
    };
    return count(globalUndo, 0) == clips.size() && count(globalUndo, 1) == prevTrans.size() &&
           count(globalUndo, 2) == del.size() && count(globalRedo, 0) == redostrokes.size() &&
           count(globalRedo, 1) == redoTrans.size() && count(globalRedo, 2) == redodel.size() &&
           globalUndo.size() == clips.size() + prevTrans.size() + del.size() &&
           globalRedo.size() == redostrokes.size() + redoTrans.size() + redodel.size();
}
