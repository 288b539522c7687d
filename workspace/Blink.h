#pragma once
// The double blink of a control: its image takes colour c, its own colour, c and its own colour
// again, 0.2 s each. A red blink asks for input, a green one confirms. `then` runs when the
// blink ends (the save window closes after its green blink).

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
}

inline constexpr engine::Color kBlinkGreen{0, 1, 0, 1};
inline constexpr engine::Color kBlinkRed{1, 0, 0, 1};

engine::Routine DoubleBlink(engine::Object* g, engine::Color c, std::function<void()> then = {});
