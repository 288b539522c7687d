#pragma once
// The step sequencer of the screen: the sample library's sequencer, the one that the controller,
// the rack, the dialogs and the grid cells talk to. Its code is KovraBase's; what is its own is
// the tempo setter, the pass's reading of the audio clock and the create-mode edit tools.

#include <string>

#include "sequencer/KovraBase.h"

class WindowController;

class Kovra : public KovraBase {
public:
    Kovra();

    // The create-mode edit-tools window, which follows the create-mode toggle.
    WindowController* editTools4CreateMode = nullptr;

    // The tempo slider's change: takes effect from the next scheduled step; a tempo of 0 or
    // below is ignored.
    void Tempo(float val);

    // The per-frame pass: sets `time` from the audio clock, then runs the scheduler's steps.
    void SchedulerTick();

    // The create-mode toggle's change: out of create mode, pushes an entry that flips the toggle
    // back; into it, clears the selection with an entry that also flips the toggle.
    void SelectNoneForCreateMode();
    void UR_CreateMode(const std::string& arg);
    // Slides the create-mode tools in or out to match the create-mode toggle.
    void ShowCreateTools();
    void UR_SelectNoneForCreateMode(const std::string& arg);

protected:
    void Update() override;
};
