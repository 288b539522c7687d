#pragma once
// The twin of the step sequencer: KovraBase's code on its own fields, patterns and undo entries
// (named "Zuv_Kovra::..."), for screens that carry a second sequencer with a grid, rows,
// controls and an overlay of its own. Nothing holds one: the grid cells, the controller, the
// library and the dialogs all name the screen's `Kovra`.
//
// What differs from `Kovra`: the per-frame pass reads no clock (the screen that carries the twin
// writes the audio clock into `time` before each pass); there is no tempo setter, so `bpm` stays
// as the set-up left it while `tempoSli` still goes into the texts and the export name; there is
// no edit-tools window, and the create-mode entries only flip the create-mode toggle.

#include <string>

#include "sequencer/KovraBase.h"

class Zuv_Kovra : public KovraBase {
public:
    Zuv_Kovra();

    // Steps 2 on of the sequencer's pass, against `time` as it stands.
    void SchedulerTick();

    // Pushes an entry whose undo and redo each flip the create-mode toggle; changes nothing now.
    void CreateMode();
    void UR_CreateMode(const std::string& arg);
    // True: clears the selection (one select-none entry, even with nothing selected). False:
    // nothing.
    void SelectNoneForCreateMode(bool x);

protected:
    void Update() override;
};
