#pragma once
// A toggle: on or off. A tap flips it (between the pointer's Down and Up).
//
// SetIsOn from code notifies OnValueChanged exactly as a user's flip does, when the state really
// changes; SetIsOnWithoutNotify notifies nothing. OnUserChange runs only for the user's flips,
// after OnValueChanged; OnUserChanging runs for them before the state changes.

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // The flip a user makes: OnValueChanged, then OnUserChange.
    void SetIsOnByUser(bool on);

    Event<bool>& OnValueChanged() { return onValueChanged_; }
    Event<bool>& OnUserChange() { return onUserChange_; }
    // The user is about to flip the toggle (the state has not changed yet).
    Event<bool>& OnUserChanging() { return onUserChanging_; }

    // Shown (enabled) while the toggle is on: the check mark.
    Graphic* CheckGraphic() const { return check_.Get(); }
    void SetCheckGraphic(Graphic* g);

    PointerKinds HandledPointerKinds() const override;
    void OnPointerTap(const PointerEventData& e) override;

private:
    void Set(bool on, bool notify, bool user);
    void UpdateCheck();
    bool isOn_ = false;
    Weak<Graphic> check_;
    Event<bool> onValueChanged_;
    Event<bool> onUserChange_;
    Event<bool> onUserChanging_;
};

}  // namespace engine
