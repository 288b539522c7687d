#pragma once
// The file browser's listing: the files of one folder, folders first, as rows of a list window;
// a tap on a folder's row opens it, a tap on a file's row selects the file. "Root" lists the
// drives. The list's rows are named after the entries, so a script can tap "song.tqm".

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/FileOps.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class FileBrowser_Core : public engine::Component {
public:
    // The object that holds the rows (the list window's scroll content), from the screen.
    engine::Object* content = nullptr;
    // Shows the current folder's path, where the screen has such a text.
    engine::Text* pathText = nullptr;
    // The data folder, one of the drives.
    std::filesystem::path dataFolder;

    std::filesystem::path currentFolder;
    std::vector<engine::FolderEntry> entries;  // what the rows show, folders first
    // The full path of the last file selected, empty when none is.
    std::string lastSelected;

    // Trims blanks at both ends; "Root" or an empty path lists the drives; an existing folder
    // is listed; any other path is ignored.
    void OpenFolder(const std::string& path);
    // A tap on row k: a folder opens, a file becomes the selection.
    void SelectEntry(int k);

    static constexpr float kRowHeight = 44;

private:
    void ShowRows();
};
