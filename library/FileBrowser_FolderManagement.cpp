#include "library/FileBrowser_FolderManagement.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "library/FileBrowser_Core.h"
#include "workspace/AppControls.h"

bool FileBrowser_FolderManagement::IsProjectFile(const std::string& path) {
    for (const char* ext : {".txt", ".rtf", ".tqm"}) {
        const std::string e = ext;
        if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

void FileBrowser_FolderManagement::Okay() {
    if (!actionDropdown || !core) return;
    const std::string action = actionDropdown->OptionText(actionDropdown->Value());
    if (action == "Open project") {
        const std::string& path = core->lastSelected;
        if (!path.empty() && IsProjectFile(path)) {
            if (globCon) globCon->Open(path);
        } else {
            engine::Log::Error("Not a Project");
        }
    }
}
