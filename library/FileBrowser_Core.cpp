#include "library/FileBrowser_Core.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/FileOps.h"
#include "engine/platform/Process.h"
#include "library/FileBrowser_UI.h"
#include "library/FileBrowser_Text.h"
#include "workspace/AppControls.h"

FileBrowser_Core* FileBrowser_Core::Instance = nullptr;

namespace {

using browser_text::Trimmed;
using browser_text::Lower;

// The last element of a full path, without making a path of it.
std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The end of a file name from its last dot, dot included; empty without a dot.
std::string ExtensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

void FileBrowser_Core::OpenFolder(const std::string& path) {
    const std::string trimmed = Trimmed(path);
    if (trimmed.empty() || trimmed == "Root") {
        DisplayDrives();
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(trimmed, ec)) return;
    onStopJobs.Invoke();
    if (ui) {
        ui->ClearView();
        ui->SetFolder(trimmed);
    }
    CreateView(trimmed);
}

void FileBrowser_Core::OpenParent() {
    if (!ui || ui->_tCurrentFolder == "Root") return;
    const std::filesystem::path current(ui->_tCurrentFolder);
    const std::filesystem::path parent = current.parent_path();
    if (current.has_relative_path() && !parent.empty() && parent != current)
        OpenFolder(parent.string());
    else
        DisplayDrives();
}

void FileBrowser_Core::DisplayDrives() {
    onStopJobs.Invoke();
    if (!ui) return;
    ui->ClearView();
    ui->SetFolder("Root");
    _tOnFolderStartOpen.Invoke();
    std::vector<FileBrowser_UI::ButtonData> entries;
    for (const engine::Drive& d : engine::DriveList(engine::DefaultDrivePlaces(dataFolder)))
        entries.push_back({FileBrowser_UI::ButtonType::Drive, d.path.string(), d.path.string()});
    ui->SetData(std::move(entries));
    _tOnFolderOpened.Invoke();
}

std::chrono::system_clock::time_point FileBrowser_Core::CreationTime(const std::string& path) const {
    auto it = created_.find(path);
    return it == created_.end() ? std::chrono::system_clock::time_point{} : it->second;
}

void FileBrowser_Core::CreateView(const std::string& path) {
    _tOnFolderStartOpen.Invoke();
    // Each entry is kept as its full path alone, as it is read: a large folder is never held
    // as the platform's entries.
    created_.clear();
    std::vector<std::string> folders, files;
    std::string prefix = path;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    // The data folder's lock belongs to the running app, not to the musician.
    std::error_code same;
    const bool dataFolderItself = !dataFolder.empty() && std::filesystem::equivalent(path, dataFolder, same);
    const engine::FileResult read = engine::ForEachInFolder(path, [&](const engine::FolderEntry& e) {
        if (e.kind == engine::EntryKind::Other) return;
        if (dataFolderItself && e.name == engine::DataFolderLock::kFileName) return;
        std::string full = prefix + e.name;
        if (keepCreationTimes) created_.emplace(full, e.created);
        (e.kind == engine::EntryKind::Folder ? folders : files).push_back(std::move(full));
    });
    if (!read) {
        // The address bar shows the folder and the rows stay empty; the musician is told why.
        created_.clear();
        if (status) status->ShowStatus("Cannot open " + path + ": " + read.error, true);
        return;
    }
    _tCurrentData = std::move(folders);
    const FileBrowser_UI::ToDisplay display = ui ? ui->_eToDisplay : FileBrowser_UI::ToDisplay::Both;
    std::vector<FileBrowser_UI::ButtonData> entries;
    entries.reserve(_tCurrentData.size() + files.size());
    if (display != FileBrowser_UI::ToDisplay::File) {
        _tOnDirectoryDataRetrieve.Invoke(true);
        // The paths move into the entries: a large folder is never held twice.
        for (std::string& p : _tCurrentData) {
            std::string name = NameOf(p);
            entries.push_back({FileBrowser_UI::ButtonType::Folder, std::move(p), std::move(name)});
        }
    }
    if (display != FileBrowser_UI::ToDisplay::Folder) {
        _tCurrentData = std::move(files);
        _tOnDirectoryDataRetrieve.Invoke(false);
        const FileBrowser_UI::Filter* filter = ui ? ui->CurrentFilter() : nullptr;
        std::vector<std::string> wanted;
        if (filter)
            for (const std::string& x : filter->_sExtensions) wanted.push_back(Lower(x));
        for (std::string& p : _tCurrentData) {
            std::string name = NameOf(p);
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), Lower(ExtensionOf(name))) == wanted.end()) continue;
            entries.push_back({FileBrowser_UI::ButtonType::File, std::move(p), std::move(name)});
        }
    }
    std::vector<std::string>().swap(_tCurrentData);
    if (ui) ui->SetData(std::move(entries));
    _tOnFolderOpened.Invoke();
}
