#pragma once
// What the components below the application controller see of it: the global undo history, the
// transport (play and stop), opening a project, whether the transport plays and the name of the
// front work-area window. The controller itself (`GlobalControls`) sits above every component it drives, so the
// sequencer, the effects rack and the work-area windows reach it through this class, which the
// screen points at the one controller.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "workspace/UndoRedo.h"

class AppControls : public engine::Component {
public:
    // The object name of the work-area window in front, or "none".
    std::string activeWindow = "none";
    // Whether the transport plays, as the play/pause button shows it.
    bool isPlaying = true;

    // The history: the latest entry on top (the back of each list).
    std::vector<UndoRedo> undoStack;
    std::vector<UndoRedo> redoStack;

    // Records one committed edit; a new edit always ends the redo chain.
    void UndoPush(UndoRedo::Function f, std::string before, std::string after);
    void Undo();
    void Redo();
    // Counts the history's moves (pushes, undos, redos): a reader that saw the same count has
    // seen every edit that went through the history.
    std::uint64_t historyMoves = 0;

    // The transport button: toggles the sequencer, and its picture shows which way it went.
    virtual void Play() = 0;
    // Stops the sequencer and shows the play picture; the flag changes nothing.
    virtual void Stop(bool calledFromScript = false) = 0;
    // Opens the project file at `path` behind the busy overlay (the file browser's confirm).
    virtual void Open(const std::string& path) = 0;
    // A short message for the musician, shown for a few seconds in the top bar's status line: the
    // outcome of a long action ("Saved My Beat") or, with `isError`, a failure in plain words
    // ("Cannot save the recording (see the log)"). The last one stays readable in `statusText`.
    void ShowStatus(std::string text, bool isError = false);
    std::string statusText;
    bool statusIsError = false;
    // The status line's drawing; the screen sets it when it builds the top bar.
    std::function<void(const std::string& text, bool isError)> onStatus;

    // Whether the screen has a flat import window; when it has none, closing a 3D window leaves
    // the front window's name alone.
    virtual bool HasFlatImportWindow() const { return false; }
};
