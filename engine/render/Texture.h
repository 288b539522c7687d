#pragma once
// Pictures and pixel images.
//
// A Texture is an image in main memory whose pixels can be read and written one by one or all
// at once (waveforms, thumbnails); the renderer uploads it to the graphics side the next time it
// is drawn after a change. Pixel (0, 0) is the bottom-left corner and row 0 is the bottom row,
// like canvas coordinates; element y * width + x of the pixel array is pixel (x, y).
//
// A Picture is what an Image shows: a named region of a texture. Pictures are shared and
// compared by identity (two pictures made from the same file are two different pictures).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct SDL_Texture;

namespace engine {

class Renderer;

// One pixel with 8 bits per channel, in memory order r, g, b, a.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(Color32, Color32) = default;
};
Color32 ToColor32(Color c);  // channels clamped to 0..1 and rounded
Color ToColor(Color32 c);

class Texture {
public:
    // A texture of the given size (at least 1 x 1), every pixel `fill`.
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Made from a pixel array of width * height colours; nullptr (with `error`) when the sizes
    // do not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const Color> pixels, std::string& error);
    // A PNG or JPEG file; nullptr with a readable `error` when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Coordinates outside the texture are ignored on write and read as clear.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // All pixels, bottom row first.
    std::vector<Color> GetPixels() const;
    // Replaces all pixels; false (nothing changed) when the count is not width * height.
    bool SetPixels(std::span<const Color> pixels);
    // The same from 8-bit pixels, copied as they are (a video frame a frame).
    bool SetPixels32(std::span<const Color32> pixels);
    void Fill(Color c);
    std::span<const Color32> Pixels32() const { return pixels_; }

    // Counts the changes; the renderer re-uploads when it differs from what it last uploaded.
    std::uint64_t Version() const { return version_; }
    // Unique among all textures of the process, never reused (unlike an address).
    std::uint64_t Serial() const { return serial_; }

private:
    friend class Renderer;
    struct Gpu;
    int width_;
    int height_;
    std::string name_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t serial_;
    mutable std::unique_ptr<Gpu> gpu_;  // the uploaded copy (one renderer at a time)
};

class Picture {
public:
    // The whole texture, or a region of it in texture pixels (bottom-left origin).
    explicit Picture(std::shared_ptr<Texture> texture, std::string name = {});
    Picture(std::shared_ptr<Texture> texture, Rect region, std::string name = {});

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    Rect Region() const { return region_; }
    float Width() const { return region_.w; }
    float Height() const { return region_.h; }

private:
    std::shared_ptr<Texture> texture_;
    Rect region_;
    std::string name_;
};

// Loads a picture of a whole PNG or JPEG file, named after the file's stem unless `name` is
// given; nullptr with `error` on failure.
std::shared_ptr<Picture> LoadPicture(const std::filesystem::path& file, std::string& error, std::string name = {});

}  // namespace engine
