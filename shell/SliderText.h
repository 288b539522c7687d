#pragma once
// The label on a slider's handle, in one of three forms:
// - length (`length`): the value halved with one decimal, "off" above 24.3 (a note that rings out);
// - shift (`shift`): the whole steps 0 to 5 of the slider `s` as "0", "1/4", "1/3", "1/2",
//   "2/3", "3/4"; any other value leaves the label as it was;
// - else the value as a whole number.
// The length form goes first when both are set.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class SliderText : public engine::Component {
public:
    engine::Text* handleText = nullptr;
    engine::Slider* s = nullptr;
    bool shift = false;
    bool length = false;

    // Bound to the slider's change.
    void UpdateText(float val);
};
