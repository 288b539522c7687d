/*
 * Finds the app's folders by trying candidates in a fixed order and taking the first that fits,
 * and switches the screen saver through SDL. The folder functions only work out paths: they create
 * nothing, and only the folder beside the executable is checked for being there.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include <SDL.h>

namespace engine {
namespace {

std::optional<std::filesystem::path> Env(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset, so the search moves on to the next
    // candidate.
    if (!v || !*v) return std::nullopt;
    return std::filesystem::path(v);
}

bool keepAwake = false;

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& flag) {
    if (flag && !flag->empty()) return *flag;
    if (auto d = Env("QUORLAN_DATA_DIR")) return *d;
    if (auto x = Env("XDG_DATA_HOME")) return *x / "quorlan-sorvane";
    if (auto h = Env("HOME")) return *h / ".local" / "share" / "quorlan-sorvane";
    return std::filesystem::current_path() / "quorlan-sorvane-data";
}

std::filesystem::path ResourcesFolder() {
    if (auto r = Env("QUORLAN_RESOURCES_DIR")) return *r;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef QS_BUILD_RESOURCES_DIR
    return std::filesystem::path(QS_BUILD_RESOURCES_DIR);
#else
    return std::filesystem::current_path() / "resources";
#endif
}

void KeepDisplayAwake(bool awake) {
    // The wish is stored even while SDL's video is not running, so DisplayKeptAwake returns the
    // last request.
    keepAwake = awake;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

bool DisplayKeptAwake() { return keepAwake; }

}  // namespace engine
