#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureGpu.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> gNextRendererId{1};

SDL_Color ToSdl(Color c) {
    Color32 p = ToColor32(c);
    return {p.r, p.g, p.b, p.a};
}

void ApplyTint(SDL_Texture* t, Color tint) {
    Color32 c = ToColor32(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

}  // namespace

Renderer::Renderer() : id_(gNextRendererId++), alive_(std::make_shared<const char>('\0')) {}

Renderer::~Renderer() {
    text_.reset();  // frees text textures while the SDL renderer still exists
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "a headless surface needs a positive size";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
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
    r->text_ = std::make_unique<TextCache>(r->renderer_, r->alive_);
    r->UpdateViewport();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
        Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->text_ = std::make_unique<TextCache>(r->renderer_, r->alive_);
    r->UpdateViewport();
    return r;
}

void Renderer::UpdateViewport() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputWidth_ = std::max(w, 1);
    outputHeight_ = std::max(h, 1);
    scale_ = std::min(static_cast<float>(outputWidth_) / kCanvasWidth, static_cast<float>(outputHeight_) / kCanvasHeight);
    offset_ = {(static_cast<float>(outputWidth_) - kCanvasWidth * scale_) * 0.5f,
               (static_cast<float>(outputHeight_) - kCanvasHeight * scale_) * 0.5f};
    pointScale_ = 1;
    if (window_) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &pw, &ph);
        if (pw > 0) pointScale_ = static_cast<float>(outputWidth_) / static_cast<float>(pw);
    }
}

Vec2 Renderer::WindowToCanvas(Vec2 p) const {
    Vec2 px = p * pointScale_;
    return {(px.x - offset_.x) / scale_, kCanvasHeight - (px.y - offset_.y) / scale_};
}

Vec2 Renderer::CanvasToWindow(Vec2 c) const {
    Vec2 px{offset_.x + c.x * scale_, offset_.y + (kCanvasHeight - c.y) * scale_};
    return px * (1.0f / pointScale_);
}

void Renderer::BeginFrame(Color background) {
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    text_->Evict(frame_);
}

void Renderer::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

namespace {
SDL_FRect ToPixels(const Rect& r, float scale, Vec2 offset) {
    return {offset.x + r.x * scale, offset.y + (kCanvasHeight - r.y - r.h) * scale, r.w * scale, r.h * scale};
}
}  // namespace

void Renderer::FillRect(const Rect& canvasRect, Color color) {
    if (color.a <= 0 || canvasRect.w <= 0 || canvasRect.h <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f = ToPixels(canvasRect, scale_, offset_);
    SDL_RenderFillRectF(renderer_, &f);
}

SDL_Texture* Renderer::Upload(const Texture& texture) {
    auto& gpu = texture.gpu_;
    bool fresh = !gpu || gpu->rendererId != id_ || gpu->rendererAlive.expired();
    if (fresh) {
        gpu = std::make_unique<Texture::Gpu>();
        gpu->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                         texture.Height());
        if (!gpu->texture) {
            Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
            gpu.reset();
            return nullptr;
        }
        gpu->rendererId = id_;
        gpu->rendererAlive = alive_;
        SDL_SetTextureBlendMode(gpu->texture, SDL_BLENDMODE_BLEND);
    }
    if (fresh || gpu->version != texture.Version()) {
        // Our rows run bottom to top; SDL's top to bottom.
        const int w = texture.Width(), h = texture.Height();
        flipped_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        auto px = texture.Pixels32();
        for (int y = 0; y < h; ++y)
            std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                        flipped_.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
        SDL_UpdateTexture(gpu->texture, nullptr, flipped_.data(), w * 4);
        gpu->version = texture.Version();
    }
    return gpu->texture;
}

void Renderer::DrawTexture(const Texture& texture, const Rect& source, const Rect& canvasRect, Color tint) {
    if (tint.a <= 0 || canvasRect.w <= 0 || canvasRect.h <= 0) return;
    SDL_Texture* t = Upload(texture);
    if (!t) return;
    ApplyTint(t, tint);
    SDL_Rect src{static_cast<int>(std::lround(source.x)),
                 static_cast<int>(std::lround(static_cast<float>(texture.Height()) - source.y - source.h)),
                 static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
    SDL_FRect dst = ToPixels(canvasRect, scale_, offset_);
    SDL_RenderCopyF(renderer_, t, &src, &dst);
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
        s.tex_coord = {v.uv.x, 1.0f - v.uv.y};
        sdlVertices_.push_back(s);
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices) {
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    if (texture && !t) return;
    DrawGeometry(t, vertices, indices);
}

void Renderer::DrawTextImageTriangles(const TextImage& text, std::span<const Vertex2D> vertices,
                                      std::span<const int> indices) {
    if (!text.Sdl()) return;
    text.MarkUsed(frame_);
    DrawGeometry(text.Sdl(), vertices, indices);
}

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
    ApplyClip();
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Renderer::Clipped() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

std::shared_ptr<const TextImage> Renderer::LayoutText(const TextRequest& request) {
    return text_->Get(request, scale_, frame_);
}

Vec2 Renderer::MeasureText(const TextRequest& request) { return text_->Measure(request, scale_); }

size_t Renderer::CachedTextCount() const { return text_->Count(); }

bool Renderer::HasFont() const { return text_->HasFont(); }

void Renderer::DrawTextImage(const TextImage& text, Vec2 canvasOrigin, Color tint) {
    text.MarkUsed(frame_);
    if (!text.Sdl() || tint.a <= 0) return;
    ApplyTint(text.Sdl(), tint);
    // Whole pixels keep glyphs crisp and runs repeatable.
    float left = std::round(offset_.x + canvasOrigin.x * scale_);
    float top = std::round(offset_.y + (kCanvasHeight - canvasOrigin.y) * scale_ - static_cast<float>(text.PixelHeight()));
    SDL_FRect dst{left, top, static_cast<float>(text.PixelWidth()), static_cast<float>(text.PixelHeight())};
    SDL_RenderCopyF(renderer_, text.Sdl(), nullptr, &dst);
}

std::vector<Color32> Renderer::ReadPixels() {
    SDL_RenderFlush(renderer_);
    std::vector<Color32> out(static_cast<size_t>(outputWidth_) * static_cast<size_t>(outputHeight_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), outputWidth_ * 4) != 0)
        Log::Error(std::string("Cannot read the screen: ") + SDL_GetError());
    return out;
}

std::string Renderer::SavePng(const std::filesystem::path& file) {
    std::vector<Color32> pixels = ReadPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), outputWidth_, outputHeight_, 32, outputWidth_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot write the screenshot " + file.string() + ": " + IMG_GetError();
    return {};
}

}  // namespace engine
