/*
 * Places the handle from the value and size, and turns a dragged handle centre back into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine {

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    Object* h = HandleRect();
    if (!h) return;
    float v = Reversed() ? 1 - Value() : Value();
    float from = v * (1 - size_);
    SetAxisAnchors(*h, from, from + size_);
}

void Scrollbar::MoveHandleCenterTo(float t) {
    // The handle starts half its length before its centre.
    float from = t - size_ * 0.5f;
    // Size 0.2 and t 0.5 give from 0.4 and v 0.5; a full-length handle has no travel to divide by.
    float v = size_ < 1 ? Clamp01(from / (1 - size_)) : 0;
    SetValue(Reversed() ? 1 - v : v);
}

}  // namespace engine
