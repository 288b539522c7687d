#pragma once
// One decorative figure: it holds the figure's animation player and lets a finger drag the
// figure about. The figure keeps its depth from the camera and the point where it was grabbed
// under the finger. Each press writes "down" to the log and each drag step "drag".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {
class Animator;
}  // namespace engine

class Dancer : public engine::Component, public engine::PointerHandler {
public:
    engine::Vec3 screenPoint{};  // the figure on the screen at the press: x, y canvas units, z depth
    engine::Vec3 offset{};       // the figure's position minus the world point under the finger
    engine::Animator* anim = nullptr;

    engine::PointerKinds HandledPointerKinds() const override {
        return engine::PointerKind::Down | engine::PointerKind::Drag;
    }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
};
