/*
 * Opens regular files within a size limit and hands their text out line by line. ForEachLineOfFile
 * gets its descriptor from OpenFileForReading, reads it in chunks of 64 KB and gathers the current
 * line in a buffer of at most maxLine bytes, so memory use does not follow the file size. Failures
 * go through Fail, which puts the reason in `why` if the caller gave one.
 */
#include "engine/core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/NumberText.h"

namespace engine {

namespace {

// Has to be called before anything else can change errno.
std::string Errno() { return std::strerror(errno); }

// A size as a person reads it: "800 MB", "1.5 MB", "12 KB", "300 bytes".
std::string SizeText(std::uint64_t bytes) {
    // One decimal below 10, whole numbers from there: 1,600,000 bytes are 1.526 MB and give 1.5,
    // while 12,700 bytes are 12.4 KB and give 12.
    auto rounded = [](double v) { return FormatGeneral(v < 10 ? std::round(v * 10) / 10 : std::round(v)); };
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    if (bytes < 1024 * 1024) return rounded(static_cast<double>(bytes) / 1024.0) + " KB";
    return rounded(static_cast<double>(bytes) / (1024.0 * 1024.0)) + " MB";
}

bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// Closes the descriptor on every way out of the scope, also when a callback throws; -1 means there
// is none.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

int OpenFileForReading(const std::filesystem::path& path, std::string* why, std::uint64_t* size) {
    // Not blocking: opening a named pipe would otherwise wait for a writer. The check below
    // refuses it before any read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Fail(why, "the file cannot be opened (" + Errno() + ")"), -1;
    struct stat st {};
    std::string reason;
    // Checks the open descriptor, not the path, so the file that was checked is the one that gets
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) reason = "the file cannot be read (" + Errno() + ")";
    else if (!S_ISREG(st.st_mode)) reason = "it is not a regular file";
    else if (static_cast<std::uint64_t>(st.st_size) > MaxReadBytes())
        reason = "the file is " + SizeText(static_cast<std::uint64_t>(st.st_size)) + ", more than the " +
                 SizeText(MaxReadBytes()) + " a file may have";
    if (!reason.empty()) {
        ::close(fd);
        Fail(why, std::move(reason));
        return -1;
    }
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool ForEachLineOfFile(const std::filesystem::path& path, size_t maxLine,
                       const std::function<void(std::string_view line, bool cut)>& each, std::string* why) {
    std::uint64_t size = 0;
    Descriptor file{OpenFileForReading(path, why, &size)};
    if (file.fd < 0) return false;
    const std::uint64_t limit = MaxReadBytes();
    std::string chunk(64 * 1024, '\0');
    std::string line;
    bool cut = false;        // the line passed maxLine: the rest of it is skipped
    bool afterCr = false;    // the last chunk ended in a carriage return: a line feed next is its pair
    bool open = false;       // a line has begun and not ended
    std::uint64_t total = 0;
    auto endLine = [&] {
        // The view points into `line`, which is cleared right after, so a callback that keeps the
        // text has to copy it.
        each(line, cut);
        line.clear();
        cut = open = false;
    };
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(why, "the file cannot be read (" + Errno() + ")");
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // The size was checked at opening, but a file can grow while it is read, so the bytes are
        // counted too.
        if (total > limit) return Fail(why, "the file grew past the " + SizeText(limit) + " a file may have");
        const char* data = chunk.data();
        const size_t count = static_cast<size_t>(n);
        size_t start = 0;
        // A CR LF pair split between two chunks: the CR has already ended the line, and this LF
        // would add an empty one.
        if (afterCr && data[0] == '\n') start = 1;
        afterCr = false;
        auto next = [&](char c, size_t from) {
            const void* at = from < count ? std::memchr(data + from, c, count - from) : nullptr;
            return at ? static_cast<size_t>(static_cast<const char*>(at) - data) : count;
        };
        // Each holds the next such byte, or `count` if the chunk has no more. They are searched
        // again only once `start` has passed them; a new search at every line would rescan the
        // chunk when one kind is absent.
        size_t lf = next('\n', start), cr = next('\r', start);
        while (start < count) {
            if (lf < start) lf = next('\n', start);
            if (cr < start) cr = next('\r', start);
            const size_t end = std::min(lf, cr);
            if (!cut) {
                // Cannot wrap, as `line` never grows past maxLine. With maxLine 4, "abcd" is
                // whole, while "abcdef" gives "abcd" and sets `cut`.
                const size_t room = maxLine - line.size();
                const size_t take = std::min(room, end - start);
                line.append(data + start, take);
                if (take < end - start) cut = true;
            }
            if (end > start) open = true;
            if (end == count) break;  // the line goes on in the next chunk
            endLine();
            // In "a\r\nb" the CR is at 1 and an LF follows, so the next line starts at 3. A CR in
            // the chunk's last byte has no next byte to look at yet, so afterCr leaves that to the
            // next chunk.
            if (end == lf) start = lf + 1;
            else if (cr + 1 == count) afterCr = true, start = count;
            else start = cr + (data[cr + 1] == '\n' ? 2 : 1);
        }
    }
    // Hands over a last line without a line end: "a\nb" gives two lines, "a\n" one and an empty
    // file none.
    if (open) endLine();
    return true;
}

}  // namespace engine
