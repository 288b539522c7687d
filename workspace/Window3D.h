#pragma once
// A work-area window standing in the 3D scene: the same buttons and open and close animations as
// the flat window, but its poses carry a rotation that the animations turn towards, a drag moves
// it in its parent's local units, and while its title bar is held it rides along with the camera.
// Its dock button is a plain open/close switch: 3D windows have no front order of their own (the
// space manager orders them by distance).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {
class Object;
class Slider;
}  // namespace engine

class AppControls;

class Window3D : public engine::Component {
public:
    AppControls* gc = nullptr;
    engine::Object* rectTrans = nullptr;  // the window's panel, scaled by Scale
    bool active = false;
    bool moving = false;
    engine::Object* hide = nullptr;
    engine::Object* show = nullptr;
    float speedHideScale = 8;  // replaced at the start of every close
    float speedHidePosition = 4;
    float speedShowScale = 8;
    float speedShowPosition = 4;
    float timeOut = 60;
    engine::Object* helpInfo = nullptr;
    engine::Slider* scaleSli = nullptr;  // prepared by PrepareScaleSlider
    engine::Object* tools = nullptr;     // the parent the window returns to on release

    // Gives the scale slider its range around the show pose's scale (x - 0.22 to x + 0.22) and
    // that scale as its value. The screen calls it once the show pose and the slider are set.
    void PrepareScaleSlider();

    void DockButton();
    void WorkAreaButton();
    void Hide();
    void Show();
    engine::Routine ShowIE();
    engine::Routine HideIE();
    void TitleBarDown();
    void TitleBarUp();
    void OnDrag(const engine::PointerEventData& e);
    void Scale(float val);
    void HelpButton(bool turnOnHelp);

protected:
    void Start() override;

private:
    engine::Routine Animate(engine::Object* pose, bool showing);
    void StartAnimation(bool showing);
    engine::RoutineHandle showRoutine_;
    engine::RoutineHandle hideRoutine_;
};
