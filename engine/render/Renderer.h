#pragma once
// The renderer: one SDL renderer, either in a window (accelerated; in software into the
// window's own pixels when there is no graphics card to accelerate it) or headless over a
// memory surface with SDL's software renderer, which draws the same pixels on every run
// (golden-image tests, screenshots of scripted runs).
//
// Everything is drawn in canvas units: the reference canvas is 1920 x 1080 with its origin at
// the bottom left and y up. The canvas is letterboxed into the output: scaled by the largest
// factor that fits, centred, with bars on the two other sides. A 1920 x 1080 headless surface
// therefore maps one canvas unit to one pixel.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

// A corner of a triangle drawn by DrawTriangles: canvas position, colour, texture coordinate
// (0..1, v = 0 at the bottom of the texture).
struct Vertex2D {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

class Renderer {
public:
    // A memory surface of width x height pixels; nullptr with `error` on failure.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string& error);
    // A resizable window. Needs SDL's video subsystem started by the caller.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    std::string& error);
    // Made through the two functions above only.
    class Key {
        friend class Renderer;
        Key() = default;
    };
    explicit Renderer(Key);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Sdl() const { return renderer_; }
    // Identifies this renderer among all made in the process (caches compare it).
    std::uint64_t Id() const { return id_; }

    // Output size in pixels; call UpdateViewport after the window was resized.
    int OutputWidth() const { return outputWidth_; }
    int OutputHeight() const { return outputHeight_; }
    void UpdateViewport();
    // Output pixels per canvas unit.
    float Scale() const { return scale_; }
    // Window coordinates (SDL mouse coordinates: points from the top left) to canvas units and
    // back. Points outside the letterboxed canvas map outside 0..1920 / 0..1080.
    Vec2 WindowToCanvas(Vec2 windowPoint) const;
    Vec2 CanvasToWindow(Vec2 canvasPoint) const;

    // One frame: clear (the bars beside a letterboxed canvas black, the canvas in `background`),
    // draw (clipped to the canvas), Present. Present shows the frame in a window and
    // does nothing headless.
    void BeginFrame(Color background = Color::Black());
    void Present();
    // Whether Present waits for the display's refresh (a window whose display offers it).
    bool HasVsync() const { return vsync_; }
    std::int64_t FrameNumber() const { return frame_; }

    // Fingerprints: between BeginFingerprint and EndFingerprint the drawing calls draw nothing
    // and only sum up what they would draw (rectangles, colours, pictures and their versions,
    // texts, clips) into one number. Two frames with the same fingerprint show the same pixels,
    // so a window redraws only when the fingerprint changed.
    void BeginFingerprint();
    std::uint64_t EndFingerprint();
    bool Fingerprinting() const { return fingerprinting_; }
    // A window keeps its picture between frames (drawn into a texture of its size, or in
    // software into the window's own pixels): after a fingerprint, the next frame may redraw
    // only the area where the drawing calls of that fingerprint differ from those of the frame
    // on the screen, everything else staying as it is (in software only that area is then
    // shown anew). Headless, or when the calls do not line up one to one, the next frame
    // redraws all.
    void LimitNextFrameToChanges() { limitNextFrame_ = true; }
    // The area the last frame redrew, in output pixels from the top left (the whole output
    // after a full frame).
    Rect LastFrameArea() const { return lastArea_; }

    void FillRect(const Rect& canvasRect, Color color);
    // The picture stretched over `canvasRect`, its colours multiplied by `tint`.
    void DrawPicture(const Picture& picture, const Rect& canvasRect, Color tint = Color::White());
    // `source` in texture pixels (bottom-left origin).
    void DrawTexture(const Texture& texture, const Rect& source, const Rect& canvasRect, Color tint = Color::White());
    // Triangles through SDL's geometry call; `texture` may be null for plain colours. Indices
    // pick three vertices per triangle; an empty index list takes the vertices in threes.
    void DrawTriangles(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices = {});
    void DrawTextImageTriangles(const TextImage& text, std::span<const Vertex2D> vertices, std::span<const int> indices);

    // Clipping: drawing is limited to the intersection of the pushed rectangles.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    // True while the pushed rectangles leave nothing to draw into.
    bool Clipped() const;

