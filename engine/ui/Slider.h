#pragma once
// A slider: a value between a minimum and a maximum, optionally whole numbers, shown by a fill
// and a handle along one direction (pointer handling and the user's press and release: see
// SlideControl.h).
//
// Every change of the value notifies OnValueChanged synchronously, whoever makes it, when the
// value really changes after clamping (and rounding, for whole numbers); setting the minimum,
// the maximum or whole numbers re-clamps the value and notifies when that changes it.
// SetValueWithoutNotify notifies nothing. Value, SetValue and OnValueChanged: SlideControl.h.
//
// The mouse wheel over the slider moves the value by one step per notch (up: towards the
// maximum; parts of a notch add up), as the user would: OnPress, the change, OnRelease. The step is 1 for whole numbers
// and a hundredth of the range otherwise, unless SetWheelStep gives another (0: the wheel is left
// to other handlers on the object).

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/SlideControl.h"

namespace engine {

// The range is held as doubles, like the value; MinValue and MaxValue give it as floats.
class Slider : public SlideControl {
public:
    float MinValue() const { return static_cast<float>(minValue_); }
    double PreciseMinValue() const { return minValue_; }
    void SetMinValue(double v);
    float MaxValue() const { return static_cast<float>(maxValue_); }
    double PreciseMaxValue() const { return maxValue_; }
    void SetMaxValue(double v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(double t);
    double WheelStep() const;
    void SetWheelStep(double step) { wheelStep_ = step; }

    PointerKinds HandledPointerKinds() const override;
    void OnScroll(const PointerEventData& e) override;

    // The fill stretches from the start to the value inside its parent's rectangle.
    Object* FillRect() const { return fill_.Get(); }
    void SetFillRect(Object* o);

protected:
    Object* SlideArea() override;
    void MoveHandleCenterTo(float t) override;
    double Clamp(double v) const override;
    void UpdateVisuals() override;

private:
    double minValue_ = 0;
    double maxValue_ = 1;
    bool wholeNumbers_ = false;
    double wheelStep_ = -1;  // below 0: the step that the range gives
    double wheelTurn_ = 0;   // parts of a notch not yet stepped
    Weak<Object> fill_;
};

}  // namespace engine
