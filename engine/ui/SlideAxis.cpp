/*
 * Stateless geometry along one axis: it sets anchors from fractions, and converts screen points
 * and handle rectangles into an area's local units. A failed conversion yields nothing, or false
 * for the hit test.
 */
#include "engine/ui/SlideAxis.h"

#include "engine/ui/UiInput.h"

namespace engine {

void SetAxisAnchors(Object& o, bool vertical, float from, float to) {
    if (vertical) {
        o.rect.anchorMin = {0, from};
        o.rect.anchorMax = {1, to};
    } else {
        o.rect.anchorMin = {from, 0};
        o.rect.anchorMax = {to, 1};
    }
}

std::optional<float> PointerAlong(const Object& area, bool vertical, Vec2 screen) {
    auto local = UiInput::ScreenToLocalInRect(area, screen);
    if (!local) return std::nullopt;
    return vertical ? local->y : local->x;
}

std::optional<float> PointerFraction(const Object& area, bool vertical, Vec2 screen, float grip) {
    auto along = PointerAlong(area, vertical, screen);
    if (!along) return std::nullopt;
    Rect lr = area.LocalRect();
    float len = vertical ? lr.h : lr.w;
    float min = vertical ? lr.y : lr.x;
    // An area with no length has no fractions, and dividing by it would give infinity or NaN.
    if (len <= 0) return std::nullopt;
    // With min -50, len 200, grip 10 and the pointer at 60, this gives (60 - 10 + 50) / 200 = 0.5.
    return (*along - grip - min) / len;
}

float HandleCenterAlong(const Object& area, const Object& handle, bool vertical) {
    Vec2 c = area.CanvasToLocal(handle.WorldRect().Center());
    return vertical ? c.y : c.x;
}

bool OnHandle(const Object& area, const Object& handle, Vec2 screen) {
    auto local = UiInput::ScreenToLocalInRect(area, screen);
    if (!local) return false;
    Rect hr = handle.WorldRect();
    // Converted corners may come out in swapped order, so each axis is compared through min and
    // max.
    Vec2 a = area.CanvasToLocal(hr.Min()), b = area.CanvasToLocal(hr.Max());
    return local->x >= std::min(a.x, b.x) && local->x <= std::max(a.x, b.x) && local->y >= std::min(a.y, b.y) &&
           local->y <= std::max(a.y, b.y);
}

}  // namespace engine
