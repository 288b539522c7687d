#pragma once
// Buttons that jump to fixed places: the data folder, a folder inside it ("Recordings"), the
// application's content, the home or music folder, and the two storage roots of a phone. A
// place that does not exist on this machine is ignored, as every path that is no folder is.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Object;
}

class FileBrowser_Core;

class FileBrowser_SpecialFolderButton : public engine::Component {
public:
    enum class Folder { Home, Music };

    bool _bToApplicationDataPath = false;
    bool _bToApplicationPersistentDataPath = false;
    Folder _eFolder = Folder::Home;
    // With the data folder: the folder inside it to open ("Recordings"); empty for itself.
    std::string subFolder;

    FileBrowser_Core* core = nullptr;
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;

    void Open();
    void MobileOpen();
    void MobileOpen1();
    // The system's path of a well-known folder ($HOME, the XDG music folder, else ~/Music).
    static std::filesystem::path SystemFolder(Folder f);
};

class SpecialFolderManager : public engine::Component {
public:
    std::vector<engine::Object*> PcButtons;
    std::vector<engine::Object*> MobileButtons;
    bool onPhone = false;

protected:
    // The buttons of the other kind of system are hidden.
    void Start() override;
};
