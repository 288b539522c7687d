/*
 * Turns a text request into one cached texture. Markup becomes coloured runs, runs become tokens,
 * tokens become lines of one-colour segments, and each segment is split by font, rendered in white
 * and blended in its colour onto a canvas that is then uploaded. Measuring takes the same layout
 * path without drawing, so both agree on size. Layout works in whole pixels; canvas units are
 * converted on the way in and back on the way out by the scale. Fonts stay open per pixel size
 * until the cache is destroyed, while images leave once their last-used frame is too old.
 */
#include "engine/render/TextLayout.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

// Images not drawn for this many frames are dropped (checked every kEvictEvery frames).
constexpr std::int64_t kKeepFrames = 120;
constexpr std::int64_t kEvictEvery = 30;

int PixelSize(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

// The code point at `at` and the length of its UTF-8 sequence; a broken sequence reads as one
// byte of U+FFFD.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(const std::string& s, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    // The high bits of the first byte give the length; 0 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || at + len > s.size()) return {0xFFFD, 1};
    // Keeps the payload bits of the first byte; each following byte adds six more. For E2 96 B6
    // the value goes 0x2, 0x96, 0x25B6.
    std::uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[at + k]);
        if ((b >> 6) != 0x2) return {0xFFFD, 1};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, len};
}

// Adds up the widths of the font pieces, the same widths by which Get advances while drawing.
// Kerning counts inside a piece, not across a change of font.
int Measure(const FontSet& fonts, const std::string& s) {
    int total = 0;
    for (const FontPiece& piece : SplitByFont(fonts, s)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(piece.font, piece.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

struct Token {
    enum Kind { Word, Space, Break } kind;
    std::string text;
    Color color;
};

// A run is flushed at its end, so a word that changes colour midway becomes two Word tokens with
// no Space between them.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (const TextRun& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) out.push_back({Token::Word, std::move(word), run.color});
            // A moved-from string has no guaranteed content, so it is emptied explicitly before
            // the next word.
            word.clear();
        };
        // Going byte by byte is fine for UTF-8: every byte of a multi-byte character is 0x80 or
        // above and cannot be mistaken for a space or a line break. Dropping '\r' makes "\r\n" a
        // single break.
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                out.push_back({Token::Break, {}, run.color});
            } else if (c == ' ') {
                flush();
                out.push_back({Token::Space, " ", run.color});
            } else if (c != '\r') {
                word += c;
            }
        }
        flush();
    }
    return out;
}

// Source-over of one glyph run (white glyphs, coverage in alpha) in `color` onto an ARGB8888
// surface that holds straight (not premultiplied) alpha.
void Composite(SDL_Surface* dst, SDL_Surface* glyphs, int x0, int y0, Color color) {
    SDL_LockSurface(dst);
    SDL_LockSurface(glyphs);
    // Colour channels are scaled to 0..255 like the stored pixels, but alpha stays in 0..1 because
    // it multiplies the glyph's coverage.
    const float cr = std::clamp(color.r, 0.0f, 1.0f) * 255.0f, cg = std::clamp(color.g, 0.0f, 1.0f) * 255.0f,
                cb = std::clamp(color.b, 0.0f, 1.0f) * 255.0f, ca = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = 0; y < glyphs->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                                 static_cast<size_t>(y) * static_cast<size_t>(glyphs->pitch));
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                     static_cast<size_t>(dy) * static_cast<size_t>(dst->pitch));
        for (int x = 0; x < glyphs->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            float sa = static_cast<float>((src[x] >> 24) & 0xff) / 255.0f * ca;
            // Besides saving work, this keeps `oa` above zero, which `mix` divides by.
            if (sa <= 0) continue;
            std::uint32_t d = row[dx];
            float da = static_cast<float>((d >> 24) & 0xff) / 255.0f;
            // White at alpha 0.5 over opaque black gives oa = 1 and channels of 128. Over a clear
            // pixel it gives oa = 0.5 and channels of 127.5 / 0.5 = 255, so soft edges keep the
            // full colour and only their alpha drops.
            float oa = sa + da * (1 - sa);
            auto mix = [&](float s, std::uint32_t shift) {
                float dc = static_cast<float>((d >> shift) & 0xff);
                return static_cast<std::uint32_t>(std::lround((s * sa + dc * da * (1 - sa)) / oa)) & 0xff;
            };
            row[dx] = (static_cast<std::uint32_t>(std::lround(oa * 255.0f)) << 24) | (mix(cr, 16) << 16) |
                      (mix(cg, 8) << 8) | mix(cb, 0);
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_UnlockSurface(dst);
}

