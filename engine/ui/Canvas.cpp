/*
 * Canvases register in a per-runtime list as they wake and leave it when destroyed, and that list
 * is what gets sorted for drawing. Waking and changing the mode both refit the rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ScreenList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiCopies.h"

#include <algorithm>

namespace engine {

void Canvas::SetMode(RenderMode mode) {
    mode_ = mode;
    FitToScreen();
}

void Canvas::Awake() {
    RegisterUiCopiers();
    ScreenList<Canvas>::Add(GetRuntime(), this);
    FitToScreen();
}

void Canvas::OnDestroy() { ScreenList<Canvas>::Remove(GetRuntime(), this); }

std::vector<Canvas*> CanvasesInDrawOrder(Runtime& rt) {
    std::vector<Canvas*> out = ScreenList<Canvas>::Of(rt);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->Mode() == RenderMode::Overlay, bo = b->Mode() == RenderMode::Overlay;
        // With exactly one overlay among the two, a goes first only when b is the overlay.
        if (ao != bo) return bo;  // world-space canvases first
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return &a->GetObject() != &b->GetObject() && BeforeInTree(a->GetObject(), b->GetObject());
    });
    return out;
}

void Canvas::FitToScreen() {
    Object& o = GetObject();
    // World-space canvases and overlays nested under a parent keep the rectangle they already
    // have, so switching to WorldSpace does not restore an earlier size.
    if (mode_ != RenderMode::Overlay || o.Parent()) return;
    o.rect.anchorMin = o.rect.anchorMax = o.rect.pivot = {0, 0};
    o.rect.anchoredPosition = {0, 0};
    o.rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
}

Canvas* CanvasOf(const Object& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace engine
