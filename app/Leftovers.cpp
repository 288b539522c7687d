/*
 * Clears up the temporary files that interrupted writes left in the data folder. Recordings come
 * first: those that hold sound are renamed to a lasting name, which hides them from the sweep that
 * then deletes the rest. It must run before the app starts writing, since a temporary file still
 * in use looks just like a leftover.
 */
#include "app/Leftovers.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// The folders the app writes into; "Sample Packs" holds the user's own files and is left alone.
constexpr const char* kWrittenFolders[] = {"", "Projects", "Recordings", "GenData"};

// Collects the paths first, so that callers can rename and delete without disturbing the directory
// walk. A folder that is missing gives an empty list.
std::vector<fs::path> TempFilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // is_regular_file follows links, so links are ruled out first.
        if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
        if (engine::IsTempFileName(it->path().filename().string())) out.push_back(it->path());
    }
    return out;
}

// Whether the file reads as a WAV file with sound in it (its header counts at least one frame).
bool HoldsSound(const fs::path& file) {
    const auto frames = engine::WavFileFrames(file);
    return frames && *frames > 0;
}

void RecoverRecording(const fs::path& temp, const std::string& target) {
    const fs::path folder = temp.parent_path();
    const std::string stem = fs::path(target).stem().string();
    if (!stem.empty() && HoldsSound(temp)) {
        // "Take.wav" becomes "Take (recovered).wav", then "Take (recovered) (1).wav" and so on.
        // Only a name already taken leads to the next number.
        for (int n = 0; n < 1000; ++n) {
            const std::string name = stem + " (recovered)" + (n == 0 ? "" : " (" + std::to_string(n) + ")") + ".wav";
            const int err = engine::RenameNoReplace(temp, folder / name);
            if (err == 0) {
                engine::Log::Info("Recovered the recording " + target + ", cut off when the app last ended, as " +
                                  (folder / name).string());
                return;
            }
            if (err != EEXIST) break;
        }
    }
    std::error_code ec;
    fs::remove(temp, ec);
}

}  // namespace

void RecoverLeftovers(const fs::path& dataFolder) {
    for (const fs::path& temp : TempFilesIn(dataFolder / "Recordings")) {
        const std::string target = *engine::TargetOfTempName(temp.filename().string());
        fs::path ext = fs::path(target).extension();
        std::string lower = ext.string();
        // tolower is undefined for negative values, hence the cast to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == ".wav") RecoverRecording(temp, target);
    }
    int removed = 0;
    // The empty name stands for the data folder itself; subfolders are not searched.
    for (const char* sub : kWrittenFolders) {
        for (const fs::path& temp : TempFilesIn(dataFolder / sub)) {
            std::error_code ec;
            if (fs::remove(temp, ec)) ++removed;
        }
    }
    if (removed > 0)
        engine::Log::Info("Deleted " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                          " left when the app last ended");
}
