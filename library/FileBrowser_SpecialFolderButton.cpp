/*
 * Works out a folder from a button's settings, the environment or the desktop's own settings file,
 * and hands it to the core to open. The phone buttons use fixed paths instead. A separate
 * component hides the buttons meant for the other kind of system at start.
 */
#include "library/FileBrowser_SpecialFolderButton.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Object.h"
#include "library/FileBrowser_Core.h"

namespace fs = std::filesystem;

fs::path FileBrowser_SpecialFolderButton::SystemFolder(Folder f) {
    const char* home = std::getenv("HOME");
    const fs::path h = home ? fs::path(home) : fs::path();
    if (f == Folder::Home) return h;
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music && *music) return music;
    // The user's folder names, as the desktop keeps them: XDG_MUSIC_DIR="$HOME/Music".
    if (!h.empty()) {
        std::ifstream dirs(h / ".config" / "user-dirs.dirs");
        std::string line;
        while (std::getline(dirs, line)) {
            const std::string key = "XDG_MUSIC_DIR=\"";
            // The prefix test comes first, so back() is never called on an empty line.
            if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
            std::string v = line.substr(key.size(), line.size() - key.size() - 1);
            // "$HOME/Music" leaves "/Music" after the cut; relative_path turns it into "Music",
            // since joining an absolute path would discard the home folder.
            if (v.rfind("$HOME", 0) == 0) return h / fs::path(v.substr(5)).relative_path();
            return v;
        }
    }
    return h.empty() ? fs::path() : h / "Music";
}

void FileBrowser_SpecialFolderButton::Open() {
    if (!core) return;
    fs::path p;
    // The content folder wins when both flags are set; the system folder is used only when neither
    // is.
    if (_bToApplicationDataPath) p = contentFolder;
    else if (_bToApplicationPersistentDataPath) p = subFolder.empty() ? dataFolder : dataFolder / subFolder;
    else p = SystemFolder(_eFolder);
    if (!p.empty()) core->OpenFolder(p.string());
}

void FileBrowser_SpecialFolderButton::MobileOpen() {
    if (core) core->OpenFolder("/sdcard");
}

void FileBrowser_SpecialFolderButton::MobileOpen1() {
    if (core) core->OpenFolder("/storage/emulated/0");
}

void SpecialFolderManager::Start() {
    for (engine::Object* o : onPhone ? PcButtons : MobileButtons)
        if (o) o->SetActive(false);
}
