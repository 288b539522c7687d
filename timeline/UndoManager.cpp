#include "timeline/UndoManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "timeline/ChannelManager.h"
#include "timeline/ClipData.h"
#include "timeline/editmanager.h"

namespace {

// The clip of an entry, null when it is gone.
ClipData* Alive(const engine::Weak<engine::Object>& clip) { return timeline::ClipOf(clip); }

void HideClip(ClipData& c) {
    if (c.editer) c.editer->Deselect(c.GetObject());
    c.GetObject().SetActive(false);
}

}  // namespace

ChannelManager* UndoManager::Channel(int k) const {
    switch (k) {
        case 1: return channel1Mang;
        case 2: return channel2Mang;
        case 3: return channel3Mang;
        case 4: return channel4Mang;
        default: return nullptr;
    }
}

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

void UndoManager::globalAdd(int ok) {
    globalRedo.push_back(ok);
    if (!globalUndo.empty()) globalUndo.pop_back();
}

void UndoManager::globeRedo(int ok) {
    globalUndo.push_back(ok);
    if (!globalRedo.empty()) globalRedo.pop_back();
}

bool UndoManager::Undoer() {
    if (clips.empty()) return false;
    engine::Weak<engine::Object> entry = clips.back();
    clips.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Remove(c->GetObject());
        list->sorter();
    }
    HideClip(*c);
    redostrokes.push_back(entry);
    return true;
}

bool UndoManager::Redoer() {
    if (redostrokes.empty()) return false;
    engine::Weak<engine::Object> entry = redostrokes.back();
    redostrokes.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Add(c->GetObject());
        list->sorter();
    }
    c->GetObject().SetActive(true);
    clips.push_back(entry);
    return true;
}

bool UndoManager::TransUndoer() {
    if (prevTrans.empty()) return false;
    PrevTrans e = prevTrans.back();
    prevTrans.pop_back();
    ClipData* c = Alive(e.SelectedG);
    if (!c || e.PrevChannel < 1 || e.PrevChannel > 4) return false;
    tempG = e.SelectedG;
    const int position = c->Place();
    const int channel = c->channelNum;
    c->putBackAtPos(static_cast<int>(e.Prevpos), e.PrevChannel);
    redoTrans.emplace_back(static_cast<double>(position), channel, &c->GetObject());
    return true;
}

bool UndoManager::TransRedoer() {
    if (redoTrans.empty()) return false;
    RedoTrans e = redoTrans.back();
    redoTrans.pop_back();
    ClipData* c = Alive(e.RSelectedG);
    if (!c || e.RedoChannel < 1 || e.RedoChannel > 4) return false;
    tempG = e.RSelectedG;
    const int position = c->Place();
    const int channel = c->channelNum;
    c->putBackAtPos(static_cast<int>(e.Redopos), e.RedoChannel);
    prevTrans.emplace_back(static_cast<double>(position), channel, &c->GetObject());
    return true;
}

bool UndoManager::DelUndoer() {
    if (del.empty()) return false;
    engine::Weak<engine::Object> entry = del.back();
    del.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    c->GetObject().SetActive(true);
    redodel.push_back(entry);
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Add(c->GetObject());
        list->sorter();
    }
    return true;
}

bool UndoManager::DelRedoer() {
    if (redodel.empty()) return false;
    engine::Weak<engine::Object> entry = redodel.back();
    redodel.pop_back();
    ClipData* c = Alive(entry);
    if (!c) return false;
    if (ChannelManager* list = Channel(c->channelNum)) {
        list->Remove(c->GetObject());
        list->sorter();
    }
    HideClip(*c);
    del.push_back(entry);
    return true;
}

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
