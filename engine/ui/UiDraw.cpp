/*
 * Draws one frame by walking the object tree under each canvas. DrawScreen sets up a painter per
 * canvas, flat for overlays and with a point mapping for world-space ones, and DrawObject recurses
 * from the canvas object, passing clip state through the painter and scroll culling by value.
 * ScreenFingerprint runs the same walk with the renderer in fingerprint mode.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// Rectangles that just touch do not overlap: a row from y 0 to 30 against a view starting at y 30
// fails on 30 < 30 and is skipped.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The rows of a scroll view's content draw inside their own rectangles: a row outside the
// viewport is skipped with everything in it, so only the rows in view cost anything.
struct Cull {
    const Object* content = nullptr;
    Rect view;
};

// What the drawing does with a component, worked out once per component (Component::CachedKind).
enum Kind : std::uint8_t { kUnknown, kOther, kGraphic, kMask, kScroll, kCanvas };

// The casts run once per component, and kOther is cached as well, so a component that draws
// nothing is not cast again each frame. A new kind needs a branch here and a case in DrawObject.
Kind KindOf(const Component& c) {
    if (auto k = static_cast<Kind>(c.CachedKind()); k != kUnknown) return k;
    Kind k = kOther;
    if (dynamic_cast<const Graphic*>(&c)) k = kGraphic;
    else if (dynamic_cast<const RectMask*>(&c)) k = kMask;
    else if (dynamic_cast<const ScrollRect*>(&c)) k = kScroll;
    else if (dynamic_cast<const Canvas*>(&c)) k = kCanvas;
    c.SetCachedKind(k);
    return k;
}

// The cull is a by-value parameter: a scroll view replaces it for its own descendants without
// touching its siblings. It travels down unused until the content object is reached, whose
// children are then tested.
void DrawObject(Object& o, UiPainter& painter, bool isRoot, Cull cull) {
    if (!o.ActiveSelf()) return;
    const int count = o.ComponentCount();
    if (!isRoot)
        for (int i = 0; i < count; ++i)
            if (KindOf(*o.ComponentAt(i)) == kCanvas) return;  // drawn as a canvas of its own
    bool masked = false;
    for (int i = 0; i < count; ++i) {
        Component* c = o.ComponentAt(i);
        if (!c->Enabled()) continue;
        switch (KindOf(*c)) {
            case kGraphic: static_cast<Graphic*>(c)->Draw(painter); break;
            case kMask: masked = true; break;
            case kScroll:
                if (auto* sr = static_cast<ScrollRect*>(c); sr->Content() && painter.IsFlat())
                    cull = {sr->Content(), sr->Viewport()->WorldRect()};
                break;
            default: break;
        }
    }
    if (o.ChildCount() == 0) return;
    // The clip is pushed after this object's own components have drawn, so a mask clips the
    // children but not its own graphics. The pop below runs even when the children are skipped,
    // which keeps the pushes balanced.
    if (masked) painter.PushClip(o.WorldRect());
    if (!masked || !painter.GetRenderer().Clipped()) {
        const bool culling = cull.content == &o;
        // The content's frame is worked out once and reused for each row's rectangle.
        const Frame2D frame = culling ? o.WorldFrame() : Frame2D{};
        for (int i = 0; i < o.ChildCount(); ++i) {
            Object& child = *o.Child(i);
            if (culling && child.ActiveSelf() && !Overlaps(Object::ChildWorldRect(child, frame), cull.view)) continue;
            DrawObject(child, painter, false, cull);
        }
    }
    if (masked) painter.PopClip();
}

}  // namespace

void DrawScreen(Runtime& rt, Renderer& renderer, Color background) {
    renderer.BeginFrame(background);
    Camera* cam = Camera::Main(rt);
    bool haveCamera = cam && cam->IsActiveAndEnabled();
    if (haveCamera) DrawMeshes(rt, renderer, *cam);

    for (Canvas* c : CanvasesInDrawOrder(rt)) {
        if (!c->IsActiveAndEnabled()) continue;
        Object& co = c->GetObject();
        c->FitToScreen();
        if (c->Mode() == RenderMode::Overlay) {
            UiPainter painter(renderer);
            DrawObject(co, painter, true, {});
            continue;
        }
        // Without an active main camera world-space canvases are skipped, while overlays still
        // draw.
        if (!haveCamera) continue;
        // Takes a world-rect point to the canvas's local plane, then into 3D, then to the screen.
        // It returns false for a point at or before the near plane, which has no usable screen
        // position.
        auto map = [&co, cam](Vec2 p, Vec2& out) {
            Vec2 local = co.CanvasToLocal(p);
            Vec3 s = cam->WorldToScreenPoint(co.TransformPoint({local.x, local.y, 0}));
            if (s.z <= cam->NearClip()) return false;
            out = {s.x, s.y};
            return true;
        };
        UiPainter painter(renderer, map, co.WorldScale2D());
        DrawObject(co, painter, true, {});
    }
    if (haveCamera) DrawMeshes(rt, renderer, *cam, true);
}

std::uint64_t ScreenFingerprint(Runtime& rt, Renderer& renderer, Color background) {
    renderer.BeginFingerprint();
    DrawScreen(rt, renderer, background);
    return renderer.EndFingerprint();
}

}  // namespace engine
