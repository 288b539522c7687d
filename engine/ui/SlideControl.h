#pragma once
// What sliders and scroll bars share: a handle that slides along one direction inside its
// parent's rectangle (the slide area), moved by the pointer, with the user's press and release
// reported as events.
//
// A press on the handle keeps the point it was grabbed at under the pointer and changes
// nothing until the pointer moves; a press elsewhere puts the handle under the pointer. OnPress
// runs when the user presses, OnRelease when the user lets go (also when the press changed
// nothing); code never runs them.

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class SlideControl : public Selectable {
public:
    float Value() const { return value_; }
    // Clamped (and rounded, where the control says so); notifies when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as the user would set it: OnPress, the change, OnRelease.
    void SetValueByUser(float v);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    SlideDirection Direction() const { return direction_; }
    void SetDirection(SlideDirection d);
    Object* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(Object* o);

    Event<>& OnPress() { return onPress_; }
    Event<float>& OnRelease() { return onRelease_; }
    bool IsHeld() const { return held_; }

    PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

protected:
    bool Vertical() const;
    bool Reversed() const;
    // Places `o` along the axis between fractions `from` and `to` of its parent, across the
    // whole other axis.
    void SetAxisAnchors(Object& o, float from, float to) const;
    // Stores the clamped value, moves the handle, and notifies a real change when asked to.
    void Set(float v, bool notify);
    // Re-applies the range to the current value (notified when it changes).
    void Reclamp() { Set(value_, true); }

    // The rectangle the handle moves in.
    virtual Object* SlideArea();
    // The pointer is at fraction `t` (0..1, unclamped) of the slide area, grip removed: set the
    // value that puts the handle's centre there.
    virtual void MoveHandleCenterTo(float t) = 0;
    virtual float Clamp(float v) const = 0;
    virtual void UpdateVisuals() = 0;

private:
    void MoveTo(const PointerEventData& e);

    float value_ = 0;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    Weak<Object> handle_;
    bool held_ = false;
    float gripOffset_ = 0;  // along the axis, pointer minus handle centre, in area units
    Event<float> onValueChanged_;
    Event<> onPress_;
    Event<float> onRelease_;
};

}  // namespace engine
