#pragma once
// A work-area window standing in the 3D scene: the same buttons and open and close animations as
// the flat window, but its poses carry a rotation that the animations turn towards, a drag moves
// it in its parent's local units, and while its title bar is held it rides along with the camera.
// Its dock button is a plain open/close switch: 3D windows have no front order of their own (the
// space manager orders them by distance).

#include "workspace/WorkAreaWindow.h"

namespace engine {
class Slider;
}  // namespace engine

class Window3D : public WorkAreaWindow {
public:
    Window3D();

    engine::Object* rectTrans = nullptr;  // the window's panel, scaled by Scale
    engine::Slider* scaleSli = nullptr;   // prepared by PrepareScaleSlider
    engine::Object* tools = nullptr;      // the parent the window returns to on release
    // (speedHideScale is worked out afresh at the start of every close.)

    // Gives the scale slider its range around the show pose's scale (x - 0.22 to x + 0.22) and
    // that scale as its value. The screen calls it once the show pose and the slider are set.
    void PrepareScaleSlider();

    void DockButton() override;
    void TitleBarDown();
    void TitleBarUp();
    void OnDrag(const engine::PointerEventData& e) override;
    void Scale(float val) override;

protected:
    void OnAnimationStart(bool showing) override;
    engine::Vec3 PlaceOf(const engine::Object& o) const override;
    void StepTowards(const engine::Object& pose, float speed, float dt) override;
    // Only while the flat file browser's window exists, which takes part in the front order.
    bool HandsOnFrontName() const override;
    bool HoldsOpenWindow(const engine::Object& o) const override;
};
