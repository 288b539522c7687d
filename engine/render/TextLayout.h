#pragma once
// The renderer's text cache and layout (private to engine/render).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/Markup.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine {

// One line of laid-out text: pieces of one colour each, x in pixels from the line's start.
struct TextSegment {
    std::string text;
    Color color;
    int x = 0;
    int width = 0;
};
struct TextLine {
    std::vector<TextSegment> segments;
    int width = 0;
};

// The fonts of one pixel size: the main font, and the one that draws what it lacks (may be null).
struct FontSet {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
};

// A piece of text that one font draws.
struct FontPiece {
    TTF_Font* font;
    std::string text;
};
// Splits UTF-8 text into pieces: a character goes to the main font when it has its glyph, else to
// the fallback when that has it, else to the main font (which draws its box).
std::vector<FontPiece> SplitByFont(const FontSet& fonts, const std::string& text);

// Breaks runs into lines at "\n" and, when `wrapPixels` > 0, before a word that would pass that
// width (a word longer than the width stands alone on its line).
std::vector<TextLine> LayoutTextLines(const FontSet& fonts, const std::vector<TextRun>& runs, int wrapPixels);

struct Renderer::TextCache {
    TextCache(SDL_Renderer* renderer, std::weak_ptr<const char> rendererAlive);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    std::shared_ptr<const TextImage> Get(const TextRequest& request, float scale, std::int64_t frame);
    Vec2 Measure(const TextRequest& request, float scale);
    size_t Count() const { return images.size(); }
    bool HasFont();
    // Drops images that were not drawn for a while.
    void Evict(std::int64_t frame);

private:
    FontSet Font(int pixelSize);
    std::vector<TextRun> Runs(const TextRequest& request) const;

    SDL_Renderer* renderer;
    std::weak_ptr<const char> rendererAlive;
    bool ttfReady = false;
    bool fontFailed = false;
    std::map<int, FontSet> fonts;
    bool fallbackMissing = false;  // logged once; text still draws in the main font
    std::unordered_map<std::string, std::shared_ptr<const TextImage>> images;
};

}  // namespace engine
