#include "workspace/Window3D.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "workspace/AppControls.h"

namespace {

bool Same(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

// A turn of this many degrees per second for every world unit per second of movement.
constexpr float kDegreesPerUnit = 50;
constexpr float kScaleRange = 0.22f;
constexpr float kDragFactor = 4.5e-4f;
// The close animation's scale speed is this over the distance it has to travel.
constexpr float kHideScaleDistance = 27;

}  // namespace

void Window3D::Start() { StartAnimation(false); }

void Window3D::PrepareScaleSlider() {
    if (!scaleSli || !show) return;
    const float x = show->transform.localScale.x;
    scaleSli->SetMinValue(x - kScaleRange);
    scaleSli->SetMaxValue(x + kScaleRange);
    scaleSli->SetValue(x);
}

void Window3D::DockButton() {
    if (moving) return;
    moving = true;
    if (active) {
        Hide();
    } else {
        active = true;
        StartAnimation(true);
    }
}

void Window3D::WorkAreaButton() {
    if (moving) return;
    moving = true;
    active = !active;
    StartAnimation(active);
}

void Window3D::Hide() {
    active = false;
    engine::Object& self = GetObject();
    if (gc && gc->HasFlatImportWindow()) {
        engine::Object* parent = self.Parent();
        const int below = self.SiblingIndex() - 1;
        engine::Object* sibling = parent && below >= 0 ? parent->Child(below) : nullptr;
        Window3D* w = sibling ? sibling->GetComponent<Window3D>() : nullptr;
        gc->activeWindow = w && w->active ? sibling->Name() : "none";
    }
    StartAnimation(false);
    self.SetSiblingIndex(0);
}

void Window3D::Show() {
    active = true;
    StartAnimation(true);
}

engine::Routine Window3D::ShowIE() { return Animate(show, true); }
engine::Routine Window3D::HideIE() { return Animate(hide, false); }

void Window3D::StartAnimation(bool showing) {
    StopRoutine(showing ? hideRoutine_ : showRoutine_);
    engine::RoutineHandle h = StartRoutine(showing ? ShowIE() : HideIE());
    (showing ? showRoutine_ : hideRoutine_) = h;
}

engine::Routine Window3D::Animate(engine::Object* pose, bool showing) {
    engine::Object& self = GetObject();
    if (!showing && hide) {
        // A close from farther away shrinks more slowly; from the hide pose itself the scale
        // lands at once.
        const float d = engine::Distance(self.WorldPosition(), hide->WorldPosition());
        speedHideScale = d > 0 ? kHideScaleDistance / d : std::numeric_limits<float>::infinity();
    }
    int steps = 0;
    while (pose) {
        const engine::Vec3 targetScale = pose->transform.localScale;
        const engine::Vec3 targetPos = pose->WorldPosition();
        if ((Same(self.transform.localScale, targetScale) && Same(self.WorldPosition(), targetPos)) ||
            !(static_cast<float>(steps) < timeOut))
            break;
        const float dt = static_cast<float>(DeltaTime());
        const float scaleSpeed = showing ? speedShowScale : speedHideScale;
        const float positionSpeed = showing ? speedShowPosition : speedHidePosition;
        self.transform.localScale = engine::MoveTowards(self.transform.localScale, targetScale, scaleSpeed * dt);
        self.SetWorldPosition(engine::MoveTowards(self.WorldPosition(), targetPos, positionSpeed * dt));
        self.SetWorldRotation(
            engine::RotateTowards(self.WorldRotation(), pose->WorldRotation(), positionSpeed * kDegreesPerUnit * dt));
        ++steps;
        co_await engine::WaitFixedStep{};
    }
    moving = false;
}

void Window3D::TitleBarDown() {
    engine::Camera* cam = engine::Camera::Main(GetRuntime());
    if (!cam) return;
    engine::Object& camera = cam->GetObject();
    GetObject().SetParent(&camera, true);
    if (camera.ChildCount() > 0 && camera.Child(0) != &GetObject())
        GetObject().SetWorldRotation(camera.Child(0)->WorldRotation());
}

void Window3D::TitleBarUp() {
    if (tools) GetObject().SetParent(tools, true);
}

void Window3D::OnDrag(const engine::PointerEventData& e) {
    engine::Vec3& p = GetObject().transform.localPosition;
    p.x += e.delta.x * kDragFactor;
    p.y += e.delta.y * kDragFactor;
}

void Window3D::Scale(float val) {
    if (rectTrans) rectTrans->transform.localScale = {val, val, 1};
}

void Window3D::HelpButton(bool turnOnHelp) {
    if (helpInfo) helpInfo->SetActive(turnOnHelp);
}
