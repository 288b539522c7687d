#pragma once
// Text layout for the renderer: a request (text, size, colour, wrapping, alignment) becomes one
// rasterized image with every colour of its markup baked in. The font is DejaVu Sans, which has
// every glyph the app shows ("▶" included); characters it lacks (Chinese, Japanese and Korean
// file names) come from Droid Sans Fallback. Both ship in the "Fonts" folder of the built-in
// resources. Without the main font no text can be drawn: the renderer logs it once and
// Renderer::HasFont says so, which the app treats as a failure to start.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine {

inline constexpr const char* kFontFolder = "Fonts";  // in the built-in resources
inline constexpr const char* kMainFontFile = "DejaVuSans.ttf";
inline constexpr const char* kFallbackFontFile = "DroidSansFallbackFull.ttf";

enum class TextAlign { Left, Center, Right };

struct TextRequest {
    std::string text;
    float fontSize = 28;  // canvas units (the height of a line is a little more)
    Color color = Color::Black();
    bool richText = true;  // colour markup, see Markup.h
    float wrapWidth = 0;   // canvas units; 0 keeps every line whole
    TextAlign align = TextAlign::Left;  // of the lines against each other
    friend bool operator==(const TextRequest&, const TextRequest&) = default;
};

// A laid-out, rasterized text. Its pixel size is the request at the renderer's scale; `size` is
// that size in canvas units.
class TextImage {
public:
    // Takes ownership of `texture`; `rendererAlive` expires with the renderer that made it.
    TextImage(SDL_Texture* texture, int pixelWidth, int pixelHeight, float scale, int lineCount,
              std::weak_ptr<const char> rendererAlive);
    ~TextImage();
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    Vec2 Size() const { return size_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    int LineCount() const { return lineCount_; }
    SDL_Texture* Sdl() const { return texture_; }
    // Unique among all text images of the process (a new image for every new text).
    std::uint64_t Serial() const { return serial_; }
    // The renderer marks each frame the image is drawn in, to keep it cached.
    void MarkUsed(std::int64_t frame) const { lastUsed_ = frame; }
    std::int64_t LastUsed() const { return lastUsed_; }

private:
    SDL_Texture* texture_;  // owned; may be null for an empty text
    std::weak_ptr<const char> rendererAlive_;
    int pixelWidth_;
    int pixelHeight_;
    Vec2 size_;
    int lineCount_;
    std::uint64_t serial_;
    mutable std::int64_t lastUsed_ = 0;
};

}  // namespace engine
