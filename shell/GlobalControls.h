#pragma once
// The application controller: the global undo history, the transport button and the name of
// the front work-area window.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "shell/UndoRedo.h"

class Kovra;

namespace engine {
class Image;
class Picture;
}  // namespace engine

class GlobalControls : public engine::Component {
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

    // The transport button: toggles the sequencer, and its picture shows which way it went.
    void Play();
    // Stops the sequencer and shows the play picture; the flag changes nothing.
    void Stop(bool calledFromScript = false);

    Kovra* kv = nullptr;
    engine::Image* playButtonImage = nullptr;
    std::shared_ptr<engine::Picture> playSprite;
    std::shared_ptr<engine::Picture> pauseSprite;
};
