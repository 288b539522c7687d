#pragma once
// A scroll bar: a value from 0 to 1 and a handle whose length is the visible fraction (`size`).
// Vertical bars run from 0 at the bottom to 1 at the top (BottomToTop, the default for
// vertical bars); horizontal ones from 0 at the left to 1 at the right.
//
// Notifications follow the slider's rules: a real change notifies OnValueChanged, whoever makes
// it; SetValueWithoutNotify does not; OnPress and OnRelease run for the user's press only.

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

class Scrollbar : public Selectable {
public:
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetValueByUser(float v);
    float Size() const { return size_; }
    void SetSize(float s);
    SlideDirection Direction() const { return direction_; }
    void SetDirection(SlideDirection d);
    // The handle moves inside its parent's rectangle (the sliding area).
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
    void UpdateVisuals();
    void MoveTo(const PointerEventData& e);
    bool Vertical() const;
    bool Reversed() const;

    float value_ = 0;
    float size_ = 0.2f;
    SlideDirection direction_ = SlideDirection::BottomToTop;
    Weak<Object> handle_;
    bool held_ = false;
    float gripOffset_ = 0;
    Event<float> onValueChanged_;
    Event<> onPress_;
    Event<float> onRelease_;
};

}  // namespace engine