// The text, a zero byte and a tail of four 32-bit values. The tail has a fixed length, so a zero
// byte inside the text cannot make two different requests collide. A new request field that
// affects the drawing has to be added here, or Get returns an image made for another value of it.
std::string CacheKey(const TextRequest& r, int px, int wrapPx) {
    Color32 c = ToColor32(r.color);
    std::string key = r.text;
    key.push_back('\0');
    char tail[32];
    int n = 0;
    auto put = [&](std::uint32_t v) {
        std::memcpy(tail + n, &v, sizeof v);
        n += static_cast<int>(sizeof v);
    };
    put(static_cast<std::uint32_t>(px));
    put(static_cast<std::uint32_t>(wrapPx));
    put((std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a);
    // Bit 0 holds the markup flag and the alignment starts at bit 1: centred text with markup
    // gives 1 | (1 << 1) = 3.
    put((r.richText ? 1u : 0u) | (static_cast<std::uint32_t>(r.align) << 1));
    key.append(tail, static_cast<size_t>(n));
    return key;
}

}  // namespace

std::vector<FontPiece> SplitByFont(const FontSet& fonts, const std::string& text) {
    std::vector<FontPiece> pieces;
    if (text.empty()) return pieces;
    if (!fonts.fallback) return {FontPiece{fonts.main, text}};
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [cp, len] = DecodeUtf8(text, at);
        TTF_Font* font = fonts.main;
        // Control characters stay with the main font without a glyph lookup, so they never cause a
        // change of font.
        const bool control = cp < 0x20;
        if (!control && !TTF_GlyphIsProvided32(fonts.main, cp) && TTF_GlyphIsProvided32(fonts.fallback, cp))
            font = fonts.fallback;
        // A new piece starts only when the font changes: a Latin letter, a Chinese character found
        // only in the fallback and another Latin letter make three pieces, while plain Latin text
        // stays one.
        if (pieces.empty() || pieces.back().font != font) pieces.push_back({font, {}});
        pieces.back().text.append(text, at, len);
        // The length is at least 1 even for a broken sequence, so the loop always ends.
        at += len;
    }
    return pieces;
}

std::vector<TextLine> LayoutTextLines(const FontSet& font, const std::vector<TextRun>& runs, int wrapPixels) {
    struct Placed {
        const Token* token;
        int width;
    };
    // These three vectors share the line index and must grow together. They start with one line,
    // so an empty text still has the height of one line.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<int> widths(1, 0);
    std::vector<bool> wrapped(1, false);
    // Placed entries point into this vector, so it must not change while the lines are being
    // built.
    std::vector<Token> tokens = Tokenize(runs);
    // Trailing spaces must not count in the width, or centred and right-aligned lines would be
    // shifted by them.
    auto trimTrailingSpaces = [&](size_t i) {
        while (!lines[i].empty() && lines[i].back().token->kind == Token::Space) {
            widths[i] -= lines[i].back().width;
            lines[i].pop_back();
        }
    };
    for (const Token& t : tokens) {
        size_t cur = lines.size() - 1;
        if (t.kind == Token::Break) {
            trimTrailingSpaces(cur);
            lines.emplace_back();
            widths.push_back(0);
            wrapped.push_back(false);
            continue;
        }
        int w = Measure(font, t.text);
        if (t.kind == Token::Space) {
            // Spaces at the start of the text or after "\n" are kept as an indent; only those
            // following an automatic wrap are dropped.
            if (wrapped[cur] && lines[cur].empty()) continue;  // a wrapped line starts at its first word
            lines[cur].push_back({&t, w});
            widths[cur] += w;
            continue;
        }
        // Without a word on the line a wrap would only leave an empty line behind, so an overlong
        // word stays where it is.
        bool hasWord = std::any_of(lines[cur].begin(), lines[cur].end(),
                                   [](const Placed& p) { return p.token->kind == Token::Word; });
        // With a limit of 100, a word of 60, a space of 10 and a word of 50 make 120: the second
        // word moves down, the space is trimmed and the first line ends at 60.
        if (wrapPixels > 0 && hasWord && widths[cur] + w > wrapPixels) {
            trimTrailingSpaces(cur);
            lines.emplace_back();
            widths.push_back(0);
            wrapped.push_back(true);
            cur = lines.size() - 1;
        }
        lines[cur].push_back({&t, w});
        widths[cur] += w;
    }
    trimTrailingSpaces(lines.size() - 1);

    std::vector<TextLine> out;
    for (auto& placed : lines) {
        TextLine line;
        for (const Placed& p : placed) {
            // Neighbouring words and spaces of equal colour join, so a line in a single colour
            // ends up as one segment.
            if (!line.segments.empty() && line.segments.back().color == p.token->color)
                line.segments.back().text += p.token->text;
            else
                line.segments.push_back({p.token->text, p.token->color, 0, 0});
        }
        // Whole segments are measured again, so kerning inside a segment counts.
        for (TextSegment& s : line.segments) {
            s.x = line.width;
            s.width = Measure(font, s.text);
            line.width += s.width;
        }
        out.push_back(std::move(line));
    }
    return out;
}

