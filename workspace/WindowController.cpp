#include "workspace/WindowController.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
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

bool Same(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

}  // namespace

void WindowController::Start() { StartAnimation(false); }

void WindowController::DockButton() {
    if (moving) return;
    if (active) {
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

void WindowController::WorkAreaButton() {
    if (moving) return;
    moving = true;
    if (active) {
        active = false;
        StartAnimation(false);
    } else {
        active = true;
        StartAnimation(true);
    }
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

void WindowController::Hide() {
    active = false;
    engine::Object& self = GetObject();
    engine::Object* parent = self.Parent();
    const int below = self.SiblingIndex() - 1;
    engine::Object* sibling = parent && below >= 0 ? parent->Child(below) : nullptr;
    WindowController* w = sibling ? sibling->GetComponent<WindowController>() : nullptr;
    if (gc) gc->activeWindow = w && w->active ? sibling->Name() : "none";
    StartAnimation(false);
    self.SetSiblingIndex(0);
}

void WindowController::Show() {
    active = true;
    StartAnimation(true);
}

engine::Routine WindowController::ShowIE() { return Animate(show, speedShowScale, speedShowPosition); }
engine::Routine WindowController::HideIE() { return Animate(hide, speedHideScale, speedHidePosition); }

void WindowController::StartAnimation(bool showing) {
    // One animation at a time: each stops the other.
    StopRoutine(showing ? hideRoutine_ : showRoutine_);
    if (text2Edit) {
        text2Edit->SetText(showing ? showText : hideText);
        if (tog) tog->SetIsOn(!showing);
    }
    engine::RoutineHandle h = StartRoutine(showing ? ShowIE() : HideIE());
    (showing ? showRoutine_ : hideRoutine_) = h;
}

engine::Routine WindowController::Animate(engine::Object* pose, float scaleSpeed, float positionSpeed) {
    engine::Object& self = GetObject();
    int steps = 0;
    while (true) {
        if (!pose) break;
        const engine::Vec3 targetScale = pose->transform.localScale;
        const engine::Vec3 targetPos = WorldPose(*pose);
        if ((Same(self.transform.localScale, targetScale) && Same(WorldPose(self), targetPos)) ||
            !(static_cast<float>(steps) < timeOut))
            break;
        const float dt = static_cast<float>(DeltaTime());
        self.transform.localScale = engine::MoveTowards(self.transform.localScale, targetScale, scaleSpeed * dt);
        SetWorldPose(self, engine::MoveTowards(WorldPose(self), targetPos, positionSpeed * dt));
        ++steps;
        co_await engine::WaitFixedStep{};
    }
    moving = false;
}

void WindowController::OnDrag(const engine::PointerEventData& e) {
    engine::Vec3 p = WorldPose(GetObject());
    p.x += e.delta.x * 0.5f;
    p.y += e.delta.y * 0.5f;
    SetWorldPose(GetObject(), p);
    if (show) SetWorldPose(*show, p);
}

void WindowController::Scale(float val) {
    GetObject().transform.localScale = {val, val, 1};
    if (show) show->transform.localScale = {val, val, 1};
}

void WindowController::HelpButton(bool turnOnHelp) {
    if (helpInfo) helpInfo->SetActive(turnOnHelp);
}
