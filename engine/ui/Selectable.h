#pragma once
// The base of the interactive widgets (Button, Toggle, Slider, Scrollbar, Dropdown,
// InputField): an interactable flag, a target graphic that is tinted while pressed or not
// interactable, and taking the UI selection when pressed.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g);
    bool IsPressed() const { return pressed_; }

    PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

protected:
    void Awake() override;
    // Pressed and interactable: the press counts for the widget.
    bool PressIsMine() const { return pressed_ && interactable_; }
    void UpdateTint();

private:
    Weak<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
