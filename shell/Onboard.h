#pragma once
// The first-run tour: nine screens in a carousel. The current screen stands at the centre pose;
// Next slides it to the `next` pose and brings the following one from the `back` pose, Back
// slides the other way. Each slide takes 30 fixed-rate steps, and Next and Back are ignored
// until it ends. Every frame the tour is shown, the current screen's picture fades in and the
// others fade out, a tenth of full opacity a frame. Next on the last screen ("Done!") puts the
// tour back to its start and hides it.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

class Onboard : public engine::Component {
public:
    static constexpr int kScreens = 9;
    static constexpr int kSlideSteps = 30;
    // How fast a slide moves a screen: scale per second, distance (canvas units) per second.
    static constexpr float kScaleSpeed = 6;
    static constexpr float kNextSpeed = 4600;
    static constexpr float kBackSpeed = 5000;
    static constexpr float kFadeStep = 0.1f;

    struct Pose {
        engine::Vec2 position;  // the screen's anchored position
        engine::Vec3 scale{1, 1, 1};
    };

    // The screens' pictures; the colour's alpha is the screen's opacity, and the screen's texts
    // (the picture's children) follow it.
    std::array<engine::Image*, kScreens> screens{};
    Pose center, next, back;
    int index = 0;
    bool moving = false;
    engine::Object* nextBut = nullptr;  // its first child holds its text
    engine::Object* backBut = nullptr;

    void Next();
    void Back();
    void CheckButtons();

    // Puts a screen at a pose.
    static void Place(engine::Image& screen, const Pose& pose);

protected:
    void Update() override;

private:
    engine::Routine NextIE();
    engine::Routine BackIE();
    engine::Routine Slide(int leaving, const Pose& leaveTo, float speed);
    void SetOpacity(engine::Image& screen, float alpha);
};
