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

// The value is held as a double, so whole numbers stay exact far past a float's 16,777,216
// (sample indices of long recordings). Value and OnValueChanged give it as a float for the
// controls that need no more; PreciseValue and OnPreciseValueChanged give the double. A change
// runs the float listeners first, then the double ones.
class SlideControl : public Selectable {
public:
    float Value() const { return static_cast<float>(value_); }
    double PreciseValue() const { return value_; }
    // Clamped (and rounded, where the control says so); notifies when the value changes.
    void SetValue(double v) { Set(v, true); }
    void SetValueWithoutNotify(double v) { Set(v, false); }
    // The value as the user would set it: OnPress, the change, OnRelease.
    void SetValueByUser(double v);
    Event<float>& OnValueChanged() { return onValueChanged_; }
    Event<double>& OnPreciseValueChanged() { return onPreciseValueChanged_; }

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
    void Set(double v, bool notify);
    // Re-applies the range to the current value (notified when it changes).
    void Reclamp() { Set(value_, true); }

    // The rectangle the handle moves in.
    virtual Object* SlideArea();
    // The pointer is at fraction `t` (0..1, unclamped) of the slide area, grip removed: set the
    // value that puts the handle's centre there.
    virtual void MoveHandleCenterTo(float t) = 0;
    virtual double Clamp(double v) const = 0;
    virtual void UpdateVisuals() = 0;

private:
    void MoveTo(const PointerEventData& e);

    double value_ = 0;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    Weak<Object> handle_;
    bool held_ = false;
    float gripOffset_ = 0;  // along the axis, pointer minus handle centre, in area units
    Event<float> onValueChanged_;
    Event<double> onPreciseValueChanged_;
    Event<> onPress_;
    Event<float> onRelease_;
};

}  // namespace engine
