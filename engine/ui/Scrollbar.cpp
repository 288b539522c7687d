#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/SlideAxis.h"

namespace engine {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetValueByUser(float v) {
    held_ = true;
    onPress_.Invoke();
    Set(v, true);
    held_ = false;
    onRelease_.Invoke(value_);
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float nv = Clamp01(v);
    if (nv == value_) {
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SlideDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(Object* o) {
    handle_ = o;
    UpdateVisuals();
}

bool Scrollbar::Vertical() const { return IsVertical(direction_); }
bool Scrollbar::Reversed() const { return IsReversed(direction_); }

void Scrollbar::UpdateVisuals() {
    Object* h = handle_.Get();
    if (!h) return;
    float v = Reversed() ? 1 - value_ : value_;
    float from = v * (1 - size_);
    SetAxisAnchors(*h, Vertical(), from, from + size_);
}

PointerKinds Scrollbar::HandledPointerKinds() const {
    return Selectable::HandledPointerKinds() | PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag;
}

void Scrollbar::MoveTo(const PointerEventData& e) {
    Object* handle = handle_.Get();
    Object* area = handle && handle->Parent() ? handle->Parent() : &GetObject();
    auto t = PointerFraction(*area, Vertical(), e.position, gripOffset_);
    if (!t) return;
    // t is where the handle's centre should be; its start is half a handle before.
    float from = *t - size_ * 0.5f;
    float v = size_ < 1 ? Clamp01(from / (1 - size_)) : 0;
    SetValue(Reversed() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!Interactable()) return;
    held_ = true;
    onPress_.Invoke();
    gripOffset_ = 0;
    Object* handle = handle_.Get();
    if (handle && handle->Parent() && OnHandle(*handle->Parent(), *handle, e.position)) {
        // Grabbing the handle moves nothing until the pointer moves.
        if (auto along = PointerAlong(*handle->Parent(), Vertical(), e.position))
            gripOffset_ = *along - HandleCenterAlong(*handle->Parent(), *handle, Vertical());
        return;
    }
    MoveTo(e);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (held_ && Interactable()) MoveTo(e);
}

void Scrollbar::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!held_) return;
    held_ = false;
    onRelease_.Invoke(value_);
}

}  // namespace engine
