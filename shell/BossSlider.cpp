/*
 * Passes one slider's value on to its parent's direct children; a child without a slider is
 * skipped but still uses up one of the places.
 */
#include "shell/BossSlider.h"

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

void BossSlider::OnValueChanged(float x) {
    engine::Object* parent = GetObject().Parent();
    if (!parent) return;
    const int count = parent->ChildCount() < kFollowers ? parent->ChildCount() : kFollowers;
    for (int k = 0; k < count; ++k)
        if (auto* slider = parent->Child(k)->GetComponent<engine::Slider>()) slider->SetValue(x);
}
