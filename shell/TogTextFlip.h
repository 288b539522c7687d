#pragma once
// A label that tells a toggle's or a button's state with one of two texts.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class TogTextFlip : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::string textOn;
    std::string textOff;
    bool buttonClicked = false;  // a button's own on/off state, flipped by every click

    // Bound to a toggle's change.
    void ModeTog(bool x);
    // Bound to a button's click.
    void ButtonTextSwitch();
};
