/*
 * Turns presses and drags into value changes. A pointer position becomes a fraction of the slide
 * area in MoveTo, the derived control maps that to a value in MoveHandleCenterTo, and Set clamps,
 * stores, redraws and notifies. The held flag ties these together: an accepted press sets it,
 * drags need it, and the release clears it and reports once.
 */
#include "engine/ui/SlideControl.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiInput.h"

namespace engine {
namespace {

std::optional<float> PointerAlong(const Object& area, bool vertical, Vec2 screen) {
    auto local = UiInput::ScreenToLocalInRect(area, screen);
    if (!local) return std::nullopt;
    return vertical ? local->y : local->x;
}

float HandleCenterAlong(const Object& area, const Object& handle, bool vertical) {
    Vec2 c = area.CanvasToLocal(handle.WorldRect().Center());
    return vertical ? c.y : c.x;
}

bool OnHandle(const Object& area, const Object& handle, Vec2 screen) {
    auto local = UiInput::ScreenToLocalInRect(area, screen);
    if (!local) return false;
    Rect hr = handle.WorldRect();
    Vec2 a = area.CanvasToLocal(hr.Min()), b = area.CanvasToLocal(hr.Max());
    return local->x >= std::min(a.x, b.x) && local->x <= std::max(a.x, b.x) && local->y >= std::min(a.y, b.y) &&
           local->y <= std::max(a.y, b.y);
}

}  // namespace

void SlideControl::Set(double v, bool notify) {
    // A NaN would pass through clamping and never equal the stored value.
    if (!std::isfinite(v)) return;
    double nv = Clamp(v);
    if (nv == value_) {
        // The same value can still need a new handle position: a slider at 1 whose maximum goes
        // from 1 to 2 moves its handle to the middle.
        UpdateVisuals();
        return;
    }
    value_ = nv;
    // Stored and redrawn before the listeners run, so they see the new state.
    UpdateVisuals();
    if (!notify) return;
    onValueChanged_.Invoke(static_cast<float>(value_));
    onPreciseValueChanged_.Invoke(value_);
}

void SlideControl::SetValueByUser(double v) {
    // Held during the change, so listeners that ask IsHeld see it as the user's.
    held_ = true;
    onPress_.Invoke();
    Set(v, true);
    held_ = false;
    onRelease_.Invoke(Value());
}

void SlideControl::SetDirection(SlideDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void SlideControl::SetHandleRect(Object* o) {
    handle_ = o;
    UpdateVisuals();
}

bool SlideControl::Vertical() const {
    return direction_ == SlideDirection::BottomToTop || direction_ == SlideDirection::TopToBottom;
}

bool SlideControl::Reversed() const {
    return direction_ == SlideDirection::RightToLeft || direction_ == SlideDirection::TopToBottom;
}

void SlideControl::SetAxisAnchors(Object& o, float from, float to) const {
    if (Vertical()) {
        o.rect.anchorMin = {0, from};
        o.rect.anchorMax = {1, to};
    } else {
        o.rect.anchorMin = {from, 0};
        o.rect.anchorMax = {to, 1};
    }
}

Object* SlideControl::SlideArea() {
    Object* h = handle_.Get();
    // Falls back to the control's own object when there is no handle or it has no parent.
    return h && h->Parent() ? h->Parent() : &GetObject();
}

PointerKinds SlideControl::HandledPointerKinds() const {
    return Selectable::HandledPointerKinds() | PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag;
}

void SlideControl::MoveTo(const PointerEventData& e) {
    Object* area = SlideArea();
    auto along = PointerAlong(*area, Vertical(), e.position);
    Rect lr = area->LocalRect();
    float len = Vertical() ? lr.h : lr.w;
    if (!along || len <= 0) return;
    MoveHandleCenterTo((*along - gripOffset_ - (Vertical() ? lr.y : lr.x)) / len);
}

void SlideControl::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base has already recorded the press, but without the hold no drag or release is acted
    // on.
    if (!Interactable()) return;
    held_ = true;
    onPress_.Invoke();
    // Clears the last grab's offset, so a press off the handle centres it under the pointer.
    gripOffset_ = 0;
    Object* handle = handle_.Get();
    Object* area = SlideArea();
    if (handle && area != &GetObject() && handle->ActiveInHierarchy() && OnHandle(*area, *handle, e.position)) {
        // Grabbed at 60 with its centre at 50, the handle keeps a grip of 10; dragging to 80 then
        // puts the centre at 70.
        if (auto along = PointerAlong(*area, Vertical(), e.position))
            gripOffset_ = *along - HandleCenterAlong(*area, *handle, Vertical());
        return;
    }
    MoveTo(e);
}

void SlideControl::OnDrag(const PointerEventData& e) {
    if (held_ && Interactable()) MoveTo(e);
}

void SlideControl::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // Interactable is not asked here: a control disabled while held still reports its release.
    if (!held_) return;
    held_ = false;
    onRelease_.Invoke(Value());
}

}  // namespace engine
