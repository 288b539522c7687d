#include "library/FileBrowser_Core.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

constexpr engine::Color kRowColor{0.93f, 0.94f, 0.96f, 1};
constexpr engine::Color kSelectedColor{1, 0.85f, 0.4f, 1};

}  // namespace

void FileBrowser_Core::OpenFolder(const std::string& path) {
    const std::string trimmed = Trimmed(path);
    std::vector<engine::FolderEntry> listed;
    if (trimmed.empty() || trimmed == "Root") {
        for (const engine::Drive& d : engine::DriveList(engine::DefaultDrivePlaces(dataFolder))) {
            engine::FolderEntry e;
            e.name = d.path.string();
            e.path = d.path;
            e.kind = engine::EntryKind::Folder;
            listed.push_back(std::move(e));
        }
        currentFolder.clear();
    } else {
        std::error_code ec;
        if (!std::filesystem::is_directory(trimmed, ec)) return;
        engine::FolderListing listing = engine::ListFolder(trimmed);
        if (!listing.result) return;
        // Folders first, then files; each part in the listing's name order.
        for (auto& e : listing.entries)
            if (e.kind == engine::EntryKind::Folder) listed.push_back(e);
        for (auto& e : listing.entries)
            if (e.kind == engine::EntryKind::File) listed.push_back(e);
        currentFolder = trimmed;
    }
    entries = std::move(listed);
    lastSelected.clear();
    if (pathText) pathText->SetText(currentFolder.empty() ? "Drives" : currentFolder.string());
    ShowRows();
}

void FileBrowser_Core::SelectEntry(int k) {
    if (k < 0 || k >= static_cast<int>(entries.size())) return;
    const engine::FolderEntry& e = entries[static_cast<size_t>(k)];
    if (e.kind == engine::EntryKind::Folder) {
        OpenFolder(e.path.string());
        return;
    }
    lastSelected = e.path.string();
    if (!content) return;
    for (int r = 0; r < content->ChildCount(); ++r)
        if (auto* img = content->Child(r)->GetComponent<engine::Image>()) img->SetColor(r == k ? kSelectedColor : kRowColor);
}

void FileBrowser_Core::ShowRows() {
    if (!content) return;
    // The old rows go at the end of the frame; they leave the list at once so the new rows take
    // their places and names.
    while (content->ChildCount() > 0) {
        engine::Object* old = content->Child(content->ChildCount() - 1);
        old->SetParent(nullptr);
        GetRuntime().Destroy(old);
    }
    const float width = content->LocalRect().w;
    content->rect.sizeDelta.y = kRowHeight * static_cast<float>(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const engine::FolderEntry& e = entries[k];
        const bool folder = e.kind == engine::EntryKind::Folder;
        const float y = kRowHeight * static_cast<float>(entries.size() - 1 - k);
        // A row is named after its entry; a drive's name is a path, so its row is "Drive k".
        const std::string name = e.name.find('/') == std::string::npos ? e.name : "Drive " + std::to_string(k);
        engine::Button& row =
            engine::MakeButton(*content, name, {0, y, width, kRowHeight - 2}, (folder ? "[" + e.name + "]" : e.name));
        if (auto* img = row.GetObject().GetComponent<engine::Image>()) img->SetColor(kRowColor);
        row.OnClick().AddListener([this, index = static_cast<int>(k)] { SelectEntry(index); });
    }
}
