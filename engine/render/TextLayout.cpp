#include "engine/render/TextLayout.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Images not drawn for this many frames are dropped (checked every kEvictEvery frames).
constexpr std::int64_t kKeepFrames = 120;
constexpr std::int64_t kEvictEvery = 30;

int PixelSize(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

int Measure(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

struct Token {
    enum Kind { Word, Space, Break } kind;
    std::string text;
    Color color;
};

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (const TextRun& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) out.push_back({Token::Word, std::move(word), run.color});
            word.clear();
        };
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
            if (sa <= 0) continue;
            std::uint32_t d = row[dx];
            float da = static_cast<float>((d >> 24) & 0xff) / 255.0f;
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
    put((r.richText ? 1u : 0u) | (static_cast<std::uint32_t>(r.align) << 1));
    key.append(tail, static_cast<size_t>(n));
    return key;
}

}  // namespace

std::vector<TextLine> LayoutTextLines(TTF_Font* font, const std::vector<TextRun>& runs, int wrapPixels) {
    struct Placed {
        const Token* token;
        int width;
    };
    std::vector<std::vector<Placed>> lines(1);
    std::vector<int> widths(1, 0);
    std::vector<bool> wrapped(1, false);
    std::vector<Token> tokens = Tokenize(runs);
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
            if (wrapped[cur] && lines[cur].empty()) continue;  // a wrapped line starts at its first word
            lines[cur].push_back({&t, w});
            widths[cur] += w;
            continue;
        }
        bool hasWord = std::any_of(lines[cur].begin(), lines[cur].end(),
                                   [](const Placed& p) { return p.token->kind == Token::Word; });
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
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        fontFailed = true;
    } else {
        ttfReady = true;
    }
}

Renderer::TextCache::~TextCache() {
    images.clear();
    for (auto& [px, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

TTF_Font* Renderer::TextCache::Font(int pixelSize) {
    if (fontFailed) return nullptr;
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kDefaultFontFile, pixelSize);
    if (!f) {
        Log::Error(std::string("Cannot open the font ") + kDefaultFontFile + ": " + TTF_GetError() + "; texts are not drawn");
        fontFailed = true;
        return nullptr;
    }
    fonts.emplace(pixelSize, f);
    return f;
}

bool Renderer::TextCache::HasFont() { return Font(28) != nullptr; }

std::vector<TextRun> Renderer::TextCache::Runs(const TextRequest& r) const {
    if (r.richText) return ParseColorMarkup(r.text, r.color);
    return {TextRun{r.text, r.color}};
}

Vec2 Renderer::TextCache::Measure(const TextRequest& request, float scale) {
    int px = PixelSize(request.fontSize, scale);
    TTF_Font* font = Font(px);
    if (!font) return {};
    int wrapPx = request.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(request.wrapWidth * scale))) : 0;
    auto lines = LayoutTextLines(font, Runs(request), wrapPx);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {static_cast<float>(w) / scale,
            static_cast<float>(static_cast<int>(lines.size()) * TTF_FontLineSkip(font)) / scale};
}

std::shared_ptr<const TextImage> Renderer::TextCache::Get(const TextRequest& request, float scale, std::int64_t frame) {
    int px = PixelSize(request.fontSize, scale);
    int wrapPx = request.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(request.wrapWidth * scale))) : 0;
    std::string key = CacheKey(request, px, wrapPx);
    auto it = images.find(key);
    if (it != images.end()) {
        it->second->MarkUsed(frame);
        return it->second;
    }
    TTF_Font* font = Font(px);
    if (!font) return nullptr;

    auto lines = LayoutTextLines(font, Runs(request), wrapPx);
    int width = 0;
    for (auto& l : lines) width = std::max(width, l.width);
    int skip = TTF_FontLineSkip(font);
    int height = static_cast<int>(lines.size()) * skip;
    SDL_Texture* texture = nullptr;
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
                    if (s.text.empty()) continue;
                    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, s.text.c_str(), SDL_Color{255, 255, 255, 255});
                    if (!glyphs) continue;
                    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                            ? glyphs
                                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                    if (argb) Composite(canvas, argb, x0 + s.x, static_cast<int>(i) * skip, s.color);
                    if (argb && argb != glyphs) SDL_FreeSurface(argb);
                    SDL_FreeSurface(glyphs);
                }
            }
            texture = SDL_CreateTextureFromSurface(renderer, canvas);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(canvas);
        }
    }
    auto image = std::make_shared<const TextImage>(texture, texture ? width : 0, texture ? height : 0, scale,
                                                   static_cast<int>(lines.size()), rendererAlive);
    image->MarkUsed(frame);
    images.emplace(std::move(key), image);
    return image;
}

void Renderer::TextCache::Evict(std::int64_t frame) {
    if (frame % kEvictEvery != 0) return;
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
    if (texture_ && !rendererAlive_.expired()) SDL_DestroyTexture(texture_);
}

}  // namespace engine
