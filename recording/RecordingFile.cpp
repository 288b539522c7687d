/*
 * Builds recordings as bytes and puts them on disk, and picks names for them that no file holds
 * yet. Both public writers pass a small function to WriteFile, which asks it for one 16-bit value
 * at a time, so integer and float input share the same checks, header and chunked output. Errors
 * travel as text: an empty string means success, and the first failure ends the write before the
 * target is replaced. The naming half is separate and does not reserve a name by creating a file.
 */
#include "recording/RecordingFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/platform/FileOps.h"

namespace recording {
namespace {

// Names longer than this many bytes are cut (at a character boundary); the folder path, the
// free-name suffix and ".wav" still fit in any file system's name limit.
constexpr std::size_t kMaxNameBytes = 120;

// Bytes are taken out by shifting, low byte first as WAVE requires, so the result does not depend
// on the machine's byte order: 44100 (0xAC44) becomes 44 AC.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A single write may accept fewer bytes than asked, so the loop advances by what was taken until
// nothing is left. An interruption by a signal is retried; another error comes back as its system
// text.
std::string WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

// Writes the header and the values that `next` hands out, in chunks, into a temporary file
// that then replaces `path`.
template <class Fill>
std::string WriteFile(const std::filesystem::path& path, std::size_t valueCount, int channels, int rate, Fill fill) {
    // This test must come first: the next one divides by the channel count.
    if (channels < 1 || rate < 1) return "a recording needs at least one channel and a positive rate";
    if (valueCount % static_cast<std::size_t>(channels) != 0) return "the samples are not a whole number of frames";
    // The RIFF length field counts 36 bytes of header besides the data.
    if (valueCount * 2 > 0xffffffffull - 36) return "a recording longer than a WAV file can hold";
    // Everything goes to the temporary file until Commit, so a return on an error below leaves an
    // existing recording at the path as it was.
    engine::TempFileBeside file;
    if (std::string error = file.Create(path); !error.empty()) return error;
    const std::string header = RecordingHeader(channels, rate, static_cast<std::uint32_t>(valueCount * 2));
    if (std::string error = WriteAll(file.Fd(), header.data(), header.size()); !error.empty()) return error;
    std::vector<unsigned char> bytes;
    constexpr std::size_t kChunk = 1 << 16;
    for (std::size_t done = 0; done < valueCount;) {
        // The last chunk may be shorter: 100000 values go out as 65536 and then 34464.
        const std::size_t n = std::min(kChunk, valueCount - done);
        bytes.resize(n * 2);
        for (std::size_t k = 0; k < n; ++k) {
            // The conversion to unsigned keeps the two's complement bits, so -2 becomes 0xFFFE and
            // is stored as FE FF.
            const auto v = static_cast<std::uint16_t>(fill(done + k));
            bytes[2 * k] = static_cast<unsigned char>(v & 0xff);
            bytes[2 * k + 1] = static_cast<unsigned char>(v >> 8);
        }
        if (std::string error = WriteAll(file.Fd(), bytes.data(), bytes.size()); !error.empty()) return error;
        done += n;
    }
    return file.Commit();
}

}  // namespace

// NaN is tested first because it fails both comparisons below and would reach the integer cast,
// which is undefined for it. The clamps likewise keep the cast within range.
std::int16_t ToPcm16(float scaled) {
    if (std::isnan(scaled)) return 0;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    // Nearest, halves to even, whatever the floating-point rounding mode.
    const double x = scaled;
    // Floor of x + 0.5 rounds halves up, and the next line takes an odd result back by one. 2.5
    // gives 3, then 2; 3.5 gives 4 and stays; -1.5 gives -1, then -2.
    double r = std::floor(x + 0.5);
    if (r - x == 0.5 && std::fmod(r, 2.0) != 0) r -= 1;
    return static_cast<std::int16_t>(r);
}

// The caller must keep dataBytes + 36 within 32 bits, as WriteFile does. For stereo at 48000 Hz
// the byte rate is 192000 and the frame size 4.
std::string RecordingHeader(int channels, int rate, std::uint32_t dataBytes) {
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto hz = static_cast<std::uint32_t>(rate);
    std::string h;
    h.reserve(kHeaderSize);
    h += "RIFF";
    Put32(h, dataBytes + 36);
    h += "WAVE";
    h += "fmt ";
    Put32(h, 16);
    Put16(h, 1);
    Put16(h, ch);
    Put32(h, hz);
    Put32(h, hz * ch * 2);
    Put16(h, ch * 2);
    Put16(h, 16);
    h += "data";
    Put32(h, dataBytes);
    return h;
}

std::string WriteRecordingFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int channels,
                               int rate) {
    return WriteFile(path, samples.size(), channels, rate, [&](std::size_t k) { return samples[k]; });
}

std::string WriteRecordingFile(const std::filesystem::path& path, std::span<const float> values, float scale,
                               int channels, int rate) {
    return WriteFile(path, values.size(), channels, rate, [&](std::size_t k) { return ToPcm16(values[k] * scale); });
}

std::string SafeRecordingName(std::string_view typed) { return engine::TypedFileName(typed, kMaxNameBytes); }

namespace {

std::string FreeName(const std::filesystem::path& folder, const std::string& input, std::string_view reserved) {
    auto isReserved = [&](const std::string& name) {
        // Sizes are compared first because std::equal reads as many characters of the reserved
        // name as the candidate has.
        return !reserved.empty() && name.size() == reserved.size() &&
               std::equal(name.begin(), name.end(), reserved.begin(), [](char a, char b) {
                   auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                   return lower(a) == lower(b);
               });
    };
    auto taken = [&](const std::string& name) {
        std::error_code ec;
        return isReserved(name) || std::filesystem::exists(folder / (name + ".wav"), ec);
    };
    // The " (1)" variant decides the branch. With "Take (1)" present the search starts at 2, even
    // if plain "Take" is free.
    if (!taken(input + " (1)")) return taken(input) ? input + " (1)" : input;
    for (int n = 2;; ++n) {
        std::string candidate = input + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace

std::string FreeRecordingName(const std::filesystem::path& folder, const std::string& input) {
    return FreeName(folder, input, {});
}

std::string FreeNameInRecordings(const std::filesystem::path& recordings, const std::string& input) {
    // In an empty folder "Autotune" therefore yields "Autotune (1)", and once that file exists,
    // "Autotune (2)".
    return FreeName(recordings, input, kAutotuneTakeName);
}

}  // namespace recording
