/*
 * Keeps the pressed and interactable flags and shows them as a tint on the target graphic, chosen
 * afresh from both after each change.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::Awake() {
    // A graphic set before this runs is kept.
    if (!target_) target_ = GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    UpdateTint();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // Clears the tint, which would otherwise stay on the graphic being let go.
    if (Graphic* old = target_.Get()) old->SetStateTint(Color::White());
    target_ = g;
    UpdateTint();
}

PointerKinds Selectable::HandledPointerKinds() const {
    return PointerKind::Down | PointerKind::Up | PointerKind::Enter | PointerKind::Exit;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = target_.Get();
    if (!g) return;
    // Tested first, so a widget disabled while pressed looks disabled.
    if (!interactable_) g->SetStateTint({0.78f, 0.78f, 0.78f, 0.5f});
    else if (pressed_) g->SetStateTint({0.78f, 0.78f, 0.78f, 1});
    else g->SetStateTint(Color::White());
}

}  // namespace engine
