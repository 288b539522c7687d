#pragma once
// Graphics: the UI components that draw (Image, Text), and the painter they draw with.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Picture;
class Renderer;
class TextImage;

// Draws rectangles of a canvas: straight into the flat canvas, or mapped through the main
// camera for a world-space canvas. Rectangles are in canvas (world-rect) space, as
// Object::WorldRect gives them.
class UiPainter {
public:
    // Flat canvas.
    explicit UiPainter(Renderer& renderer);
    // World-space canvas: `map` takes a world-rect point to the screen, or fails behind the camera;
    // `unitScale` is the canvas object's own 2D scale (world-rect units per canvas unit).
    UiPainter(Renderer& renderer, std::function<bool(Vec2, Vec2&)> map, Vec2 unitScale);

    Renderer& GetRenderer() { return renderer_; }
    bool IsFlat() const { return !map_; }

    void FillRect(const Rect& r, Color c);
    void DrawPicture(const Picture& picture, const Rect& r, Color tint);
    // The text image with its bottom-left corner at `origin`, `size` in canvas units.
    void DrawTextImage(const TextImage& text, Vec2 origin, Vec2 size, Color tint);
    void PushClip(const Rect& r);
    void PopClip();
    // World-rect units per unit of the canvas's own layout (1 on the flat canvas).
    Vec2 UnitScale() const { return unitScale_; }
    // How many units of the screen's canvas one world-rect unit of `r` takes, across and up
    // (1, 1 on the flat canvas); {0, 0} when `r` is behind the camera. Texts are laid out at
    // the size they take on the screen, so that their glyphs are drawn for its pixels.
    Vec2 ScreenScale(const Rect& r) const;

private:
    bool MapQuad(const Rect& r, Vec2 out[4]) const;
    Renderer& renderer_;
    std::function<bool(Vec2, Vec2&)> map_;
    Vec2 unitScale_{1, 1};
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Whether the pointer can hit this graphic's rectangle (on by default).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A multiplier that widgets set while pressed or not interactable; not part of the colour.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    // Colour times state tint.
    Color DrawColor() const;
    virtual void Draw(UiPainter& painter) = 0;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
