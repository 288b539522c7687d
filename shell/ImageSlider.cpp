/*
 * Copies the pointer's y into the first child's height on entry, and does nothing without a child.
 */
#include "shell/ImageSlider.h"

#include "engine/core/Object.h"

void ImageSlider::OnPointerEnter(const engine::PointerEventData& e) {
    if (GetObject().ChildCount() == 0) return;
    engine::Object& bar = *GetObject().Child(0);
    bar.rect.sizeDelta.y = e.position.y;
}
