#pragma once
// The file browser window's confirm: runs the action that its action dropdown shows on the file
// selected in the listing. Opening a project is the one action so far; the controller that
// opens it sits above the library and is reached through AppControls.

#include "engine/core/Component.h"

namespace engine {
class Dropdown;
}

class AppControls;
class FileBrowser_Core;

class FileBrowser_FolderManagement : public engine::Component {
public:
    AppControls* globCon = nullptr;
    FileBrowser_Core* core = nullptr;
    engine::Dropdown* actionDropdown = nullptr;

    // "Open project": opens the selected file when it ends in ".txt", ".rtf" or ".tqm", else
    // logs "Not a Project".
    void Okay();

    // Whether a file name ends in one of the project extensions.
    static bool IsProjectFile(const std::string& path);
};
