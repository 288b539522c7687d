#pragma once
// The favourite folders: a star that marks or unmarks the current folder, a column of buttons,
// one per favourite, and the favourites file (one folder a line, as the window's current
// folder held it, "Root" for the drive list) that keeps them between runs. The file is
// replaced atomically on every change.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

class AppControls;
class FileBrowser_Core;
class FileBrowser_UI;

class FileBrowser_Favorites : public engine::Component {
public:
    enum class PathMode { Absolute = 0, FromDataPath = 1, FromPersistentDataPath = 2 };

    engine::Image* _tFavoriteImage = nullptr;
    engine::Color _tDefaultColor{1, 1, 1, 1};
    engine::Color _tFavoriteColor{1, 235.0f / 255, 4.0f / 255, 1};
    // Where the favourites' buttons go, one under the other from the top.
    engine::Object* _tButtonTemplate = nullptr;
    std::string _sPathToFavoritesFile = "Favorites.txt";
    PathMode _ePathMode = PathMode::FromPersistentDataPath;
    std::vector<std::string> _sFavorites;
    std::vector<engine::Object*> _tCurrentView;

    FileBrowser_Core* core = nullptr;
    FileBrowser_UI* ui = nullptr;
    AppControls* status = nullptr;
    std::filesystem::path dataFolder;     // the persistent data path
    std::filesystem::path contentFolder;  // the application's content path

    void AddOrRemove();
    void SaveFavorites();
    void UpdateView();
    void CheckCurrentFolder();
    // Reads the favourites file (a missing file means none).
    void ReadFavorites();
    std::filesystem::path FavoritesFile() const;

protected:
    void Start() override;
};
