#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/SlideAxis.h"

namespace engine {

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetValueByUser(float v) {
    held_ = true;
    onPress_.Invoke();
    Set(v, true);
    held_ = false;
    onRelease_.Invoke(value_);
}

float Slider::Clamped(float v) const {
    // The minimum is tested first, so a range with its minimum above its maximum still gives
    // one answer.
    if (v < minValue_) v = minValue_;
    else if (v > maxValue_) v = maxValue_;
    if (wholeNumbers_) v = std::nearbyint(v);  // halves go to the even neighbour
    return v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float nv = Clamped(v);
    if (nv == value_) {
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

float Slider::NormalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue_, maxValue_, Clamp01(t))); }

void Slider::SetDirection(SlideDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(Object* o) {
    fill_ = o;
    UpdateVisuals();
}

void Slider::SetHandleRect(Object* o) {
    handle_ = o;
    UpdateVisuals();
}

bool Slider::Vertical() const { return IsVertical(direction_); }
bool Slider::Reversed() const { return IsReversed(direction_); }

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (Object* f = fill_.Get()) {
        if (Reversed()) SetAxisAnchors(*f, Vertical(), 1 - t, 1);
        else SetAxisAnchors(*f, Vertical(), 0, t);
    }
    if (Object* h = handle_.Get()) {
        float at = Reversed() ? 1 - t : t;
        SetAxisAnchors(*h, Vertical(), at, at);
    }
}

PointerKinds Slider::HandledPointerKinds() const {
    return Selectable::HandledPointerKinds() | PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag;
}

void Slider::MoveTo(const PointerEventData& e) {
    Object* handle = handle_.Get();
    Object* area = handle && handle->Parent() ? handle->Parent() : fill_.Get() && fill_->Parent() ? fill_->Parent() : &GetObject();
    auto t = PointerFraction(*area, Vertical(), e.position, gripOffset_);
    if (!t) return;
    float f = Clamp01(*t);
    SetNormalizedValue(Reversed() ? 1 - f : f);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!Interactable()) return;
    held_ = true;
    onPress_.Invoke();
    gripOffset_ = 0;
    // A press on the handle keeps the point it was grabbed at under the pointer and moves
    // nothing until the pointer moves.
    Object* handle = handle_.Get();
    if (handle && handle->Parent() && handle->ActiveInHierarchy() && OnHandle(*handle->Parent(), *handle, e.position)) {
        if (auto along = PointerAlong(*handle->Parent(), Vertical(), e.position))
            gripOffset_ = *along - HandleCenterAlong(*handle->Parent(), *handle, Vertical());
        return;
    }
    MoveTo(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (held_ && Interactable()) MoveTo(e);
}

void Slider::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!held_) return;
    held_ = false;
    onRelease_.Invoke(value_);
}

}  // namespace engine
