#pragma once
// A button: a click (a tap that ends on it) runs OnClick while it is interactable.

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<>& OnClick() { return onClick_; }
    // Runs the click as a tap would (script driver, keyboard).
    void Press();

    PointerKinds HandledPointerKinds() const override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    Event<> onClick_;
};

}  // namespace engine
