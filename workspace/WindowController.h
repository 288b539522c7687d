#pragma once
// A dockable work-area window: it slides and scales between a show pose and a hide pose. The
// windows of one work area are siblings; the last one is drawn on top, and the application
// controller remembers the front window's object name.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {
class Object;
class Text;
class Toggle;
}  // namespace engine

class AppControls;

class WindowController : public engine::Component {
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
    float timeOut = 60;
    engine::Object* helpInfo = nullptr;
    std::string showText;
    std::string hideText;
    engine::Text* text2Edit = nullptr;
    engine::Toggle* tog = nullptr;
    // Run as a dock press starts to open the closed window, before it slides: the screen moves
    // the show pose to a free place there. May be left empty.
    std::function<void()> placeOnOpen;

    void DockButton();
    void WorkAreaButton();
    // Opens or closes the window to follow a state (a toggle's), also during a slide: the slide
    // turns round, where WorkAreaButton would ignore the call.
    void OpenOrClose(bool open);
    void Move2Front();
    void Hide();
    void Show();
    engine::Routine ShowIE();
    engine::Routine HideIE();
    void OnDrag(const engine::PointerEventData& e);
    void Scale(float val);
    void HelpButton(bool turnOnHelp);

protected:
    void Start() override;

private:
    engine::Routine Animate(engine::Object* pose, float scaleSpeed, float positionSpeed);
    void StartAnimation(bool showing);
    engine::RoutineHandle showRoutine_;
    engine::RoutineHandle hideRoutine_;
};
