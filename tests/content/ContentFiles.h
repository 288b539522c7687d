#pragma once
// Reading the built resources folder in the content tests: the pack list, the sample files
// sorted by the file-name rule, decoded sounds and text files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace contenttest {

std::filesystem::path Resources();

// The file-name rule: split the name at every "_" and "."; the first part is the sample's name,
// a second part that is exactly one of the type letters picks the type (0 "Kick" to 10 "Other"),
// anything else makes it a user sample (11).
struct Sorted {
    std::string name;
    int type;
};
Sorted SortByFileName(const std::string& fileName);

struct SampleFile {
    std::string pack;  // folder
    std::string file;  // with extension
    std::string name;
    int type;
    std::filesystem::path path;
};

std::vector<std::string> PackFolders();                  // from packs.txt
std::vector<SampleFile> SamplesOf(const std::string& pack);  // sorted by file name
std::vector<SampleFile> AllSamples();

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};
// Every built-in sample, decoded once for the whole test run; a file that does not decode has
// an empty sound.
struct SampleSound {
    SampleFile file;
    Sound sound;
};
const std::vector<SampleSound>& AllSounds();

std::string ReadBytes(const std::filesystem::path& path);

}  // namespace contenttest
