/*
 * Runs the open and close slides common to the work-area windows. Buttons, Hide and Show set
 * active and go through StartAnimation, which stops the opposite slide, calls the subclass hook
 * and starts Animate as a routine. Animate steps scale and place towards the pose and clears
 * moving when it ends. WorkAreaButton ignores presses while moving is set, but Hide and Show do
 * not check it.
 */
#include "workspace/WorkAreaWindow.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "workspace/AppControls.h"

namespace {

bool Same(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

}  // namespace

void WorkAreaWindow::Start() { StartAnimation(false); }

void WorkAreaWindow::WorkAreaButton() {
    if (moving) return;
    moving = true;
    active = !active;
    StartAnimation(active);
}

bool WorkAreaWindow::HandsOnFrontName() const { return gc != nullptr; }

void WorkAreaWindow::Hide() {
    active = false;
    engine::Object& self = GetObject();
    if (HandsOnFrontName()) {
        engine::Object* parent = self.Parent();
        // Read before SetSiblingIndex(0) below, which would lose the neighbour. At index 0 this
        // gives -1, so there is no sibling and the name becomes "none".
        const int below = self.SiblingIndex() - 1;
        engine::Object* sibling = parent && below >= 0 ? parent->Child(below) : nullptr;
        gc->activeWindow = sibling && HoldsOpenWindow(*sibling) ? sibling->Name() : "none";
    }
    StartAnimation(false);
    self.SetSiblingIndex(0);
}

void WorkAreaWindow::Show() {
    active = true;
    StartAnimation(true);
}

engine::Routine WorkAreaWindow::ShowIE() { return Animate(show, true); }
engine::Routine WorkAreaWindow::HideIE() { return Animate(hide, false); }

void WorkAreaWindow::StartAnimation(bool showing) {
    // One animation at a time: each stops the other.
    StopRoutine(showing ? hideRoutine_ : showRoutine_);
    // Must run before Animate copies the speeds, since a subclass may set them here, as Window3D
    // does with speedHideScale.
    OnAnimationStart(showing);
    engine::RoutineHandle h = StartRoutine(showing ? ShowIE() : HideIE());
    (showing ? showRoutine_ : hideRoutine_) = h;
}

engine::Routine WorkAreaWindow::Animate(engine::Object* pose, bool showing) {
    engine::Object& self = GetObject();
    const float scaleSpeed = showing ? speedShowScale : speedHideScale;
    const float positionSpeed = showing ? speedShowPosition : speedHidePosition;
    int steps = 0;
    while (pose) {
        const engine::Vec3 targetScale = pose->transform.localScale;
        // Ends on arrival or after timeOut steps, so with 60 the 61st check stops the slide even
        // short of the pose.
        if ((Same(self.transform.localScale, targetScale) && Same(PlaceOf(self), PlaceOf(*pose))) ||
            !(static_cast<float>(steps) < timeOut))
            break;
        const float dt = static_cast<float>(DeltaTime());
        self.transform.localScale = engine::MoveTowards(self.transform.localScale, targetScale, scaleSpeed * dt);
        StepTowards(*pose, positionSpeed, dt);
        ++steps;
        co_await engine::WaitFixedStep{};
    }
    moving = false;
}

void WorkAreaWindow::HelpButton(bool turnOnHelp) {
    if (helpInfo) helpInfo->SetActive(turnOnHelp);
}