    // Text: the laid-out, rasterized image of a request, cached. An unchanged request costs one
    // lookup; an image that was not drawn for a few seconds of frames is dropped.
    std::shared_ptr<const TextImage> LayoutText(const TextRequest& request);
    // Draws the image with its bottom-left corner at `canvasOrigin`, its colours times `tint`.
    void DrawTextImage(const TextImage& text, Vec2 canvasOrigin, Color tint = Color::White());
    // Measures without keeping an image (canvas units).
    Vec2 MeasureText(const TextRequest& request);
    size_t CachedTextCount() const;
    // Whether the font could be opened (text is skipped, with one error line, when not).
    bool HasFont() const;

    // The current output. Screenshots: PNG through SDL_image; "" on success, else the error.
    std::vector<Color32> ReadPixels();  // top row first, OutputWidth() * OutputHeight()
    std::string SavePng(const std::filesystem::path& file);

    // The graphics-side copy of a texture, uploaded when it changed: tiles of at most
    // TileSide() pixels a side. False (with an error line) when the graphics side refused it.
    bool Upload(const Texture& texture);
    // How many tiles the texture's copy has (0 before its first upload).
    int TileCount(const Texture& texture) const;
    // The side of the largest tile: the graphics card's limit, and never above kMaxTileSide.
    int TileSide() const { return tileSide_; }
    static constexpr int kMaxTileSide = 4096;

private:
    void ApplyClip();
    // One drawing call of a fingerprint: its own hash and the output pixels it can touch.
    struct Mark {
        std::uint64_t hash;
        Rect box;
    };
    template <class... T>
    void MarkCall(Rect box, const T&... values);
    void MarkHash(std::uint64_t hash, Rect box);
    void MarkTriangles(char kind, std::uint64_t serial, std::uint64_t version, std::span<const Vertex2D> vertices,
                       std::span<const int> indices);
    Rect ClipBox(Rect box) const;
    Rect PixelsOf(const Rect& canvasRect) const;
    // The area to redraw from the marks of the last fingerprint against those on the screen;
    // false when it is everything.
    bool ChangedArea(Rect& area) const;
    void MakeKeptPicture();
    // Headless, and in software into a window: rectangles and pictures are drawn straight into
    // the pixels, which is both faster and steadier than SDL's software fills and stretches
    // (those leave seams between the tiles of a wide picture).
    bool DrawsDirectly() const { return direct_ != nullptr; }
    SDL_Rect DirectClip() const;
    void DirectFill(const Rect& canvasRect, Color32 color);
    void DirectBlit(const Texture& texture, const Rect& source, const Rect& canvasRect, Color32 tint);
    // One texture for triangles: the texture itself, or its reduced copy when it is tiled.
    SDL_Texture* UploadWhole(const Texture& texture);
    void DrawGeometry(SDL_Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices);
    struct TextCache;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Surface* direct_ = nullptr;   // the pixels drawn into directly (the headless surface or the window's)
    SDL_Renderer* renderer_ = nullptr;
    std::uint64_t id_ = 0;
    std::shared_ptr<const char> alive_;  // textures check it before freeing their copies
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scale_ = 1;
    int tileSide_ = kMaxTileSide;
    bool vsync_ = false;
    bool fingerprinting_ = false;
    std::uint64_t fingerprint_ = 0;
    template <class... T>
    void Mix(const T&... values);
    Vec2 offset_;  // output pixels of the canvas's top-left corner
    float pointScale_ = 1;  // output pixels per window point (high-density displays)
    std::int64_t frame_ = 0;
    std::vector<Rect> clips_;  // in output pixels, top-left origin
    std::vector<Mark> marks_;       // of the last fingerprint
    std::vector<Mark> shownMarks_;  // of the fingerprint of the frame on the screen
    bool shownMarksValid_ = false;
    bool limitNextFrame_ = false;
    bool frameLimited_ = false;  // the frame being drawn is limited to frameArea_
    Rect frameArea_;
    Rect lastArea_;
    SDL_Texture* kept_ = nullptr;  // the window's picture, kept between frames
    // Drawing in software straight into the window's pixels, which keep the picture themselves.
    bool windowSurface_ = false;
    std::unique_ptr<TextCache> text_;
    std::vector<Color32> flipped_;         // scratch for uploads
    std::vector<SDL_Vertex> sdlVertices_;  // scratch for geometry
    std::vector<int> colsScratch_;         // scratch for direct blits
};

}  // namespace engine
