#pragma once
// Helpers for the tests of file writers: open descriptors of this process and folder listings.

#include <filesystem>
#include <set>
#include <string>

namespace testkit {

// Descriptors open in this process now; a writer that leaks one shows as a growing count.
inline int OpenDescriptorCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The names in a folder.
inline std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// An empty folder of its own under the test build folder.
inline std::filesystem::path FreshFolder(const std::string& group, const std::string& name) {
    std::filesystem::path p = std::filesystem::path(QS_TEST_BINARY_DIR) / group / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace testkit
