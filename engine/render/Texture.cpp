/*
 * Holds images as 8-bit RGBA pixels in main memory and fills them from files or colour arrays.
 * Loading checks the size in the header, decodes, converts to one byte order and flips the rows so
 * that the bottom row comes first. Float colours pass through the two conversion functions at the
 * edges. Successful writes through the setters raise the version, while refused ones leave both
 * pixels and version alone. Failures while loading are reported as a null result with a message.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/ImageSize.h"
#include "engine/render/TextureGpu.h"

namespace engine {

// 0.5 becomes 127.5 and rounds to 128, which reads back as about 0.502: floats lose precision
// here, while bytes survive the trip through ToColor and back unchanged.
Color32 ToColor32(Color c) {
    auto toByte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

namespace {
std::uint64_t NextTextureSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

// The pixel count uses the clamped members, not the arguments, which relies on width_ and height_
// being declared before pixels_.
Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill), serial_(NextTextureSerial()) {}

// Defined here because destroying the unique_ptr needs the complete Gpu type, which the header
// only declares.
Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const Color> pixels, std::string& error) {
    // The signs are tested first: a negative size cast to size_t would turn into a huge number.
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        error = "a texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs as many colours, got " +
                std::to_string(pixels.size());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(width, height);
    t->SetPixels(pixels);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string& error) {
    // The header first: a picture too large to hold is refused before a byte of it is decoded.
    auto size = ReadImageSize(file, error);
    if (!size) {
        error = "cannot read the picture: " + error;  // the error names the file
        return nullptr;
    }
    // Multiplied in 64 bits, since 50000 x 50000 is 2,500,000,000 and would overflow a 32-bit int.
    if (std::int64_t{size->width} * size->height > kMaxLoadPixels) {
        error = "the picture " + file.string() + " is too large to load (" + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels)";
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        error = "cannot read the picture " + file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    // RGBA32 means the bytes r, g, b, a in memory order on every platform, which the copy below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert the picture " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    auto t = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are found by the pitch, as a surface row may be longer than width * 4 bytes.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        // Files store the top row first; textures keep the bottom row first.
        const auto* src = bytes + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
        // With 4 rows, file row 0 goes to y = 3 and file row 3 to y = 0.
        int y = rgba->h - 1 - row;
        for (int x = 0; x < rgba->w; ++x)
            t->pixels_[static_cast<size_t>(y) * static_cast<size_t>(t->width_) + static_cast<size_t>(x)] =
                {src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    t->name_ = file.stem().string();
    return t;
}

Color32 Texture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    // Returns before the version is raised, so a write outside the texture does not cause an
    // upload.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
    ++version_;
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, ToColor32(c)); }

// Returns a converted copy; changes to it reach the texture only through SetPixels.
std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (Color32 p : pixels_) out.push_back(ToColor(p));
    return out;
}

bool Texture::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = ToColor32(pixels[i]);
    ++version_;
    return true;
}

bool Texture::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++version_;
    return true;
}

void Texture::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), ToColor32(c));
    // One step for the whole fill, however many pixels it covers.
    ++version_;
}

Picture::Picture(std::shared_ptr<Texture> texture, std::string name)
    : texture_(std::move(texture)), name_(std::move(name)) {
    // Reads the member because the parameter has already been moved from. Without a texture the
    // region keeps its default.
    if (texture_) region_ = {0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
}

// The region is stored as given, without being clipped to the texture.
Picture::Picture(std::shared_ptr<Texture> texture, Rect region, std::string name)
    : texture_(std::move(texture)), region_(region), name_(std::move(name)) {}

std::shared_ptr<Picture> LoadPicture(const std::filesystem::path& file, std::string& error, std::string name) {
    auto texture = Texture::Load(file, error);
    if (!texture) return nullptr;
    // The name must be read before the texture is moved into the picture.
    if (name.empty()) name = texture->Name();
    return std::make_shared<Picture>(std::move(texture), std::move(name));
}

}  // namespace engine
