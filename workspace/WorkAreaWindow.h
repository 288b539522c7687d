#pragma once
// What every work-area window does, flat or standing in the 3D scene: it slides and scales
// between a show pose and a hide pose, one animation at a time, opens and closes from the work
// area's buttons, and shows its help. A closing window hands the front-window name to the open
// window just below it and goes to the back. The kinds differ in where a pose stands and how
// the window gets there (StepTowards), in what a drag and the scale slider move, and in what
// the dock button does; each kind builds on this class with those.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {
class Object;
}  // namespace engine

class AppControls;

class WorkAreaWindow : public engine::Component {
public:
    AppControls* gc = nullptr;
    bool active = false;
    bool moving = false;
    engine::Object* hide = nullptr;
    engine::Object* show = nullptr;
    float speedHideScale = 8;
    float speedHidePosition = 6000;
    float speedShowScale = 8;
    float speedShowPosition = 6000;
    float timeOut = 60;  // fixed steps an animation may take at the most
    engine::Object* helpInfo = nullptr;

    virtual void DockButton() = 0;
    // Opens a closed window and closes an open one; ignored during a slide.
    void WorkAreaButton();
    void Hide();
    void Show();
    engine::Routine ShowIE();
    engine::Routine HideIE();
    virtual void OnDrag(const engine::PointerEventData& e) = 0;
    virtual void Scale(float val) = 0;
    void HelpButton(bool turnOnHelp);

protected:
    void Start() override;
    // Stops the other animation and starts this one.
    void StartAnimation(bool showing);
    // Run as an animation starts, before its first step.
    virtual void OnAnimationStart(bool /*showing*/) {}
    // Where the animation measures a window or pose to stand.
    virtual engine::Vec3 PlaceOf(const engine::Object& o) const = 0;
    // One step of the slide towards the pose's place at `speed` for `dt` seconds (the scale is
    // done).
    virtual void StepTowards(const engine::Object& pose, float speed, float dt) = 0;
    // Whether a close hands the front-window name on (to the open window of the same kind just
    // below it, or "none").
    virtual bool HandsOnFrontName() const;
    // Whether the object holds an open window of this one's kind.
    virtual bool HoldsOpenWindow(const engine::Object& o) const = 0;

private:
    engine::Routine Animate(engine::Object* pose, bool showing);
    engine::RoutineHandle showRoutine_;
    engine::RoutineHandle hideRoutine_;
};
