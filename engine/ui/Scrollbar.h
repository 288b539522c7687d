#pragma once
// A scroll bar: a value from 0 to 1 and a handle whose length is the visible fraction (`size`).
// Vertical bars run from 0 at the bottom to 1 at the top (BottomToTop, the default);
// horizontal ones from 0 at the left to 1 at the right (LeftToRight).
//
// A real change notifies OnValueChanged, whoever makes it; SetValueWithoutNotify does not.
// The value, pointer handling and the user's press and release: see SlideControl.h.

#include <algorithm>

#include "engine/ui/Event.h"
#include "engine/ui/SlideControl.h"

namespace engine {

class Scrollbar : public SlideControl {
public:
    Scrollbar() { SetDirection(SlideDirection::BottomToTop); }

    float Size() const { return size_; }
    void SetSize(float s);

protected:
    void MoveHandleCenterTo(float t) override;
    double Clamp(double v) const override { return std::clamp(v, 0.0, 1.0); }
    void UpdateVisuals() override;

private:
    float size_ = 0.2f;
};

}  // namespace engine
