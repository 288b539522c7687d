/*
 * A pointer click and Press both invoke the same event, but Press also requires the component to
 * be active and enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (Interactable() && IsActiveAndEnabled()) onClick_.Invoke();
}

PointerKinds Button::HandledPointerKinds() const { return Selectable::HandledPointerKinds() | PointerKind::Click; }

void Button::OnPointerClick(const PointerEventData&) {
    if (Interactable()) onClick_.Invoke();
}

}  // namespace engine
