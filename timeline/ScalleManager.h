#pragma once
// The timeline's zoom, on the object that holds the timeline's content (the channels and their
// clips): stretches the content horizontally by the zoom slider's value, keeps the handle 21
// units wide on screen, scrolls the view after the playhead while the timeline plays (when
// "Follow" is on and the scroll bar is not held), and zooms with a two-finger pinch. At start-up
// the zoom settles 8 -> 1.02 -> 1, a tenth of a second apart.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
class Scrollbar;
class Slider;
class Toggle;
}  // namespace engine

class editmanager;

class ScalleManager : public engine::Component {
public:
    static constexpr float kHandleWidth = 21;

    engine::Slider* scaleSlide = nullptr;
    engine::Object* handle = nullptr;  // the playhead's mark in the content
    engine::Scrollbar* positionSlide = nullptr;
    engine::Slider* playbackValue = nullptr;
    bool isTouching = false;
    engine::Toggle* playbackUpdate = nullptr;
    editmanager* editor = nullptr;
    engine::Object* touchsheild = nullptr;
    float perspectiveZoomSpeed = 0.5f;
    // The content's x at zoom 1; the scroll shifts it from there (set at start-up when unset).
    float contentX = 0;

    void SlideChange();
    void slideTouch();
    void slideOff();
    engine::Routine scalereset();
    void leftResetZoomDown() { leftReset_ = true; }
    void leftResetZoomUp() { leftReset_ = false; }
    // Moves the content so that the scroll bar's value shows its part of the zoomed timeline.
    void ApplyScroll();

protected:
    void Start() override;
    void Update() override;

private:
    bool leftReset_ = false;
};