Renderer::TextCache::TextCache(SDL_Renderer* r, std::weak_ptr<const char> alive)
    : renderer(r), rendererAlive(std::move(alive)) {
    // On failure `fontFailed` stays set, so every later request for a font returns an empty set;
    // `ttfReady` makes sure TTF_Quit runs only after a successful start.
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        fontFailed = true;
    } else {
        ttfReady = true;
    }
}

// Fonts have to be closed before TTF_Quit. Images still held elsewhere outlive the cache and check
// for themselves whether the renderer is alive.
Renderer::TextCache::~TextCache() {
    images.clear();
    for (auto& [px, set] : fonts) {
        TTF_CloseFont(set.main);
        if (set.fallback) TTF_CloseFont(set.fallback);
    }
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

// Opens the fonts of a size on first use and keeps them. A main font that fails once is not tried
// again at any size, so the error is logged once and not on every frame.
FontSet Renderer::TextCache::Font(int pixelSize) {
    if (fontFailed) return {};
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) return it->second;
    const std::filesystem::path folder = ResourcesFolder() / kFontFolder;
    const std::filesystem::path mainFile = folder / kMainFontFile;
    FontSet set;
    set.main = TTF_OpenFont(mainFile.c_str(), pixelSize);
    if (!set.main) {
        Log::Error("Cannot open the font " + mainFile.string() + ": " + TTF_GetError() + "; texts are not drawn");
        fontFailed = true;
        return {};
    }
    if (!fallbackMissing) {
        const std::filesystem::path fallbackFile = folder / kFallbackFontFile;
        set.fallback = TTF_OpenFont(fallbackFile.c_str(), pixelSize);
        if (!set.fallback) {
            Log::Error("Cannot open the font " + fallbackFile.string() + ": " + TTF_GetError() +
                       "; Chinese, Japanese and Korean characters show as boxes");
            fallbackMissing = true;
        }
    }
    fonts.emplace(pixelSize, set);
    return set;
}

// Probes by really opening the fonts at 28 pixels; on success that set stays in the map for later
// texts.
bool Renderer::TextCache::HasFont() { return Font(28).main != nullptr; }

std::vector<TextRun> Renderer::TextCache::Runs(const TextRequest& r) const {
    if (r.richText) return ParseColorMarkup(r.text, r.color);
    return {TextRun{r.text, r.color}};
}

Vec2 Renderer::TextCache::Measure(const TextRequest& request, float scale) {
    int px = PixelSize(request.fontSize, scale);
    const FontSet font = Font(px);
    if (!font.main) return {};
    // Rounding down keeps wrapped lines within the requested width. The minimum of 1 matters
    // because 0 means no wrapping to the layout.
    int wrapPx = request.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(request.wrapWidth * scale))) : 0;
    auto lines = LayoutTextLines(font, Runs(request), wrapPx);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The line distance comes from the main font even where the fallback draws: 3 lines of 33
    // pixels at scale 1.5 are 99 / 1.5 = 66 units high.
    return {static_cast<float>(w) / scale,
            static_cast<float>(static_cast<int>(lines.size()) * TTF_FontLineSkip(font.main)) / scale};
}

