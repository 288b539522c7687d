#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(double v) {
    if (!std::isfinite(v) || v == minValue_) return;
    minValue_ = v;
    Reclamp();
}

void Slider::SetMaxValue(double v) {
    if (!std::isfinite(v) || v == maxValue_) return;
    maxValue_ = v;
    Reclamp();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Reclamp();
}

double Slider::Clamp(double v) const {
    // The minimum is tested first, so a range with its minimum above its maximum still gives
    // one answer.
    if (v < minValue_) v = minValue_;
    else if (v > maxValue_) v = maxValue_;
    if (wholeNumbers_) v = std::nearbyint(v);  // halves go to the even neighbour
    return v;
}

double Slider::WheelStep() const {
    if (wheelStep_ >= 0) return wheelStep_;
    return wholeNumbers_ ? 1 : (maxValue_ - minValue_) / 100;
}

PointerKinds Slider::HandledPointerKinds() const {
    PointerKinds kinds = SlideControl::HandledPointerKinds();
    return WheelStep() > 0 ? kinds | PointerKind::Scroll : kinds;
}

void Slider::OnScroll(const PointerEventData& e) {
    const double step = WheelStep();
    if (step <= 0 || !Interactable()) return;
    // A touchpad turns in parts of a notch: they add up to whole steps.
    wheelTurn_ += e.scrollDelta.y;
    const double notches = std::trunc(wheelTurn_);
    if (notches == 0) return;
    wheelTurn_ -= notches;
    SetValueByUser(PreciseValue() + step * notches);
}

float Slider::NormalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return Clamp01(static_cast<float>((PreciseValue() - minValue_) / (maxValue_ - minValue_)));
}

void Slider::SetNormalizedValue(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The ends exactly, whatever the rounding of the sum.
    SetValue(t >= 1 ? maxValue_ : minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::SetFillRect(Object* o) {
    fill_ = o;
    UpdateVisuals();
}

Object* Slider::SlideArea() {
    Object* h = HandleRect();
    if (h && h->Parent()) return h->Parent();
    Object* f = fill_.Get();
    return f && f->Parent() ? f->Parent() : &GetObject();
}

void Slider::MoveHandleCenterTo(float t) {
    float f = Clamp01(t);
    SetNormalizedValue(Reversed() ? 1 - f : f);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (Object* f = fill_.Get()) {
        if (Reversed()) SetAxisAnchors(*f, 1 - t, 1);
        else SetAxisAnchors(*f, 0, t);
    }
    if (Object* h = HandleRect()) {
        float at = Reversed() ? 1 - t : t;
        SetAxisAnchors(*h, at, at);
    }
}

}  // namespace engine
