#pragma once
// Back and forward through the folders opened since start-up (the drive list as "Root").

#include <string>
#include <vector>

#include "engine/core/Component.h"

class FileBrowser_Core;
class FileBrowser_UI;

class FileBrowser_History : public engine::Component {
public:
    std::vector<std::string> _tHistory;  // oldest first
    int _iCurrentPointer = 0;
    bool _bIgnoreHistory = false;

    FileBrowser_Core* core = nullptr;
    FileBrowser_UI* ui = nullptr;

    void GoToPrevious() { GoTo(_iCurrentPointer - 1); }
    void GoToNext() { GoTo(_iCurrentPointer + 1); }
    // Opens entry p (clamped) without recording it.
    void GoTo(int p);
    // Records the folder being opened; a step of the history itself is not recorded, nor the
    // folder that is shown already (a refresh), so Back always goes somewhere else.
    void SetNextEntry();

protected:
    void Start() override;
};
