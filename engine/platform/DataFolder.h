#pragma once
// Where the app keeps its data, and where its built-in resources are installed.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The data folder: the --data flag when given, else $QUORLAN_DATA_DIR, else
// $XDG_DATA_HOME/quorlan-sorvane, else ~/.local/share/quorlan-sorvane.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& flag);

// The built-in resources: $QUORLAN_RESOURCES_DIR, else "resources" beside the executable, else
// the build tree's resources folder.
std::filesystem::path ResourcesFolder();

// Keeps the display from dimming or locking while the app runs (the screen saver is off).
void KeepDisplayAwake(bool awake);
bool DisplayKeptAwake();

}  // namespace engine
