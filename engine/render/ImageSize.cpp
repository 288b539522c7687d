#include "engine/render/ImageSize.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A byte source over a span or a file, read forward with skips.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit Reader(std::ifstream& file) : file_(&file) {}

    bool Read(std::uint8_t* out, size_t n) {
        if (file_) return static_cast<bool>(file_->read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
        if (bytes_.size() - pos_ < n) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out);
        pos_ += n;
        return true;
    }
    bool Skip(size_t n) {
        if (file_) return static_cast<bool>(file_->seekg(static_cast<std::streamoff>(n), std::ios::cur));
        if (bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    size_t pos_ = 0;
    std::ifstream* file_ = nullptr;
};

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
int Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

std::optional<ImageSize> Checked(std::uint32_t w, std::uint32_t h, std::string& error) {
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        error = "the picture's header gives the size " + std::to_string(w) + " x " + std::to_string(h);
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> PngSize(Reader& in, std::string& error) {
    // Length and type of the first chunk, which must be IHDR, then width and height.
    std::uint8_t b[16];
    if (!in.Read(b, sizeof b) || b[4] != 'I' || b[5] != 'H' || b[6] != 'D' || b[7] != 'R' || Be32(b) < 8) {
        error = "the PNG header is cut short or has no IHDR chunk";
        return std::nullopt;
    }
    return Checked(Be32(b + 8), Be32(b + 12), error);
}

bool IsStartOfFrame(std::uint8_t m) {
    // C0..CF are frames, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding).
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

std::optional<ImageSize> JpegSize(Reader& in, std::string& error) {
    // After the start-of-image marker: segments "FF marker length(2) data" until a frame header.
    constexpr int kMaxSegments = 1024;
    for (int i = 0; i < kMaxSegments; ++i) {
        std::uint8_t m = 0xff;
        while (m == 0xff)  // fill bytes may stand before a marker
            if (!in.Read(&m, 1)) break;
        if (m == 0xff) break;
        if (m == 0xd8 || m == 0x01 || (m >= 0xd0 && m <= 0xd7)) continue;  // markers without a length
        if (m == 0xd9 || m == 0xda) break;  // end of image, or the scan starts without a frame header
        std::uint8_t len[2];
        if (!in.Read(len, 2) || Be16(len) < 2) break;
        size_t body = static_cast<size_t>(Be16(len) - 2);
        if (IsStartOfFrame(m)) {
            std::uint8_t f[5];  // precision, height, width
            if (body < 5 || !in.Read(f, 5)) break;
            return Checked(static_cast<std::uint32_t>(Be16(f + 3)), static_cast<std::uint32_t>(Be16(f + 1)), error);
        }
        if (!in.Skip(body)) break;
        // The next byte must start a marker.
        std::uint8_t next = 0;
        if (!in.Read(&next, 1) || next != 0xff) break;
    }
    error = "the JPEG header has no frame size";
    return std::nullopt;
}

std::optional<ImageSize> Size(Reader& in, std::string& error) {
    std::uint8_t head[8];
    if (!in.Read(head, 2)) {
        error = "the picture is empty or cut short";
        return std::nullopt;
    }
    if (head[0] == 0xff && head[1] == 0xd8) {
        std::uint8_t ff = 0;
        if (!in.Read(&ff, 1) || ff != 0xff) {
            error = "the JPEG header is cut short";
            return std::nullopt;
        }
        return JpegSize(in, error);
    }
    if (in.Read(head + 2, 6) && std::equal(kPngSignature.begin(), kPngSignature.end(), head)) return PngSize(in, error);
    error = "not a PNG or JPEG picture";
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes, std::string& error) {
    Reader in(bytes);
    return Size(in, error);
}

std::optional<ImageSize> ReadImageSize(const std::filesystem::path& file, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = "cannot open the picture " + file.string();
        return std::nullopt;
    }
    Reader in(f);
    auto size = Size(in, error);
    if (!size) error = file.string() + ": " + error;
    return size;
}

}  // namespace engine
