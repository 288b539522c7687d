// A picture's size from its header: PNG and JPEG fixtures made here, real ones through SDL_image
// and header-only ones far too large to decode.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/ImageSize.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path Dir() {
    auto d = std::filesystem::temp_directory_path() / ("qs-image-size-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

void Put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// Signature and IHDR only: enough for the header, nothing to decode.
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Put32(b, 13);
    for (char c : {'I', 'H', 'D', 'R'}) b.push_back(static_cast<std::uint8_t>(c));
    Put32(b, w);
    Put32(b, h);
    for (std::uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);  // depth, RGBA, compression, filter, interlace
    Put32(b, 0);  // the CRC is not checked for a size
    return b;
}

// Start of image, a JFIF segment, a comment, fill bytes, then a frame header of marker `sof`.
Bytes JpegHeader(int w, int h, std::uint8_t sof = 0xc0) {
    Bytes b = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    Bytes comment = {0xff, 0xfe, 0x00, 0x07, 'h', 'e', 'l', 'l', 'o'};
    b.insert(b.end(), comment.begin(), comment.end());
    b.push_back(0xff);  // a fill byte
    Bytes frame = {0xff, sof, 0x00, 0x11, 8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                   static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}

std::filesystem::path Write(const std::string& name, const Bytes& b) {
    auto file = Dir() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return file;
}

// A real picture of w x h pixels saved by SDL_image.
std::filesystem::path SaveReal(const std::string& name, int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    auto file = Dir() / name;
    int rc = jpeg ? IMG_SaveJPG(s, file.string().c_str(), 90) : IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << IMG_GetError();
    return file;
}

}  // namespace

TEST(ImageSize, HeadersGiveTheSize) {
    struct Case {
        const char* what;
        Bytes bytes;
        ImageSize size;
    };
    const Case cases[] = {
        {"PNG strip", PngHeader(1, 50'000), {1, 50'000}},
        {"huge PNG", PngHeader(30'000, 30'000), {30'000, 30'000}},
        {"JPEG strip", JpegHeader(1, 50'000), {1, 50'000}},
        {"huge JPEG", JpegHeader(30'000, 30'000), {30'000, 30'000}},
        {"progressive JPEG", JpegHeader(640, 480, 0xc2), {640, 480}},
    };
    for (const Case& c : cases) {
        std::string err;
        auto size = ReadImageSize(c.bytes, err);
        ASSERT_TRUE(size) << c.what << ": " << err;
        EXPECT_EQ(*size, c.size) << c.what;
        auto fromFile = ReadImageSize(Write("header.bin", c.bytes), err);
        ASSERT_TRUE(fromFile) << c.what << ": " << err;
        EXPECT_EQ(*fromFile, c.size) << c.what;
    }
}

TEST(ImageSize, RealFilesMatchWhatTheDecoderGives) {
    for (bool jpeg : {false, true}) {
        auto file = SaveReal(jpeg ? "strip.jpg" : "strip.png", 1, 50'000, jpeg);
        std::string err;
        auto size = ReadImageSize(file, err);
        ASSERT_TRUE(size) << err;
        EXPECT_EQ(*size, (ImageSize{1, 50'000}));
        auto t = Texture::Load(file, err);
        ASSERT_TRUE(t) << err;
        EXPECT_EQ(t->Width(), 1);
        EXPECT_EQ(t->Height(), 50'000);
    }
}

TEST(ImageSize, TooLargePicturesAreRefusedFromTheirHeader) {
    // Decoding either would need 3.6 GB; the files hold headers only, so a decoder would fail
    // for another reason: the error must name the size.
    for (const auto& [name, bytes] : {std::pair{"huge.png", PngHeader(30'000, 30'000)},
                                      std::pair{"huge.jpg", JpegHeader(30'000, 30'000)}}) {
        auto file = Write(name, bytes);
        std::string err;
        EXPECT_EQ(Texture::Load(file, err), nullptr);
        EXPECT_NE(err.find("too large"), std::string::npos) << err;
        EXPECT_NE(err.find("30000 x 30000"), std::string::npos) << err;
    }
}

TEST(ImageSize, BadHeadersGiveAnError) {
    Bytes png = PngHeader(10, 10);
    Bytes jpeg = JpegHeader(10, 10);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG cut in IHDR", Bytes(png.begin(), png.begin() + 20)},
        {"PNG of zero width", PngHeader(0, 10)},
        {"PNG of a negative size", PngHeader(0x80000000u, 10)},
        {"JPEG cut before the frame", Bytes(jpeg.begin(), jpeg.begin() + 25)},
        {"JPEG cut in the frame", Bytes(jpeg.begin(), jpeg.end() - 14)},
        {"JPEG without a frame", {0xff, 0xd8, 0xff, 0xd9}},
        {"JPEG segment overruns", {0xff, 0xd8, 0xff, 0xe1, 0xff, 0xff, 0, 0}},
        {"JPEG of zero height", JpegHeader(10, 0)},
    };
    for (const auto& [what, bytes] : cases) {
        std::string err;
        EXPECT_FALSE(ReadImageSize(bytes, err)) << what;
        EXPECT_FALSE(err.empty()) << what;
    }
    std::string err;
    EXPECT_FALSE(ReadImageSize(Dir() / "missing.png", err));
    EXPECT_NE(err.find("missing.png"), std::string::npos);
}
