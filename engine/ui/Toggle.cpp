/*
 * Keeps an on/off state; the three setters and the tap all go through Set, which drops repeats,
 * orders the events and shows or hides the check graphic.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true, false); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false, false); }
void Toggle::SetIsOnByUser(bool on) { Set(on, true, true); }

void Toggle::Set(bool on, bool notify, bool user) {
    // Setting the current value again runs no event, so a listener may echo the state back without
    // a loop.
    if (on == isOn_) return;
    if (user) onUserChanging_.Invoke(on);
    isOn_ = on;
    UpdateCheck();
    if (notify) onValueChanged_.Invoke(on);
    if (user) onUserChange_.Invoke(on);
}

void Toggle::SetCheckGraphic(Graphic* g) {
    check_ = g;
    UpdateCheck();
}

void Toggle::UpdateCheck() {
    if (Graphic* g = check_.Get()) g->SetEnabled(isOn_);
}

PointerKinds Toggle::HandledPointerKinds() const { return Selectable::HandledPointerKinds() | PointerKind::Tap; }

void Toggle::OnPointerTap(const PointerEventData&) {
    if (Interactable()) Set(!isOn_, true, true);
}

}  // namespace engine
