/*
 * Derives each child window's canvas sorting order from its distance to the main camera, leaving
 * all orders unchanged when there is no camera.
 */
#include "workspace/SpaceManager.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void SpaceManager::Organize() {
    engine::Camera* cam = engine::Camera::Main(GetRuntime());
    if (!cam) return;
    const engine::Vec3 eye = cam->GetObject().WorldPosition();
    engine::Object& self = GetObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::Object* child = self.Child(i);
        engine::Object* first = child->ChildCount() > 0 ? child->Child(0) : nullptr;
        engine::Canvas* canvas = first ? first->GetComponent<engine::Canvas>() : nullptr;
        if (!canvas) continue;
        const float d = engine::Distance(child->WorldPosition(), eye);
        // The cast drops the fraction before multiplying: 3.2 and 3.9 both give 300, so windows
        // within the same whole unit tie.
        canvas->SetSortingOrder(static_cast<int>(d) * 100);
    }
}
