/*
 * Moves a figure with the pointer by converting between screen and world points of the main
 * camera. The press stores the depth and the grab offset, and each drag step reuses both, so a
 * press must come first.
 */
#include "shell/Dancer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

void Dancer::OnPointerDown(const engine::PointerEventData& e) {
    engine::Log::Info("down");
    const engine::Camera* cam = engine::Camera::Main(GetRuntime());
    if (!cam) return;
    engine::Object& figure = GetObject();
    screenPoint = cam->WorldToScreenPoint(figure.WorldPosition());
    offset = figure.WorldPosition() - cam->ScreenToWorldPoint({e.position.x, e.position.y, screenPoint.z});
}

void Dancer::OnDrag(const engine::PointerEventData& e) {
    engine::Log::Info("drag");
    const engine::Camera* cam = engine::Camera::Main(GetRuntime());
    if (!cam) return;
    GetObject().SetWorldPosition(cam->ScreenToWorldPoint({e.position.x, e.position.y, screenPoint.z}) + offset);
}
