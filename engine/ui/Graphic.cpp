/*
 * Draws canvas rectangles in one of two ways, chosen by whether the painter holds a map function.
 * Without one, calls pass straight to the renderer. With one, the four corners are projected to
 * the screen first, and the shape is drawn as two triangles. A rectangle with a corner that cannot
 * be projected is not drawn at all.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Two triangles that share the diagonal from corner 0 to corner 2, for vertices in the order
// MapQuad gives.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
}

UiPainter::UiPainter(Renderer& renderer) : renderer_(renderer) {}

UiPainter::UiPainter(Renderer& renderer, std::function<bool(Vec2, Vec2&)> map, Vec2 unitScale)
    : renderer_(renderer), map_(std::move(map)), unitScale_(unitScale) {}

bool UiPainter::MapQuad(const Rect& r, Vec2 out[4]) const {
    // The callers rely on this order: 0 to 1 is the width edge at the lower y, 0 to 3 the height
    // edge at the lower x.
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    for (int i = 0; i < 4; ++i)
        if (!map_(corners[i], out[i])) return false;
    return true;
}

void UiPainter::FillRect(const Rect& r, Color c) {
    if (!map_) {
        renderer_.FillRect(r, c);
        return;
    }
    Vec2 q[4];
    if (!MapQuad(r, q)) return;
    Vertex2D v[4] = {{q[0], c, {0, 0}}, {q[1], c, {1, 0}}, {q[2], c, {1, 1}}, {q[3], c, {0, 1}}};
    renderer_.DrawTriangles(nullptr, v, kQuad);
}

void UiPainter::DrawPicture(const Picture& picture, const Rect& r, Color tint) {
    if (!map_) {
        renderer_.DrawPicture(picture, r, tint);
        return;
    }
    const Texture* tex = picture.GetTexture().get();
    Vec2 q[4];
    if (!tex || !MapQuad(r, q)) return;
    Rect reg = picture.Region();
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    // The region is divided by the texture size: x 64 and width 32 in a texture 256 wide give u
    // from 0.25 to 0.375.
    float u0 = reg.x / tw, v0 = reg.y / th, u1 = (reg.x + reg.w) / tw, v1 = (reg.y + reg.h) / th;
    Vertex2D v[4] = {{q[0], tint, {u0, v0}}, {q[1], tint, {u1, v0}}, {q[2], tint, {u1, v1}}, {q[3], tint, {u0, v1}}};
    renderer_.DrawTriangles(tex, v, kQuad);
}

Vec2 UiPainter::ScreenScale(const Rect& r) const {
    if (!map_) return {1, 1};
    Vec2 q[4];
    if (r.w <= 0 || r.h <= 0 || !MapQuad(r, q)) return {0, 0};
    // A rectangle 100 wide whose first edge spans 50 on the screen gives 0.5. Empty rectangles
    // have returned above, so neither division is by zero.
    return {(q[1] - q[0]).Length() / r.w, (q[3] - q[0]).Length() / r.h};
}

void UiPainter::DrawTextImage(const TextImage& text, Vec2 origin, Vec2 size, Color tint) {
    if (!map_) {
        renderer_.DrawTextImage(text, origin, tint);
        return;
    }
    Vec2 q[4];
    if (!MapQuad({origin.x, origin.y, size.x, size.y}, q)) return;
    // Square to the view (a window standing open), the image covers its own pixels: drawn as on
    // the flat canvas, on whole pixels, it stays as sharp as there. Turned, it is mapped.
    const float pixel = 0.25f / std::max(renderer_.Scale(), 1e-6f);
    auto same = [pixel](float a, float b) { return std::fabs(a - b) < pixel; };
    // The last two tests reject an image that is mirrored or upside down, whose edges can be just
    // as straight.
    if (same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x) &&
        q[1].x > q[0].x && q[3].y > q[0].y) {
        renderer_.DrawTextImage(text, q[0], tint);
        return;
    }
    Vertex2D v[4] = {{q[0], tint, {0, 0}}, {q[1], tint, {1, 0}}, {q[2], tint, {1, 1}}, {q[3], tint, {0, 1}}};
    renderer_.DrawTextImageTriangles(text, v, kQuad);
}

void UiPainter::PushClip(const Rect& r) {
    if (!map_) {
        renderer_.PushClip(r);
        return;
    }
    // On a world-space canvas the clip is the screen box around the projected rectangle.
    Vec2 q[4];
    if (!MapQuad(r, q)) {
        // An empty clip hides what follows and still gives the caller's PopClip a push to match.
        renderer_.PushClip({0, 0, 0, 0});
        return;
    }
    Vec2 lo = q[0], hi = q[0];
    for (const Vec2& p : q) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    renderer_.PushClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void UiPainter::PopClip() { renderer_.PopClip(); }

Color Graphic::DrawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
}

}  // namespace engine
