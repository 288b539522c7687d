#include "shell/GlobalControls.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "sequencer/Kovra.h"

namespace {

std::string Line(const char* head, const UndoRedo& e) {
    return std::string(head) + e.func.name + " -- " + e.arg[0] + " -- " + e.arg[1];
}

}  // namespace

void GlobalControls::UndoPush(UndoRedo::Function f, std::string before, std::string after) {
    undoStack.emplace_back(std::move(f), std::move(before), std::move(after));
    redoStack.clear();
}

void GlobalControls::Undo() {
    if (undoStack.empty()) return;
    engine::Log::Info(Line("UNDO --> ", undoStack.back()));
    // The entry moves to the other stack before its operation runs.
    redoStack.push_back(std::move(undoStack.back()));
    undoStack.pop_back();
    UndoRedo entry = redoStack.back();
    entry.Un();
}

void GlobalControls::Redo() {
    if (redoStack.empty()) return;
    engine::Log::Info(Line("REDO --> ", redoStack.back()));
    undoStack.push_back(std::move(redoStack.back()));
    redoStack.pop_back();
    UndoRedo entry = undoStack.back();
    entry.Re();
}

void GlobalControls::Play() {
    if (kv) kv->PlayPause();
    // The button's picture, not the sequencer's state, decides which way it turns.
    const bool showingPause = playButtonImage && pauseSprite && playButtonImage->GetPicture() == pauseSprite;
    if (playButtonImage) playButtonImage->SetPicture(showingPause ? playSprite : pauseSprite);
    isPlaying = !showingPause;
}

void GlobalControls::Stop(bool) {
    if (kv) kv->Stop();
    if (playButtonImage) playButtonImage->SetPicture(playSprite);
    isPlaying = false;
}
