#pragma once
// The help overlay's toggle: the first press shows the overlay and the label reads "X", the
// next hides it and the label reads "?".

#include "engine/core/Component.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class HelperUx : public engine::Component {
public:
    bool helper = false;  // the overlay is shown
    engine::Object* helpScreen = nullptr;
    engine::Text* helpButtonText = nullptr;

    void buttonTog();
};
