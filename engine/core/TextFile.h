#pragma once
// Reading outside text files (genre files, projects, settings, scripts) at a cost that does not
// grow with what a file claims to be: only regular files are opened (never a device, a pipe or a
// folder, whatever a link points at), and one larger than MaxReadBytes (AtomicFile.h) is refused
// from its size, before a byte is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// An open descriptor of a regular file within the size limit, or -1 with the reason in `why`
// (a file over the limit names its size). The caller closes it. `size` gets the size it had.
int OpenFileForReading(const std::filesystem::path& path, std::string* why, std::uint64_t* size);

// Calls `each` with every line of a text file without holding the file whole: lines end at a
// line feed, a carriage return or both, and a final line end adds no empty line. A line longer
// than `maxLine` bytes is handed over cut to its first `maxLine` bytes with `cut` set, and the
// rest of it is passed over unread. False, with the reason in `why`, when the file cannot be
// read (lines handed over before a read error stand).
bool ForEachLineOfFile(const std::filesystem::path& path, size_t maxLine,
                       const std::function<void(std::string_view line, bool cut)>& each, std::string* why = nullptr);

}  // namespace engine
