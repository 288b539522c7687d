#pragma once
// A master slider: its change sets the sliders on the first 16 children of its parent (itself
// among them, if it is one) to its value.

#include "engine/core/Component.h"

class BossSlider : public engine::Component {
public:
    static constexpr int kFollowers = 16;
    void OnValueChanged(float x);
};
