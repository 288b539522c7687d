#include "library/FileBrowser_Core.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/FileOps.h"
#include "library/FileBrowser_UI.h"
#include "workspace/AppControls.h"

FileBrowser_Core* FileBrowser_Core::Instance = nullptr;

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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
    engine::FolderListing listing = engine::ListFolder(path);
    if (!listing.result) {
        // The address bar shows the folder and the rows stay empty; the musician is told why.
        if (status) status->ShowStatus("Cannot open " + path + ": " + listing.result.error, true);
        return;
    }
    created_.clear();
    std::vector<std::string> files;
    _tCurrentData.clear();
    for (engine::FolderEntry& e : listing.entries) {
        if (e.kind == engine::EntryKind::Other) continue;
        std::string full = e.path.native();
        e.path.clear();  // the listing goes as it is read, so a large folder is not held twice
        e.name.clear();
        e.name.shrink_to_fit();
        if (keepCreationTimes) created_.emplace(full, e.created);
        if (e.kind == engine::EntryKind::Folder) _tCurrentData.push_back(std::move(full));
        else files.push_back(std::move(full));
    }
    std::vector<engine::FolderEntry>().swap(listing.entries);
    const FileBrowser_UI::ToDisplay display = ui ? ui->_eToDisplay : FileBrowser_UI::ToDisplay::Both;
    std::vector<FileBrowser_UI::ButtonData> entries;
    entries.reserve(listing.entries.size());
    if (display != FileBrowser_UI::ToDisplay::File) {
        _tOnDirectoryDataRetrieve.Invoke(true);
        for (const std::string& p : _tCurrentData)
            entries.push_back({FileBrowser_UI::ButtonType::Folder, p, NameOf(p)});
    }
    if (display != FileBrowser_UI::ToDisplay::Folder) {
        _tCurrentData = std::move(files);
        _tOnDirectoryDataRetrieve.Invoke(false);
        const FileBrowser_UI::Filter* filter = ui ? ui->CurrentFilter() : nullptr;
        std::vector<std::string> wanted;
        if (filter)
            for (const std::string& x : filter->_sExtensions) wanted.push_back(Lower(x));
        for (const std::string& p : _tCurrentData) {
            std::string name = NameOf(p);
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), Lower(ExtensionOf(name))) == wanted.end()) continue;
            entries.push_back({FileBrowser_UI::ButtonType::File, p, std::move(name)});
        }
    }
    if (ui) ui->SetData(std::move(entries));
    _tOnFolderOpened.Invoke();
}
