#pragma once
// A picture's size read from its file's header, before (and without) decoding it: thumbnails
// check it first, so a 1 x 50,000 strip or a 30,000 x 30,000 photo is never decoded whole.
// PNG (the IHDR chunk) and JPEG (the first start-of-frame segment) are understood.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The size from the first bytes of a file (for JPEG, as far as the frame header; segments
// before it are skipped by their lengths, never read). Nothing with `error` when the bytes are
// not a PNG or JPEG header, are cut short or give a zero size.
std::optional<ImageSize> ReadImageSize(const std::filesystem::path& file, std::string& error);
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes, std::string& error);

// The most pixels Texture::Load decodes (64 Mpx: a 256 MB texture); larger files are refused
// from their header.
inline constexpr std::int64_t kMaxLoadPixels = std::int64_t{1} << 26;

}  // namespace engine
