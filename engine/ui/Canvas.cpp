#include "engine/ui/Canvas.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UiCopies.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

void Canvas::SetMode(RenderMode mode) {
    mode_ = mode;
    FitToScreen();
}

namespace {

// The canvases of each screen, in the order they woke.
std::unordered_map<const Runtime*, std::vector<Canvas*>>& Registry() {
    static std::unordered_map<const Runtime*, std::vector<Canvas*>> r;
    return r;
}

}  // namespace

void Canvas::Awake() {
    RegisterUiCopiers();
    Registry()[&GetRuntime()].push_back(this);
    FitToScreen();
}

void Canvas::OnDestroy() {
    auto& all = Registry();
    auto it = all.find(&GetRuntime());
    if (it == all.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) all.erase(it);
}

std::vector<Canvas*> CanvasesInDrawOrder(Runtime& rt) {
    auto it = Registry().find(&rt);
    if (it == Registry().end()) return {};
    std::vector<Canvas*> out = it->second;
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->Mode() == RenderMode::Overlay, bo = b->Mode() == RenderMode::Overlay;
        if (ao != bo) return bo;  // world-space canvases first
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return &a->GetObject() != &b->GetObject() && BeforeInTree(a->GetObject(), b->GetObject());
    });
    return out;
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
