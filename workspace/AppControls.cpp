/*
 * Keeps the edit history as two stacks and passes on status messages. An undo or redo shifts the
 * top entry to the opposite stack, then runs its restore operation with the before or after text.
 */
#include "workspace/AppControls.h"

#include "engine/core/Log.h"

namespace {

std::string Line(const char* head, const UndoRedo& e) {
    return std::string(head) + e.func.name + " -- " + e.arg[0] + " -- " + e.arg[1];
}

}  // namespace

void AppControls::UndoPush(UndoRedo::Function f, std::string before, std::string after) {
    undoStack.emplace_back(std::move(f), std::move(before), std::move(after));
    redoStack.clear();
    ++historyMoves;
}

void AppControls::Undo() {
    if (undoStack.empty()) return;
    // Logged before the move below, which would leave the entry's texts unspecified.
    engine::Log::Info(Line("UNDO --> ", undoStack.back()));
    // The entry moves to the other stack before its operation runs.
    redoStack.push_back(std::move(undoStack.back()));
    undoStack.pop_back();
    ++historyMoves;
    // Runs a copy, because an operation that calls UndoPush clears redoStack and would destroy the
    // entry in mid-call.
    UndoRedo entry = redoStack.back();
    entry.Un();
}

void AppControls::Redo() {
    if (redoStack.empty()) return;
    engine::Log::Info(Line("REDO --> ", redoStack.back()));
    undoStack.push_back(std::move(redoStack.back()));
    redoStack.pop_back();
    ++historyMoves;
    UndoRedo entry = undoStack.back();
    entry.Re();
}

void AppControls::ShowStatus(std::string text, bool isError) {
    if (isError) engine::Log::Error(text);
    else engine::Log::Info(text);
    statusText = std::move(text);
    statusIsError = isError;
    // Both fields are already set here, so a callback that reads them sees the new message.
    if (onStatus) onStatus(statusText, statusIsError);
}
