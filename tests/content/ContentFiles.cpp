/*
 * Finds the sample files of the built-in packs and decodes them for content tests. The folder list
 * in packs.txt drives the search; each folder's files are sorted by name and given a name and type
 * taken from the file name. The decoded sounds are loaded once and then shared by all callers.
 */
#include "tests/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sndfile.h>

#include "engine/platform/DataFolder.h"
#include "resources/BuiltinContent.h"

namespace fs = std::filesystem;

namespace contenttest {
namespace {

// Gives nothing if the file can't be opened or yields fewer frames than its header promises.
std::optional<Sound> Decode(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return std::nullopt;
    Sound s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(f, s.samples.data(), info.frames);
    sf_close(f);
    if (got != info.frames) return std::nullopt;
    return s;
}

}  // namespace

fs::path Resources() { return engine::ResourcesFolder(); }

Sorted SortByFileName(const std::string& fileName) {
    std::vector<std::string> parts{""};
    for (char c : fileName) {
        if (c == '_' || c == '.') parts.emplace_back();
        else parts.back() += c;
    }
    // Stays 11 unless the second part is a single known letter. "Kick_B_01.wav" gives the name
    // "Kick" and the position of B in kTypeLetters; "Kick.wav" has "wav" as its second part and
    // keeps 11.
    int type = 11;
    if (parts.size() > 1 && parts[1].size() == 1) {
        size_t at = content::kTypeLetters.find(parts[1][0]);
        if (at != std::string_view::npos) type = static_cast<int>(at);
    }
    return {parts[0], type};
}

// A file that can't be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> PackFolders() {
    std::vector<std::string> folders;
    std::istringstream in(ReadBytes(Resources() / "packs.txt"));
    for (std::string line; std::getline(in, line);) folders.push_back(line);
    return folders;
}

std::vector<SampleFile> SamplesOf(const std::string& pack) {
    std::vector<SampleFile> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Resources() / pack, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        Sorted s = SortByFileName(file);
        files.push_back({pack, file, s.name, s.type, entry.path()});
    }
    // Directory order is unspecified, so sorting keeps the result the same everywhere.
    std::sort(files.begin(), files.end(), [](const SampleFile& a, const SampleFile& b) { return a.file < b.file; });
    return files;
}

std::vector<SampleFile> AllSamples() {
    std::vector<SampleFile> all;
    for (const std::string& pack : PackFolders()) {
        std::vector<SampleFile> files = SamplesOf(pack);
        all.insert(all.end(), files.begin(), files.end());
    }
    return all;
}

const std::vector<SampleSound>& AllSounds() {
    static const std::vector<SampleSound> sounds = [] {
        std::vector<SampleSound> all;
        for (SampleFile& f : AllSamples()) {
            std::optional<Sound> s = Decode(f.path);
            // The path is decoded before f is moved from. A file that fails to decode keeps its
            // entry, with an empty Sound.
            all.push_back({std::move(f), s ? std::move(*s) : Sound{}});
        }
        return all;
    }();
    return sounds;
}

}  // namespace contenttest
