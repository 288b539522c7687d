#pragma once
// A bar that rises to the pointer: when the pointer enters the component's rectangle, the
// first child's height setting (its size beyond its anchors) becomes the pointer's y on the
// canvas; its width setting stays.

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"

class ImageSlider : public engine::Component, public engine::PointerHandler {
public:
    engine::PointerKinds HandledPointerKinds() const override { return engine::PointerKind::Enter; }
    void OnPointerEnter(const engine::PointerEventData& e) override;
};
