/*
 * Gives a work-area window its flat canvas behaviour. Its place is the canvas pivot plus the local
 * z, and the inherited slide as well as a drag work on that value. A dock press opens, raises or
 * closes it, depending on active and the front name kept in gc, while OpenOrClose follows a given
 * state even in mid-slide.
 */
#include "workspace/WindowController.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "workspace/AppControls.h"

namespace {

// A UI window's world position: its pivot on the canvas, with the 3D depth as z.
engine::Vec3 WorldPose(const engine::Object& o) {
    engine::Vec2 p = o.WorldPivot();
    return {p.x, p.y, o.transform.localPosition.z};
}

void SetWorldPose(engine::Object& o, engine::Vec3 p) {
    o.SetWorldPivot({p.x, p.y});
    o.transform.localPosition.z = p.z;
}

}  // namespace

void WindowController::DockButton() {
    if (moving) return;
    if (active) {
        // If A is open while activeWindow is "B", the first press only raises A and stores its
        // name; the next press finds the names equal and closes it. Raising leaves moving false,
        // because no slide runs that would clear it.
        if (!gc || gc->activeWindow != GetObject().Name()) {
            Move2Front();
            return;
        }
        moving = true;
        Hide();
        return;
    }
    moving = true;
    if (placeOnOpen) placeOnOpen();
    Move2Front();
    active = true;
    StartAnimation(true);
}

void WindowController::OpenOrClose(bool open) {
    if (active == open) return;
    moving = true;
    active = open;
    StartAnimation(open);
}

void WindowController::Move2Front() {
    GetObject().SetSiblingIndex(99);
    if (gc) gc->activeWindow = GetObject().Name();
}

void WindowController::OnAnimationStart(bool showing) {
    if (text2Edit) {
        text2Edit->SetText(showing ? showText : hideText);
        if (tog) tog->SetIsOn(!showing);
    }
}

engine::Vec3 WindowController::PlaceOf(const engine::Object& o) const { return WorldPose(o); }

void WindowController::StepTowards(const engine::Object& pose, float speed, float dt) {
    engine::Object& self = GetObject();
    SetWorldPose(self, engine::MoveTowards(WorldPose(self), WorldPose(pose), speed * dt));
}

bool WindowController::HoldsOpenWindow(const engine::Object& o) const {
    const WindowController* w = o.GetComponent<WindowController>();
    return w && w->active;
}

void WindowController::OnDrag(const engine::PointerEventData& e) {
    engine::Vec3 p = WorldPose(GetObject());
    p.x += e.delta.x * 0.5f;
    p.y += e.delta.y * 0.5f;
    SetWorldPose(GetObject(), p);
    // The show pose follows the drag because the next opening slides towards it; otherwise the
    // window would return to its old place.
    if (show) SetWorldPose(*show, p);
}

void WindowController::Scale(float val) {
    GetObject().transform.localScale = {val, val, 1};
    if (show) show->transform.localScale = {val, val, 1};
}
