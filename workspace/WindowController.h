#pragma once
// A dockable work-area window: it slides and scales between a show pose and a hide pose. The
// windows of one work area are siblings; the last one is drawn on top, and the application
// controller remembers the front window's object name.

#include <functional>
#include <string>

#include "workspace/WorkAreaWindow.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

class WindowController : public WorkAreaWindow {
public:
    std::string showText;
    std::string hideText;
    engine::Text* text2Edit = nullptr;
    engine::Toggle* tog = nullptr;
    // Run as a dock press starts to open the closed window, before it slides: the screen moves
    // the show pose to a free place there. May be left empty.
    std::function<void()> placeOnOpen;

    // Opens a closed window in front, brings an open one to the front and closes the front one.
    void DockButton() override;
    // Opens or closes the window to follow a state (a toggle's), also during a slide: the slide
    // turns round, where WorkAreaButton would ignore the call.
    void OpenOrClose(bool open);
    void Move2Front();
    void OnDrag(const engine::PointerEventData& e) override;
    void Scale(float val) override;

protected:
    void OnAnimationStart(bool showing) override;
    engine::Vec3 PlaceOf(const engine::Object& o) const override;
    void StepTowards(const engine::Object& pose, float speed, float dt) override;
    bool HoldsOpenWindow(const engine::Object& o) const override;
};
