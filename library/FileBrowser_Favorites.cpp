/*
 * Keeps the list of favourite folders in step with its file, its column of buttons and the star.
 * Start loads the list and then listens for opened folders, so the star follows the browser.
 * AddOrRemove changes the list first, and the file, the buttons and the star are then redone from
 * it.
 */
#include "library/FileBrowser_Favorites.h"

#include <algorithm>

#include "engine/core/AtomicFile.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_UI.h"
#include "workspace/AppControls.h"

namespace fs = std::filesystem;

void FileBrowser_Favorites::Start() {
    // Taken before CheckCurrentFolder can tint the star, or the favourite colour could be stored
    // as the default.
    if (_tFavoriteImage) _tDefaultColor = _tFavoriteImage->GetColor();
    ReadFavorites();
    UpdateView();
    if (core) core->_tOnFolderOpened.AddListener([this] { CheckCurrentFolder(); });
    CheckCurrentFolder();
}

fs::path FileBrowser_Favorites::FavoritesFile() const {
    switch (_ePathMode) {
        case PathMode::Absolute: return _sPathToFavoritesFile;
        case PathMode::FromDataPath: return contentFolder / _sPathToFavoritesFile;
        case PathMode::FromPersistentDataPath: break;
    }
    return dataFolder / _sPathToFavoritesFile;
}

void FileBrowser_Favorites::ReadFavorites() {
    _sFavorites.clear();
    const std::optional<std::string> text = engine::ReadWholeFile(FavoritesFile());
    if (!text) return;
    size_t at = 0;
    while (at <= text->size()) {
        size_t end = text->find_first_of("\r\n", at);
        // A last line without a line break still counts; `at` then becomes size + 1, which ends
        // the loop.
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(at, end - at);
        const auto first = line.find_first_not_of(" \t");
        // Blanks are cut at both ends only, so spaces inside a folder name survive. Blank lines
        // are skipped, among them the empty one found between \r and \n.
        if (first != std::string::npos) _sFavorites.push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
        at = end + 1;
    }
}

void FileBrowser_Favorites::SaveFavorites() {
    std::string text;
    for (const std::string& f : _sFavorites) text += f + "\n";
    if (std::string err = engine::WriteFileAtomically(FavoritesFile(), text); !err.empty()) {
        if (status) status->ShowStatus("Cannot save the favourites: " + err, true);
    }
}

void FileBrowser_Favorites::UpdateView() {
    for (engine::Object* b : _tCurrentView) {
        b->SetActive(false);
        b->SetParent(nullptr);
        GetRuntime().Destroy(b);
    }
    _tCurrentView.clear();
    if (!_tButtonTemplate) return;
    // Positions count up from the bottom: in a column 300 high the first button sits at 256 and
    // the second at 212, each 40 high with a gap of 4.
    const engine::Rect r = _tButtonTemplate->LocalRect();
    float y = r.h;
    for (size_t k = 0; k < _sFavorites.size(); ++k) {
        const std::string path = _sFavorites[k];
        // A path such as "/" has no file name, so its button shows the whole path.
        const std::string name = path == "Root" ? "Root" : fs::path(path).filename().string();
        y -= 44;
        engine::Button& b = engine::MakeButton(*_tButtonTemplate, "Favorite " + std::to_string(k), {0, y, r.w, 40},
                                               name.empty() ? path : name);
        if (auto* t = b.GetObject().GetComponentInChildren<engine::Text>()) t->SetFontSize(18);
        // The path is captured by value because the list may change while the button lives.
        b.OnClick().AddListener([this, path] {
            if (core) core->OpenFolder(path);
        });
        _tCurrentView.push_back(&b.GetObject());
    }
}

void FileBrowser_Favorites::CheckCurrentFolder() {
    if (!_tFavoriteImage || !ui) return;
    const bool on = std::find(_sFavorites.begin(), _sFavorites.end(), ui->_tCurrentFolder) != _sFavorites.end();
    _tFavoriteImage->SetColor(on ? _tFavoriteColor : _tDefaultColor);
}

void FileBrowser_Favorites::AddOrRemove() {
    if (!ui) return;
    // Matched by exact text: the same folder written in another way is a different favourite.
    auto it = std::find(_sFavorites.begin(), _sFavorites.end(), ui->_tCurrentFolder);
    if (it != _sFavorites.end()) _sFavorites.erase(it);
    else _sFavorites.push_back(ui->_tCurrentFolder);
    SaveFavorites();
    UpdateView();
    CheckCurrentFolder();
}
