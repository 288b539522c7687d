/*
 * Slides and fades a row of screens, with one index naming the current one. Next and Back change
 * the index and start a routine that moves the leaving and arriving screens in fixed-rate steps,
 * while Update separately fades each screen towards shown or hidden according to the same index.
 * The moving flag is set before a slide starts and cleared at its end, so slides never overlap.
 */
#include "shell/Onboard.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Moves the position in a straight line by at most `distance`, and each scale axis by at most
// `scaleStep`.
void StepTowards(engine::Object& o, const Onboard::Pose& target, float scaleStep, float distance) {
    engine::Vec2& p = o.rect.anchoredPosition;
    const engine::Vec2 d = target.position - p;
    const float length = d.Length();
    // Snapping within reach prevents overshoot, and the zero test keeps the division below
    // defined. With 10 to go and a distance of 4, p moves by 4/10 of d.
    if (length <= distance || length == 0) p = target.position;
    else p += d * (distance / length);
    engine::Vec3& s = o.transform.localScale;
    s.x = engine::MoveTowards(s.x, target.scale.x, scaleStep);
    s.y = engine::MoveTowards(s.y, target.scale.y, scaleStep);
    s.z = engine::MoveTowards(s.z, target.scale.z, scaleStep);
}

// The label is expected on the button's first child; callers must handle null.
engine::Text* ButtonText(engine::Object* button) {
    if (!button || button->ChildCount() == 0) return nullptr;
    return button->Child(0)->GetComponent<engine::Text>();
}

}  // namespace

void Onboard::Place(engine::Image& screen, const Pose& pose) {
    screen.GetObject().rect.anchoredPosition = pose.position;
    screen.GetObject().transform.localScale = pose.scale;
}

// Derives the labels from the index alone, so calling it again after an ignored press changes
// nothing.
void Onboard::CheckButtons() {
    engine::Text* label = ButtonText(nextBut);
    // The last screen leaves the Back button as the screen before it left it.
    if (index == kScreens - 1) {
        if (label) label->SetText("Done!");
    } else if (index > 0) {
        if (label) label->SetText("Next");
        if (backBut) backBut->SetActive(true);
    } else {
        if (label) label->SetText("Okay");
        if (backBut) backBut->SetActive(false);
    }
}

void Onboard::Next() {
    if (!moving) {
        if (index < kScreens - 1) {
            moving = true;
            // The index changes before NextIE is called, because NextIE works out the leaving
            // screen as index - 1: going from 0 to 1, screen 0 leaves and screen 1 arrives.
            ++index;
            StartRoutine(NextIE());
        } else {
            // Leaving the last screen rewinds the tour before hiding it, so it opens at the first
            // screen next time. The others wait at `back`, the side from which Next brings them
            // in.
            index = 0;
            for (int i = 0; i < kScreens; ++i) {
                engine::Image* s = screens[static_cast<size_t>(i)];
                if (!s) continue;
                Place(*s, i == 0 ? center : back);
                SetOpacity(*s, i == 0 ? 1.0f : 0.0f);
            }
            if (engine::Text* label = ButtonText(nextBut)) label->SetText("Okay");
            if (backBut) backBut->SetActive(false);
            GetObject().SetActive(false);
        }
    }
    CheckButtons();
}

void Onboard::Back() {
    if (!moving && index > 0) {
        moving = true;
        --index;
        StartRoutine(BackIE());
    }
    CheckButtons();
}

// A screen passed by Next parks at `next`, and Back sends the one it leaves to `back`, so each
// later arrives from where it was parked.
engine::Routine Onboard::NextIE() { return Slide(index - 1, next, kNextSpeed); }
engine::Routine Onboard::BackIE() { return Slide(index + 1, back, kBackSpeed); }

// The screen `leaving` goes to `leaveTo` while the current one comes to the centre. The first
// step runs at once with the frame's time, the others one per fixed-rate step.
engine::Routine Onboard::Slide(int leaving, const Pose& leaveTo, float speed) {
    const int arriving = index;
    // The step count is fixed, so the slide ends after kSlideSteps steps whether or not the poses
    // have been reached.
    for (int step = 0; step < kSlideSteps; ++step) {
        if (step > 0) co_await engine::WaitFixedStep{};
        const float dt = static_cast<float>(DeltaTime());
        if (engine::Image* s = screens[static_cast<size_t>(leaving)]) StepTowards(s->GetObject(), leaveTo, kScaleSpeed * dt, speed * dt);
        if (engine::Image* s = screens[static_cast<size_t>(arriving)]) StepTowards(s->GetObject(), center, kScaleSpeed * dt, speed * dt);
        // The window draws the slide at its pace rather than taking it for an unannounced change.
        GetRuntime().ExpectChangeIn(GetRuntime().FixedDeltaTime());
    }
    // One more wait keeps `moving` set until the step after the last move, so presses before then
    // start no new slide.
    co_await engine::WaitFixedStep{};
    moving = false;
}

void Onboard::SetOpacity(engine::Image& screen, float alpha) {
    engine::Color c = screen.GetColor();
    c.a = alpha;
    screen.SetColor(c);
    // The screen's texts fade with it (the display takes an alpha past 1 or 0 as 1 or 0).
    const float shown = std::clamp(alpha, 0.0f, 1.0f);
    for (engine::Text* t : screen.GetObject().GetComponentsInChildren<engine::Text>()) {
        engine::Color tc = t->GetColor();
        tc.a = shown;
        t->SetColor(tc);
    }
}

// Fades by a fixed amount per update, not by elapsed time. Because the index changes at the press,
// the old screen fades out while it slides.
void Onboard::Update() {
    bool changed = false;
    for (int i = 0; i < kScreens; ++i) {
        engine::Image* s = screens[static_cast<size_t>(i)];
        if (!s) continue;
        const float a = s->GetColor().a;
        // The stored alpha may end slightly past its limit: with a step of 0.3, 0.9 would become
        // 1.2, and the test then stops the fade.
        if (i == index && a < 1) {
            SetOpacity(*s, a + kFadeStep);
            changed = true;
        } else if (i != index && a > 0) {
            SetOpacity(*s, a - kFadeStep);
            changed = true;
        }
    }
    // Once every screen is where its fade ends, nothing changes: the window rests.
    if (changed) GetRuntime().ExpectChangeIn(0);
}
