#pragma once
// The file browser's controller: opens a folder, the parent folder or the drive list, reads the
// folder's entries and raises the folder events that the sorter, the history and the favourites
// listen to. The window it fills is `FileBrowser_UI`.

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

class AppControls;
class FileBrowser_UI;

class FileBrowser_Core : public engine::Component {
public:
    static FileBrowser_Core* Instance;

    engine::Event<> _tOnFolderStartOpen;
    engine::Event<> _tOnFolderOpened;
    // Raised right after the folder paths (true) or the file paths (false) were read; a
    // listener may reorder `_tCurrentData`, and the rows follow.
    engine::Event<bool> _tOnDirectoryDataRetrieve;
    // Raised before a folder or the drives are listed: the background jobs stop.
    engine::Event<> onStopJobs;
    // The full paths just read (the sub-folders, then the files) for the listeners of
    // `_tOnDirectoryDataRetrieve`; once the rows hold the entries it is emptied, so that a large
    // folder is not held twice.
    std::vector<std::string> _tCurrentData;

    // Whether listings keep each entry's creation time (the date order needs them).
    bool keepCreationTimes = true;
    FileBrowser_UI* ui = nullptr;
    std::filesystem::path dataFolder;  // one of the drives
    AppControls* status = nullptr;     // where an unreadable folder is reported

    // Trims blanks; "Root" or an empty path lists the drives; an existing folder is listed;
    // any other path is ignored without a message.
    void OpenFolder(const std::string& path);
    // The parent of the current folder, or the drives at a root of the file system; nothing
    // while the drives are shown.
    void OpenParent();
    void DisplayDrives();
    // Reads the folder's entries and fills the rows; the current folder is already `path`.
    void CreateView(const std::string& path);

    // The creation time of an entry of the last listing (its modification time where the file
    // system keeps no birth time); the sorter's date order reads it.
    std::chrono::system_clock::time_point CreationTime(const std::string& path) const;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    std::unordered_map<std::string, std::chrono::system_clock::time_point> created_;
};
