#pragma once
// Pointer events as listener lists, for app components that bind to a rectangle's presses,
// drags and releases. Only the kinds that have listeners are handled, so a PointerEvents with
// only an OnDown listener on a button inside a scroll view leaves the drags to the scroll view.

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/Pointer.h"

namespace engine {

class PointerEvents : public Component, public PointerHandler {
public:
    using Listeners = Event<const PointerEventData&>;
    Listeners& OnDown() { return down_; }
    Listeners& OnUp() { return up_; }
    Listeners& OnClick() { return click_; }
    Listeners& OnEnter() { return enter_; }
    Listeners& OnExit() { return exit_; }
    Listeners& OnBeginDrag() { return beginDrag_; }
    Listeners& OnDragged() { return drag_; }
    Listeners& OnEndDrag() { return endDrag_; }
    Listeners& OnScrolled() { return scroll_; }

    PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const PointerEventData& e) override { down_.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { up_.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { click_.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { enter_.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { exit_.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag_.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { drag_.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag_.Invoke(e); }
    void OnScroll(const PointerEventData& e) override { scroll_.Invoke(e); }

private:
    Listeners down_, up_, click_, enter_, exit_, beginDrag_, drag_, endDrag_, scroll_;
};

}  // namespace engine
