#pragma once
// A slider: a value between a minimum and a maximum, optionally whole numbers, shown by a fill
// and a handle along one direction.
//
// Every change of the value notifies OnValueChanged synchronously, whoever makes it, when the
// value really changes after clamping (and rounding, for whole numbers); setting the minimum,
// the maximum or whole numbers re-clamps the value and notifies when that changes it.
// SetValueWithoutNotify notifies nothing. OnPress runs when the user presses the slider,
// OnRelease when the user lets it go (also when the press changed nothing); code never runs them.
//
// A press puts the value under the pointer (keeping the grip offset when the press is on the
// handle) and a drag moves it.

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float MinValue() const { return minValue_; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as the user would set it: OnPress, the change, OnRelease.
    void SetValueByUser(float v);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    SlideDirection Direction() const { return direction_; }
    void SetDirection(SlideDirection d);
    // The fill stretches from the start to the value; the handle sits at the value. Both move
    // inside their parents' rectangles (the slide area).
    Object* FillRect() const { return fill_.Get(); }
    void SetFillRect(Object* o);
    Object* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(Object* o);

    Event<float>& OnValueChanged() { return onValueChanged_; }
    Event<>& OnPress() { return onPress_; }
    Event<float>& OnRelease() { return onRelease_; }
    bool IsHeld() const { return held_; }

    PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void MoveTo(const PointerEventData& e);
    bool Vertical() const;
    bool Reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    Weak<Object> fill_;
    Weak<Object> handle_;
    bool held_ = false;
    float gripOffset_ = 0;  // along the slide axis, pointer minus handle centre
    Event<float> onValueChanged_;
    Event<> onPress_;
    Event<float> onRelease_;
};

}  // namespace engine
