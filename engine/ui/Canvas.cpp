#include "engine/ui/Canvas.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UiCopies.h"

namespace engine {

void Canvas::SetMode(RenderMode mode) {
    mode_ = mode;
    FitToScreen();
}

void Canvas::Awake() {
    RegisterUiCopiers();
    FitToScreen();
}

void Canvas::FitToScreen() {
    Object& o = GetObject();
    if (mode_ != RenderMode::Overlay || o.Parent()) return;
    o.rect.anchorMin = o.rect.anchorMax = o.rect.pivot = {0, 0};
    o.rect.anchoredPosition = {0, 0};
    o.rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
}

Canvas* CanvasOf(const Object& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace engine
