/*
 * Draws rectangles, pictures, triangles and text given in canvas units, through SDL or by writing
 * pixels itself, into a window or a memory surface. A frame can be described before it is drawn:
 * between BeginFingerprint and EndFingerprint the draw calls only record a hash and a pixel box,
 * and BeginFrame compares these marks with those of the frame on screen to limit the redraw to
 * what changed. Present then hands over the result in the way the window's kind of renderer needs.
 * UpdateViewport sets the scale and offset that the conversions use, so it must follow each change
 * of the output size.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureGpu.h"

namespace engine {
namespace {

// Each renderer takes the next number, and a texture's uploaded copy stores it, so Upload can tell
// whose copy it is. Atomic, so renderers made on different threads still get different numbers.
std::atomic<std::uint64_t> gNextRendererId{1};

SDL_Color ToSdl(Color c) {
    Color32 p = ToColor32(c);
    return {p.r, p.g, p.b, p.a};
}

SDL_FRect ToPixels(const Rect& r, float scale, Vec2 offset) {
    // Canvas y grows upwards and pixel y downwards, so the top edge comes from y + h. At scale 0.5
    // without offset, {100, 200, 300, 50} becomes x = 50, y = (1080 - 200 - 50) * 0.5 = 415, 150
    // wide and 25 high.
    return {offset.x + r.x * scale, offset.y + (kCanvasHeight - r.y - r.h) * scale, r.w * scale, r.h * scale};
}

void ApplyTint(SDL_Texture* t, Color tint) {
    Color32 c = ToColor32(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

// The letterboxed canvas in output pixels.
SDL_Rect CanvasPixels(float scale, Vec2 offset) {
    // Rounded outwards, so partly covered edge pixels belong to the canvas. In a 1000 x 1000
    // output the canvas spans y = 218.75 to 781.25 and gets rows 218 up to 782, the last not
    // included.
    int x0 = static_cast<int>(std::floor(offset.x)), y0 = static_cast<int>(std::floor(offset.y));
    int x1 = static_cast<int>(std::ceil(offset.x + kCanvasWidth * scale));
    int y1 = static_cast<int>(std::ceil(offset.y + kCanvasHeight * scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

// An OpenGL renderer over a rasteriser that runs on the processor (Mesa's llvmpipe and
// softpipe, as on an X server without a screen). An explicit choice of renderer (SDL's
// SDL_RENDER_DRIVER) is kept as it is.
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    // A prefix test, so the "opengles" and "opengles2" renderers pass too. Others stop here, since
    // they have no OpenGL context to ask.
    if (name.rfind("opengl", 0) != 0) return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    if (!text) return false;
    const std::string device = reinterpret_cast<const char*>(text);
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (device.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace

// The character alive_ points to is only a token: textures hold it weakly and see from its expiry
// that this renderer is gone.
Renderer::Renderer(Key) : id_(gNextRendererId++), alive_(std::make_shared<const char>('\0')) {}

Renderer::~Renderer() {
    text_.reset();  // frees text textures while the SDL renderer still exists
    // Must come before the renderer is destroyed: SDL_DestroyRenderer frees the renderer's
    // textures as well, and from here on holders of the weak token can tell that their SDL
    // pointers are no longer good.
    alive_.reset();
    // What depends on another object goes first: the texture before its renderer, the renderer
    // before the surface or window it draws into. The null checks also cover a renderer given up
    // halfway through creation.
    if (kept_) SDL_DestroyTexture(kept_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "a headless surface needs a positive size";
        return nullptr;
    }
    // On each failed return below, the unique_ptr runs the destructor, which frees whatever was
    // made so far.
    auto r = std::make_unique<Renderer>(Key{});
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        error = std::string("cannot make the memory surface: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Only borrowed; the destructor frees the surface through surface_.
    r->direct_ = r->surface_;
    r->text_ = std::make_unique<TextCache>(r->renderer_, r->alive_);
    r->UpdateViewport();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height, std::string& error) {
    auto r = std::make_unique<Renderer>(Key{});
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Tries the graphics card first. Without such a renderer, or with one that really draws on the
    // processor, renderer_ is null at the next check and the software path takes over.
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
        Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
    } else if (RasterisesOnTheCpu(r->renderer_)) {
        // A graphics library that draws on the processor copies the whole window on every
        // present; SDL's own software renderer draws into the window's pixels and hands only the
        // changed rectangle to the window system.
        Log::Info("The graphics library draws on the processor; drawing in software into the window");
        // SDL allows one renderer per window, so this one must go before another can be made.
        SDL_DestroyRenderer(r->renderer_);
        r->renderer_ = nullptr;
    }
    if (!r->renderer_) {
        // The window's pixels in plain memory (shared with the X server where it can), not in
        // a texture of yet another renderer that would again be presented whole.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        // Set only if the software renderer exists. UpdateViewport, BeginFrame and Present choose
        // the window-surface path by it.
        r->windowSurface_ = r->renderer_ != nullptr;
    }
    if (!r->renderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // tileSide_ can only shrink here: limits of 8192 x 4096 bring a larger starting value down to
    // 4096. vsync_ is read back from the renderer because the flag asked for above need not be
    // granted.
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        // 0 means no limit (the software renderer).
        for (int limit : {info.max_texture_width, info.max_texture_height})
            if (limit > 0) r->tileSide_ = std::min(r->tileSide_, limit);
        r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // Made only now, when the choice of renderer is final, since the cache is given the SDL
    // renderer to work with.
    r->text_ = std::make_unique<TextCache>(r->renderer_, r->alive_);
    r->UpdateViewport();
    return r;
}

// Recomputes all that depends on the output size: scale, centring offset, points to pixels, and
// the picture or pixels a window is drawn into. Afterwards the whole output counts as the area to
// show.
void Renderer::UpdateViewport() {
    int w = 0, h = 0;
    if (kept_) SDL_SetRenderTarget(renderer_, nullptr);  // the output size is the window's, not the texture's
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // At least 1, so that scale_ stays above zero; WindowToCanvas divides by it.
    outputWidth_ = std::max(w, 1);
    outputHeight_ = std::max(h, 1);
    // The smaller ratio fits the whole canvas, and the offset centres it. An output of 1600 x 1200
    // gives min(0.833, 1.111) = 0.833, a canvas 900 pixels high and bars of 150 above and below.
    scale_ = std::min(static_cast<float>(outputWidth_) / kCanvasWidth, static_cast<float>(outputHeight_) / kCanvasHeight);
    offset_ = {(static_cast<float>(outputWidth_) - kCanvasWidth * scale_) * 0.5f,
               (static_cast<float>(outputHeight_) - kCanvasHeight * scale_) * 0.5f};
    pointScale_ = 1;
    if (window_) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &pw, &ph);
        // Output pixels per window point: 1600 pixels over 800 points gives 2. A window reporting
        // no width keeps the factor 1 and avoids the division by zero.
        if (pw > 0) pointScale_ = static_cast<float>(outputWidth_) / static_cast<float>(pw);
        if (windowSurface_) {
            shownMarksValid_ = false;  // a resized window's pixels are new
            // Drawn into as the memory surface is, when they are laid out alike (32 bits,
            // red in the third byte; the window ignores the alpha byte).
            SDL_Surface* pixels = SDL_GetWindowSurface(window_);
            const bool alike = pixels && (pixels->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                          pixels->format->format == SDL_PIXELFORMAT_RGB888);
            // SDL owns this surface and replaces it when the window changes size, so the pointer
            // is fetched anew on each call and is not freed by the destructor.
            direct_ = alike ? pixels : nullptr;
        } else {
            MakeKeptPicture();
        }
    }
    lastArea_ = {0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
}

void Renderer::MakeKeptPicture() {
    if (kept_) SDL_DestroyTexture(kept_);
    // On success the new texture stays the render target, so everything drawn until Present lands
    // in it. Its pixels are undefined at first, which is why the shown marks are dropped below and
    // the next frame is drawn whole.
    kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
    // Without one (a renderer without target textures) every frame is drawn whole.
    if (kept_ && SDL_SetRenderTarget(renderer_, kept_) != 0) {
        SDL_DestroyTexture(kept_);
        kept_ = nullptr;
    }
    shownMarksValid_ = false;
}

Vec2 Renderer::WindowToCanvas(Vec2 p) const {
    Vec2 px = p * pointScale_;
    // From points to pixels, then out of the letterbox, then y turned upwards. With scale 0.5, no
    // offset and a point scale of 1, (480, 135) becomes (960, 810). CanvasToWindow does the same
    // steps backwards.
    return {(px.x - offset_.x) / scale_, kCanvasHeight - (px.y - offset_.y) / scale_};
}

Vec2 Renderer::CanvasToWindow(Vec2 c) const {
    Vec2 px{offset_.x + c.x * scale_, offset_.y + (kCanvasHeight - c.y) * scale_};
    return px * (1.0f / pointScale_);
}

// FNV-1a over the bytes of plain values.
template <class... T>
void Renderer::Mix(const T&... values) {
    // Hashes the raw bytes, so the values passed must have no padding, whose content could differ
    // between equal values. 0.0 and -0.0 hash differently, which costs a redraw at worst.
    auto one = [this](const auto& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) fingerprint_ = (fingerprint_ ^ b[i]) * 1099511628211ull;
    };
    (one(values), ...);
}

template <class... T>
void Renderer::MarkCall(Rect box, const T&... values) {
    // Each call gets a hash of its own, so ChangedArea can tell which call changed; MarkHash also
    // folds it into the fingerprint of the frame.
    std::uint64_t h = 14695981039346656037ull;
    auto one = [&h](const auto& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    (one(values), ...);
    MarkHash(h, box);
}

void Renderer::MarkHash(std::uint64_t hash, Rect box) {
    // The fingerprint depends on the order of the calls too, as it should: the same shapes drawn
    // in another order can look different.
    Mix(hash);
    marks_.push_back({hash, box});
}

Rect Renderer::PixelsOf(const Rect& canvasRect) const {
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    return {f.x, f.y, f.w, f.h};
}

// What a call inside the current clip can touch.
Rect Renderer::ClipBox(Rect box) const {
    if (clips_.empty()) return box;
    // The innermost clip is enough, because PushClip has already cut it by the ones around it.
    // Both it and the box are in output pixels. Without overlap the size is zero, and ChangedArea
    // passes over such boxes.
    const Rect& c = clips_.back();
    float x0 = std::max(box.x, c.x), y0 = std::max(box.y, c.y);
    float x1 = std::min(box.x + box.w, c.x + c.w), y1 = std::min(box.y + box.h, c.y + c.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {
bool SameBox(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

bool Renderer::ChangedArea(Rect& area) const {
    // False tells BeginFrame to draw everything. Marks are compared by position, so lists of
    // different length cannot be paired.
    if (!shownMarksValid_ || marks_.size() != shownMarks_.size()) return false;
    // Inside-out bounds: the first box added replaces them, and if none is added x1 stays below
    // x0.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](const Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    };
    for (size_t i = 0; i < marks_.size(); ++i) {
        const Mark& now = marks_[i];
        const Mark& shown = shownMarks_[i];
        if (now.hash == shown.hash && SameBox(now.box, shown.box)) continue;
        // The old place must be repainted as well as the new one. A shape that moves from x =
        // 100..150 to 300..350 gives 99..351 after the margin below.
        add(now.box);
        add(shown.box);
    }
    if (x1 < x0) return false;  // a change without pixels (never expected): draw it all
    // Whole pixels, one more on each side for smoothed edges.
    x0 = std::max(0.0f, std::floor(x0) - 1);
    y0 = std::max(0.0f, std::floor(y0) - 1);
    x1 = std::min(static_cast<float>(outputWidth_), std::ceil(x1) + 1);
    y1 = std::min(static_cast<float>(outputHeight_), std::ceil(y1) + 1);
    if (x1 <= x0 || y1 <= y0) return false;
    area = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void Renderer::MarkTriangles(char kind, std::uint64_t serial, std::uint64_t version, std::span<const Vertex2D> vertices,
                             std::span<const int> indices) {
    std::uint64_t h = 14695981039346656037ull;
    auto one = [&h](const auto& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // The kind keeps a mesh and a text image with the same numbers apart, and the version makes
    // repainted pixels count as a change even if no vertex moved.
    one(kind);
    one(serial);
    one(version);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex2D& v : vertices) {
        one(v.position);
        one(v.color);
        one(v.uv);
        // A rectangle without size converts a single point, with y turned downwards like any other
        // shape.
        Rect p = PixelsOf({v.position.x, v.position.y, 0, 0});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    for (int i : indices) one(i);
    // Without vertices the bounds are still inside out, so an empty box is stored.
    MarkHash(h, x1 < x0 ? Rect{} : ClipBox({x0, y0, x1 - x0, y1 - y0}));
}

void Renderer::BeginFingerprint() {
    fingerprinting_ = true;
    fingerprint_ = 14695981039346656037ull;
    marks_.clear();
    // A resized output changes the fingerprint even if the draw calls are the same.
    Mix(outputWidth_, outputHeight_);
}

std::uint64_t Renderer::EndFingerprint() {
    fingerprinting_ = false;
    // Clips left open by the recorded calls must not reach into the next frame. marks_ stays, for
    // BeginFrame to compare.
    clips_.clear();
    return fingerprint_;
}

void Renderer::BeginFrame(Color background) {
    if (fingerprinting_) {
        clips_.clear();
        Mix(background);
        return;
    }
    ++frame_;
    clips_.clear();
    // A limited frame needs three things: a request for it, pixels that survive from the last
    // frame, and a usable changed area. This must run before the swap below, which overwrites the
    // shown marks it compares with.
    frameLimited_ = limitNextFrame_ && (kept_ || windowSurface_) && ChangedArea(frameArea_);
    // The request holds for one frame only.
    limitNextFrame_ = false;
    // The marks of the fingerprint taken for this frame (if any) describe the screen now.
    shownMarks_.swap(marks_);
    // A frame begun without a fingerprint leaves no marks, so its successor has nothing to compare
    // with and is drawn whole.
    shownMarksValid_ = !shownMarks_.empty();
    marks_.clear();
    SDL_Color c = ToSdl(background);
    // The background must replace the old pixels, not mix with them, even when its alpha is below
    // 1.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (frameLimited_) {
        lastArea_ = frameArea_;
        // Set before the fill, so that the background stays within both the changed area and the
        // canvas and leaves the black bars alone.
        ApplyClip();
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect f{frameArea_.x, frameArea_.y, frameArea_.w, frameArea_.h};
        SDL_RenderFillRectF(renderer_, &f);
    } else {
        lastArea_ = {0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The bars beside a letterboxed canvas stay black, and nothing is drawn into them.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_Rect canvas = CanvasPixels(scale_, offset_);
        SDL_RenderFillRect(renderer_, &canvas);
        ApplyClip();
    }
    text_->Evict(frame_);
}

void Renderer::Present() {
    // A headless renderer has nothing to present; its picture is already in the memory surface.
    if (!window_) return;
    // SDL queues draw commands, so they are flushed into the pixels before the area is sent.
    // lastArea_ is the whole output after a full frame and the changed area after a limited one.
    if (windowSurface_) {
        // The window's pixels keep the last frame: only the area this frame redrew goes out.
        SDL_RenderFlush(renderer_);
        const int x0 = std::max(0, static_cast<int>(std::floor(lastArea_.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lastArea_.y)));
        const int x1 = std::min(outputWidth_, static_cast<int>(std::ceil(lastArea_.x + lastArea_.w)));
        const int y1 = std::min(outputHeight_, static_cast<int>(std::ceil(lastArea_.y + lastArea_.h)));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        // If the rectangle cannot be sent alone, the whole window is.
        if (SDL_UpdateWindowSurfaceRects(window_, &area, 1) != 0) SDL_UpdateWindowSurface(window_);
        return;
    }
    // After a present the window's back buffer holds nothing to rely on, so even a limited frame
    // copies the complete picture.
    if (kept_) {
        // The kept picture goes to the window whole; drawing goes on into it afterwards.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        // Makes the kept picture the target again; otherwise the next limited frame would draw
        // into the window's buffer, where the last frame's pixels are missing.
        SDL_SetRenderTarget(renderer_, kept_);
        return;
    }
    SDL_RenderPresent(renderer_);
}


// --- drawing straight into the headless surface -------------------------------------------------

namespace {

// Pixel bounds [x0, x1) x [y0, y1), top-left origin.
struct PixelBox {
    // The end is exclusive, so widths are plain differences and boxes that touch share no pixel.
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// x / 255 rounded to the nearest, exact for 0 .. 65535.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source over destination, as SDL's blend mode BLEND: rgb = s * a + d * (1 - a),
// alpha = a + d.a * (1 - a). Pixels are ARGB8888.
inline std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a >= 255) return 0xff000000u | (r << 16) | (g << 8) | b;
    // Each sum below is at most 255 * 255 = 65025, within the range of Div255. An opaque
    // destination stays opaque: for a = 128, 128 + Div255(255 * 127) = 255.
    std::uint32_t na = 255 - a;
    std::uint32_t dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff, da = dst >> 24;
    return ((a + Div255(da * na)) << 24) | (Div255(r * a + dr * na) << 16) | (Div255(g * a + dg * na) << 8) |
           Div255(b * a + db * na);
}

// Two 8-bit values in the 16-bit lanes of a word, each divided by 255 (rounded).
inline std::uint32_t Div255Lanes(std::uint32_t x) {
    // A lane holds at most 65025; with 128 for rounding and 254 from the shifted term it reaches
    // 65407, still below 65536, so nothing carries into the lane above.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// One colour blended over a row: the colour's share is computed once, two channels per
// multiply.
void BlendRow(std::uint32_t* p, int n, Color32 c) {
    const std::uint32_t a = c.a, na = 255 - a;
    // Red sits in the upper lane and blue in the lower. A product of two 8-bit values fits in 16
    // bits, so one multiplication serves both.
    const std::uint32_t srcRB = ((std::uint32_t{c.r} << 16) | c.b) * a;
    // Alpha counts as a channel of value 255: (255 * a + d.a * na) / 255 is the a + d.a * (1 - a)
    // of BlendOver.
    const std::uint32_t srcAG = ((255u * a) << 16) | (std::uint32_t{c.g} * a);
    for (int i = 0; i < n; ++i) {
        std::uint32_t d = p[i];
        std::uint32_t rb = Div255Lanes(srcRB + (d & 0x00ff00ffu) * na);
        // Alpha and green are shifted down into the lanes for the arithmetic and back up when the
        // pixel is put together.
        std::uint32_t ag = Div255Lanes(srcAG + ((d >> 8) & 0x00ff00ffu) * na);
        p[i] = (ag << 8) | rb;
    }
}

}  // namespace

// What ApplyClip left open: the canvas, a limited frame's area and the innermost clip.
SDL_Rect Renderer::DirectClip() const {
    SDL_Rect clip = CanvasPixels(scale_, offset_);
    // Reading SDL's clip back holds direct writes to the same limits as SDL's own drawing. With no
    // clip set, the canvas is the limit.
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    return clip;
}

void Renderer::DirectFill(const Rect& canvasRect, Color32 c) {
    // Draw commands SDL still holds back must land first, or they would later paint over these
    // pixels although they were issued earlier.
    SDL_RenderFlush(renderer_);
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    // The edges are rounded, not the width, so rectangles sharing an edge meet without gap or
    // overlap: one from 10.4 to 20.6 fills pixels 10 to 20, and its neighbour starts at 21.
    PixelBox box{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                 static_cast<int>(std::lround(f.x + f.w)), static_cast<int>(std::lround(f.y + f.h))};
    const SDL_Rect clip = DirectClip();
    // The surface's own bounds are included because the loop below writes to memory without
    // further checks.
    box = {std::max({box.x0, clip.x, 0}), std::max({box.y0, clip.y, 0}), std::min({box.x1, clip.x + clip.w, direct_->w}),
           std::min({box.y1, clip.y + clip.h, direct_->h})};
    if (box.Empty()) return;
    auto* base = static_cast<std::uint8_t*>(direct_->pixels);
    const size_t pitch = static_cast<size_t>(direct_->pitch);
    const std::uint32_t opaque = 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    for (int y = box.y0; y < box.y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * pitch);
        // An opaque colour replaces the row and needs no reading of the old pixels.
        if (c.a == 255) std::fill(row + box.x0, row + box.x1, opaque);
        else BlendRow(row + box.x0, box.x1 - box.x0, c);
    }
}

void Renderer::DirectBlit(const Texture& texture, const Rect& source, const Rect& canvasRect, Color32 tint) {
    SDL_RenderFlush(renderer_);
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    PixelBox box{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                 static_cast<int>(std::lround(f.x + f.w)), static_cast<int>(std::lround(f.y + f.h))};
    // Taken before clipping: the source is spread over the full destination, so a clip hides
    // pixels without shifting or squeezing the picture.
    const int dw = box.x1 - box.x0, dh = box.y1 - box.y0;
    if (dw <= 0 || dh <= 0) return;
    const SDL_Rect clip = DirectClip();
    PixelBox vis{std::max({box.x0, clip.x, 0}), std::max({box.y0, clip.y, 0}), std::min({box.x1, clip.x + clip.w, direct_->w}),
                 std::min({box.y1, clip.y + clip.h, direct_->h})};
    if (vis.Empty()) return;
    // Nearest texel of the source region for each output pixel centre; the texture's rows run
    // bottom to top, the surface's top to bottom.
    const int sx0 = static_cast<int>(std::lround(source.x)), sy0 = static_cast<int>(std::lround(source.y));
    const int sw = std::max(1, static_cast<int>(std::lround(source.w))), sh = std::max(1, static_cast<int>(std::lround(source.h)));
    const int tw = texture.Width(), th = texture.Height();
    auto px = texture.Pixels32();
    // The source column of each visible output column is worked out once and used for all rows.
    colsScratch_.resize(static_cast<size_t>(vis.x1 - vis.x0));
    for (int x = vis.x0; x < vis.x1; ++x) {
        // Integer form of (i + 0.5) * sw / dw, rounded down. Shrinking 8 texels to 2 pixels picks
        // texels 2 and 6. The 64-bit product cannot overflow for large pictures.
        int sx = sx0 + static_cast<int>((static_cast<std::int64_t>(x - box.x0) * 2 + 1) * sw / (2 * dw));
        // A region that reaches past the texture repeats its edge texels rather than reading
        // outside the pixels.
        colsScratch_[static_cast<size_t>(x - vis.x0)] = std::clamp(sx, 0, tw - 1);
    }
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    auto* base = static_cast<std::uint8_t*>(direct_->pixels);
    const size_t pitch = static_cast<size_t>(direct_->pitch);
    for (int y = vis.y0; y < vis.y1; ++y) {
        int fromTop = static_cast<int>((static_cast<std::int64_t>(y - box.y0) * 2 + 1) * sh / (2 * dh));
        // The top output row takes the region's highest row: with sy0 = 10, sh = 30 and fromTop =
        // 0 that is row 39.
        int sy = std::clamp(sy0 + sh - 1 - fromTop, 0, th - 1);
        const Color32* srow = px.data() + static_cast<size_t>(sy) * static_cast<size_t>(tw);
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * pitch);
        for (int x = vis.x0; x < vis.x1; ++x) {
            Color32 t = srow[colsScratch_[static_cast<size_t>(x - vis.x0)]];
            std::uint32_t r = t.r, g = t.g, b = t.b, a = t.a;
            if (!plain) {
                // The tint scales each channel, with 255 leaving it as it is; a pixel that ends up
                // with alpha 0 is skipped below.
                r = Div255(r * tint.r);
                g = Div255(g * tint.g);
                b = Div255(b * tint.b);
                a = Div255(a * tint.a);
            }
            if (a != 0) row[x] = BlendOver(row[x], r, g, b, a);
        }
    }
}

void Renderer::FillRect(const Rect& canvasRect, Color color) {
    // Invisible calls are dropped before the fingerprint branch, so they leave no mark and cannot
    // cause a redraw.
    if (color.a <= 0 || canvasRect.w <= 0 || canvasRect.h <= 0) return;
    if (fingerprinting_) {
        // The letter stands for the kind of call, so that different calls with equal values get
        // different hashes. The box says where the call can touch the output; the hash says
        // whether it changed.
        MarkCall(ClipBox(PixelsOf(canvasRect)), 'F', canvasRect, color);
        return;
    }
    if (DrawsDirectly()) {
        DirectFill(canvasRect, ToColor32(color));
        return;
    }
    SDL_Color c = ToSdl(color);
    // Opaque fills need no blending, and the software renderer fills them much faster.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    SDL_RenderFillRectF(renderer_, &f);
}

namespace {

SDL_Texture* MakeStaticTexture(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error(std::string("Cannot make a texture of ") + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels: " + SDL_GetError());
        // Callers treat null as nothing to draw.
        return nullptr;
    }
    // New SDL textures do not blend by default, so transparent pixels would overwrite what lies
    // beneath.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

// Makes sure this renderer has a current copy of the texture, as tiles no larger than tileSide_. A
// false return means that nothing can be drawn from it.
bool Renderer::Upload(const Texture& texture) {
    auto& gpu = texture.gpu_;
    const int w = texture.Width(), h = texture.Height();
    // A copy is of no use if another renderer made it or if its renderer is gone.
    bool fresh = !gpu || gpu->rendererId != id_ || gpu->rendererAlive.expired();
    if (fresh) {
        gpu = std::make_unique<Texture::Gpu>();
        gpu->rendererId = id_;
        gpu->rendererAlive = alive_;
        for (int y = 0; y < h; y += tileSide_)
            for (int x = 0; x < w; x += tileSide_) {
                // The last column and row take what is left: a width of 5000 with tiles of 4096
                // gives tiles of 4096 and 904.
                Texture::Gpu::Tile tile{nullptr, x, y, std::min(tileSide_, w - x), std::min(tileSide_, h - y)};
                tile.texture = MakeStaticTexture(renderer_, tile.w, tile.h);
                if (!tile.texture) {
                    // One failed tile drops the whole copy, so no incomplete set remains and the
                    // next call starts afresh.
                    gpu.reset();
                    return false;
                }
                gpu->tiles.push_back(tile);
            }
    }
    // Pixels are sent only when the texture's version has moved on since the last upload, and then
    // for every tile.
    if (fresh || gpu->version != texture.Version()) {
        // Our rows run bottom to top; SDL's top to bottom.
        auto px = texture.Pixels32();
        for (const Texture::Gpu::Tile& tile : gpu->tiles) {
            flipped_.resize(static_cast<size_t>(tile.w) * static_cast<size_t>(tile.h));
            for (int row = 0; row < tile.h; ++row) {
                // tile.y counts from the top. In a texture 100 high, the first row of the top tile
                // reads stored row 99.
                int y = h - 1 - (tile.y + row);
                std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w + tile.x, tile.w,
                            flipped_.begin() + static_cast<std::ptrdiff_t>(row) * tile.w);
            }
            SDL_UpdateTexture(tile.texture, nullptr, flipped_.data(), tile.w * 4);
        }
        gpu->version = texture.Version();
    }
    return true;
}

int Renderer::TileCount(const Texture& texture) const {
    const auto& gpu = texture.gpu_;
    // 0 also covers a texture that has not been uploaded or whose copy belongs to another
    // renderer.
    return gpu && gpu->rendererId == id_ ? static_cast<int>(gpu->tiles.size()) : 0;
}

// Triangles take their pixels from one texture with coordinates over the whole of it, which
// separate tiles cannot serve. A texture of several tiles therefore gets one reduced copy.
SDL_Texture* Renderer::UploadWhole(const Texture& texture) {
    if (!Upload(texture)) return nullptr;
    Texture::Gpu& gpu = *texture.gpu_;
    if (gpu.tiles.size() == 1) return gpu.tiles.front().texture;
    // Nearest pixels of a copy scaled down to fit in one tile, kept in proportion.
    const int w = texture.Width(), h = texture.Height();
    // 8192 x 2048 with tiles of 4096 gives f = 0.5 and a copy of 4096 x 1024. The clamp keeps a
    // very thin strip at least one pixel wide.
    const double f = std::min(1.0, static_cast<double>(tileSide_) / std::max(w, h));
    const int rw = std::clamp(static_cast<int>(w * f), 1, tileSide_), rh = std::clamp(static_cast<int>(h * f), 1, tileSide_);
    if (!gpu.reduced) gpu.reduced = MakeStaticTexture(renderer_, rw, rh);
    if (!gpu.reduced) return nullptr;
    // The reduced copy has a version of its own, because Upload above refreshes only the tiles.
    if (gpu.reducedVersion != texture.Version()) {
        auto px = texture.Pixels32();
        flipped_.resize(static_cast<size_t>(rw) * static_cast<size_t>(rh));
        for (int row = 0; row < rh; ++row) {
            // Takes the source row at the middle of each reduced row and turns the order over, as
            // SDL counts rows from the top.
            int y = h - 1 - static_cast<int>((static_cast<std::int64_t>(row) * 2 + 1) * h / (2 * rh));
            for (int x = 0; x < rw; ++x) {
                int sx = static_cast<int>((static_cast<std::int64_t>(x) * 2 + 1) * w / (2 * rw));
                flipped_[static_cast<size_t>(row) * static_cast<size_t>(rw) + static_cast<size_t>(x)] =
                    px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
            }
        }
        SDL_UpdateTexture(gpu.reduced, nullptr, flipped_.data(), rw * 4);
        gpu.reducedVersion = texture.Version();
    }
    return gpu.reduced;
}

void Renderer::DrawTexture(const Texture& texture, const Rect& source, const Rect& canvasRect, Color tint) {
    if (tint.a <= 0 || canvasRect.w <= 0 || canvasRect.h <= 0) return;
    if (fingerprinting_) {
        // Serial and version stand for the pixels: a texture repainted in place is redrawn
        // although its rectangle is unchanged.
        MarkCall(ClipBox(PixelsOf(canvasRect)), 'P', texture.Serial(), texture.Version(), source, canvasRect, tint);
        return;
    }
    if (DrawsDirectly()) {
        DirectBlit(texture, source, canvasRect, ToColor32(tint));
        return;
    }
    if (!Upload(texture)) return;
    // The source region in SDL's rows, then each tile's share of it stretched over its share of
    // the destination.
    const float sx0 = std::round(source.x), sw = std::round(source.w), sh = std::round(source.h);
    // Turns the region's bottom-up position into a top-down one: height 100, y = 10 and h = 30
    // give 60.
    const float sy0 = std::round(static_cast<float>(texture.Height()) - source.y - source.h);
    if (sw <= 0 || sh <= 0) return;
    SDL_FRect dst = ToPixels(canvasRect, scale_, offset_);
    for (const Texture::Gpu::Tile& tile : texture.gpu_->tiles) {
        float x0 = std::max(sx0, static_cast<float>(tile.x)), x1 = std::min(sx0 + sw, static_cast<float>(tile.x + tile.w));
        float y0 = std::max(sy0, static_cast<float>(tile.y)), y1 = std::min(sy0 + sh, static_cast<float>(tile.y + tile.h));
        if (x0 >= x1 || y0 >= y1) continue;
        SDL_Rect src{static_cast<int>(x0) - tile.x, static_cast<int>(y0) - tile.y, static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0)};
        // Each part is placed by its fraction of the region. For a region 5000 wide drawn 500
        // wide, the tile of 4096 covers 409.6 and the next part starts there.
        SDL_FRect part{dst.x + (x0 - sx0) / sw * dst.w, dst.y + (y0 - sy0) / sh * dst.h, (x1 - x0) / sw * dst.w,
                       (y1 - y0) / sh * dst.h};
        // SDL keeps the tint on the texture, so each tile needs it set before its copy.
        ApplyTint(tile.texture, tint);
        SDL_RenderCopyF(renderer_, tile.texture, &src, &part);
    }
}

void Renderer::DrawPicture(const Picture& picture, const Rect& canvasRect, Color tint) {
    if (!picture.GetTexture()) return;
    DrawTexture(*picture.GetTexture(), picture.Region(), canvasRect, tint);
}

void Renderer::DrawGeometry(SDL_Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    sdlVertices_.clear();
    for (const Vertex2D& v : vertices) {
        SDL_Vertex s;
        s.position = {offset_.x + v.position.x * scale_, offset_.y + (kCanvasHeight - v.position.y) * scale_};
        s.color = ToSdl(v.color);
        // Our v runs upwards from the bottom of the picture, SDL's downwards from the top.
        s.tex_coord = {v.uv.x, 1.0f - v.uv.y};
        sdlVertices_.push_back(s);
    }
    // The vertex colours already carry the tint; one left on the texture by an earlier ApplyTint
    // would be multiplied in as well.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Without indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices) {
    if (fingerprinting_) {
        // Triangles without a texture are recorded with serial and version 0.
        MarkTriangles('T', texture ? texture->Serial() : 0, texture ? texture->Version() : 0, vertices, indices);
        return;
    }
    SDL_Texture* t = texture ? UploadWhole(*texture) : nullptr;
    // When a wanted texture cannot be made, nothing is drawn, rather than plain coloured
    // triangles.
    if (texture && !t) return;
    DrawGeometry(t, vertices, indices);
}

void Renderer::DrawTextImageTriangles(const TextImage& text, std::span<const Vertex2D> vertices,
                                      std::span<const int> indices) {
    if (fingerprinting_) {
        MarkTriangles('t', text.Serial(), 0, vertices, indices);
        return;
    }
    if (!text.Sdl()) return;
    text.MarkUsed(frame_);
    DrawGeometry(text.Sdl(), vertices, indices);
}

// Clips are stored in output pixels and already cut by the one around them, so the last entry
// alone is the clip in force. A clip outside its parent gets size 0, not a negative one.
void Renderer::PushClip(const Rect& canvasRect) {
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    Rect px{f.x, f.y, f.w, f.h};
    if (!clips_.empty()) {
        const Rect& top = clips_.back();
        float x0 = std::max(px.x, top.x), y0 = std::max(px.y, top.y);
        float x1 = std::min(px.x + px.w, top.x + top.w), y1 = std::min(px.y + px.h, top.y + top.h);
        px = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(px);
    if (fingerprinting_) {
        // A clip that changes marks its own area as changed, besides the calls inside it whose
        // boxes it alters.
        MarkCall(px, 'C', px);
        return;
    }
    ApplyClip();
}

void Renderer::PopClip() {
    // A pop without a push does no harm. While fingerprinting it is still recorded, with an empty
    // box, so that the order of pushes and pops counts.
    if (!clips_.empty()) clips_.pop_back();
    if (fingerprinting_) {
        MarkCall(Rect{}, 'c');
        return;
    }
    ApplyClip();
}

void Renderer::ApplyClip() {
    // Drawing stays inside the canvas, inside the changed area of a limited frame and inside the
    // innermost clip.
    const SDL_Rect canvas = CanvasPixels(scale_, offset_);
    float x0 = static_cast<float>(canvas.x), y0 = static_cast<float>(canvas.y);
    float x1 = static_cast<float>(canvas.x + canvas.w), y1 = static_cast<float>(canvas.y + canvas.h);
    // Each limit can only make the area smaller, so the order of the cuts does not matter.
    auto cut = [&](const Rect& r) {
        x0 = std::max(x0, r.x);
        y0 = std::max(y0, r.y);
        x1 = std::min(x1, r.x + r.w);
        y1 = std::min(y1, r.y + r.h);
    };
    if (frameLimited_) cut(frameArea_);
    if (!clips_.empty()) cut(clips_.back());
    // Rounded outwards to keep partly covered pixels, then held to the canvas again so that
    // nothing reaches the bars.
    const int ix0 = std::max(static_cast<int>(std::floor(x0)), canvas.x);
    const int iy0 = std::max(static_cast<int>(std::floor(y0)), canvas.y);
    const int ix1 = std::min(static_cast<int>(std::ceil(x1)), canvas.x + canvas.w);
    const int iy1 = std::min(static_cast<int>(std::ceil(y1)), canvas.y + canvas.h);
    SDL_Rect r{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// With no clip pushed the answer is false.
bool Renderer::Clipped() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

std::shared_ptr<const TextImage> Renderer::LayoutText(const TextRequest& request) {
    return text_->Get(request, scale_, frame_);
}

Vec2 Renderer::MeasureText(const TextRequest& request) { return text_->Measure(request, scale_); }

size_t Renderer::CachedTextCount() const { return text_->Count(); }

bool Renderer::HasFont() const { return text_->HasFont(); }

void Renderer::DrawTextImage(const TextImage& text, Vec2 canvasOrigin, Color tint) {
    // Done before the fingerprint branch, so a text that is only recorded also counts as used in
    // this frame.
    text.MarkUsed(frame_);
    if (fingerprinting_) {
        if (text.Sdl() && tint.a > 0) {
            // Placed on whole pixels like the drawing below, so that the marked box is the area
            // the text covers there.
            float left = std::round(offset_.x + canvasOrigin.x * scale_);
            float bottom = std::round(offset_.y + (kCanvasHeight - canvasOrigin.y) * scale_);
            Rect box{left, bottom - static_cast<float>(text.PixelHeight()), static_cast<float>(text.PixelWidth()),
                     static_cast<float>(text.PixelHeight())};
            MarkCall(ClipBox(box), 'X', text.Serial(), canvasOrigin, tint);
        }
        return;
    }
    if (!text.Sdl() || tint.a <= 0) return;
    ApplyTint(text.Sdl(), tint);
    // Whole pixels keep glyphs crisp and runs repeatable.
    float left = std::round(offset_.x + canvasOrigin.x * scale_);
    float top = std::round(offset_.y + (kCanvasHeight - canvasOrigin.y) * scale_ - static_cast<float>(text.PixelHeight()));
    // The size comes from the image itself, so the text is copied pixel for pixel without scaling.
    SDL_FRect dst{left, top, static_cast<float>(text.PixelWidth()), static_cast<float>(text.PixelHeight())};
    SDL_RenderCopyF(renderer_, text.Sdl(), nullptr, &dst);
}

std::vector<Color32> Renderer::ReadPixels() {
    // Reads the current target, top row first. With a kept picture this is the last drawn frame
    // even after Present, as that texture stays the target. A failed read is logged, and the
    // buffer still has the full size.
    SDL_RenderFlush(renderer_);
    std::vector<Color32> out(static_cast<size_t>(outputWidth_) * static_cast<size_t>(outputHeight_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), outputWidth_ * 4) != 0)
        Log::Error(std::string("Cannot read the screen: ") + SDL_GetError());
    return out;
}

namespace {

// An SDL stream that appends what is written to a string: the picture is encoded in memory and
// then written out as one file, so that a failed write is seen (SDL_image does not check its
// writes) and never leaves a cut picture under the name.
std::size_t AppendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    // SavePng stores the address of its string here, so the string must live until the stream is
    // closed.
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // Reporting all items as written tells the encoder that the write succeeded.
    return count;
}

Sint64 StringStreamSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }

// Only "where am I" is answered: the stream is written from start to end.
Sint64 SeekStringStream(SDL_RWops* rw, Sint64 offset, int whence) {
    // Writes only append, so the current position and the end are both the string's size.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return StringStreamSize(rw);
    return SDL_SetError("a screenshot stream cannot seek");
}

std::size_t ReadNothing(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

int CloseStringStream(SDL_RWops* rw) {
    // Frees the stream object only; the string belongs to SavePng.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// Returns an empty string on success, otherwise a message for the user.
std::string Renderer::SavePng(const std::filesystem::path& file) {
    std::vector<Color32> pixels = ReadPixels();
    // The surface uses the vector's memory without copying it, so pixels must stay alive until
    // SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), outputWidth_, outputHeight_, 32, outputWidth_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        SDL_FreeSurface(s);
        return std::string("cannot make the screenshot: ") + SDL_GetError();
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = StringStreamSize;
    stream->seek = SeekStringStream;
    stream->read = ReadNothing;
    stream->write = AppendToString;
    stream->close = CloseStringStream;
    stream->hidden.unknown.data1 = &png;
    // The last argument makes SDL_image close the stream, so it is not freed here. By then png
    // holds the encoded picture, and the file is touched only if encoding succeeded.
    int rc = IMG_SavePNG_RW(s, stream, 1);
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot write the screenshot " + file.string() + ": " + IMG_GetError();
    if (std::string error = WriteFileAtomically(file, png); !error.empty())
        return "cannot write the screenshot " + file.string() + ": " + error;
    return {};
}

}  // namespace engine
