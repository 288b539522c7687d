#include "workspace/Window3D.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "workspace/AppControls.h"

namespace {

// A turn of this many degrees per second for every world unit per second of movement.
constexpr float kDegreesPerUnit = 50;
constexpr float kScaleRange = 0.22f;
constexpr float kDragFactor = 4.5e-4f;
// The close animation's scale speed is this over the distance it has to travel.
constexpr float kHideScaleDistance = 27;

}  // namespace

Window3D::Window3D() {
    // World units a second, not canvas units.
    speedHidePosition = 4;
    speedShowPosition = 4;
}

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

void Window3D::OnAnimationStart(bool showing) {
    if (showing || !hide) return;
    // A close from farther away shrinks more slowly; from the hide pose itself the scale lands
    // at once.
    const float d = engine::Distance(GetObject().WorldPosition(), hide->WorldPosition());
    speedHideScale = d > 0 ? kHideScaleDistance / d : std::numeric_limits<float>::infinity();
}

engine::Vec3 Window3D::PlaceOf(const engine::Object& o) const { return o.WorldPosition(); }

void Window3D::StepTowards(const engine::Object& pose, float speed, float dt) {
    engine::Object& self = GetObject();
    self.SetWorldPosition(engine::MoveTowards(self.WorldPosition(), pose.WorldPosition(), speed * dt));
    self.SetWorldRotation(engine::RotateTowards(self.WorldRotation(), pose.WorldRotation(), speed * kDegreesPerUnit * dt));
}

bool Window3D::HandsOnFrontName() const { return gc && gc->HasFlatImportWindow(); }

bool Window3D::HoldsOpenWindow(const engine::Object& o) const {
    const Window3D* w = o.GetComponent<Window3D>();
    return w && w->active;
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