// Returns null only when there is no main font, and that result is not cached. The pixel size and
// wrap width must be computed exactly as in Measure, or the drawn text would not fit its measured
// size.
std::shared_ptr<const TextImage> Renderer::TextCache::Get(const TextRequest& request, float scale, std::int64_t frame) {
    int px = PixelSize(request.fontSize, scale);
    int wrapPx = request.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(request.wrapWidth * scale))) : 0;
    std::string key = CacheKey(request, px, wrapPx);
    auto it = images.find(key);
    if (it != images.end()) {
        it->second->MarkUsed(frame);
        return it->second;
    }
    const FontSet font = Font(px);
    if (!font.main) return nullptr;

    auto lines = LayoutTextLines(font, Runs(request), wrapPx);
    int width = 0;
    for (auto& l : lines) width = std::max(width, l.width);
    int skip = TTF_FontLineSkip(font.main);
    int height = static_cast<int>(lines.size()) * skip;
    SDL_Texture* texture = nullptr;
    // A text that is empty or only spaces has width 0 and gets an image without a texture, which
    // is cached like the others.
    if (width > 0 && height > 0) {
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (canvas) {
            SDL_FillRect(canvas, nullptr, 0);
            for (size_t i = 0; i < lines.size(); ++i) {
                const TextLine& line = lines[i];
                int x0 = 0;
                if (request.align == TextAlign::Center) x0 = (width - line.width) / 2;
                else if (request.align == TextAlign::Right) x0 = width - line.width;
                for (const TextSegment& s : line.segments) {
                    int x = x0 + s.x;
                    // A segment has one colour but may still need both fonts, so it is split again
                    // here.
                    for (const FontPiece& piece : SplitByFont(font, s.text)) {
                        int w = 0, h = 0;
                        TTF_SizeUTF8(piece.font, piece.text.c_str(), &w, &h);
                        // Rendered in white so that only the alpha carries the shape; Composite
                        // applies the colour.
                        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
                        if (glyphs) {
                            SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                                    ? glyphs
                                                    : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                            if (argb) Composite(canvas, argb, x, static_cast<int>(i) * skip, s.color);
                            // Without a conversion both pointers name the same surface, which must
                            // be freed only once.
                            if (argb && argb != glyphs) SDL_FreeSurface(argb);
                            SDL_FreeSurface(glyphs);
                        }
                        // Advances even if this piece could not be rendered, so the following ones
                        // keep their measured places.
                        x += w;
                    }
                }
            }
            texture = SDL_CreateTextureFromSurface(renderer, canvas);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(canvas);
        }
    }
    auto image = std::make_shared<const TextImage>(texture, texture ? width : 0, texture ? height : 0, scale,
                                                   static_cast<int>(lines.size()), rendererAlive);
    // The mark starts at 0, so without this a new image could be evicted before it is ever drawn.
    image->MarkUsed(frame);
    images.emplace(std::move(key), image);
    return image;
}

void Renderer::TextCache::Evict(std::int64_t frame) {
    if (frame % kEvictEvery != 0) return;
    // An image last used in frame 100 survives the check at frame 210 and goes at frame 240, as
    // 100 + 120 < 240. Only the cache's reference is dropped; other holders keep the image.
    std::erase_if(images, [&](const auto& entry) { return entry.second->LastUsed() + kKeepFrames < frame; });
}

namespace {
std::uint64_t NextTextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

TextImage::TextImage(SDL_Texture* texture, int pixelWidth, int pixelHeight, float scale, int lineCount,
                     std::weak_ptr<const char> rendererAlive)
    : texture_(texture), rendererAlive_(std::move(rendererAlive)), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight),
      size_{static_cast<float>(pixelWidth) / scale, static_cast<float>(pixelHeight) / scale}, lineCount_(lineCount),
      serial_(NextTextSerial()) {}

TextImage::~TextImage() {
    // Destroying an SDL renderer also frees its textures, so a texture may be destroyed here only
    // while its renderer still exists.
    if (texture_ && !rendererAlive_.expired()) SDL_DestroyTexture(texture_);
}

}  // namespace engine
