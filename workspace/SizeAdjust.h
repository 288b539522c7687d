#pragma once
// Sets the range and start value of the windows' title-bar scale sliders from the screen's
// aspect ratio, once, when the screen starts: a wider screen gives the windows more room.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

class SizeAdjust : public engine::Component {
public:
    struct Band {
        float maximum;
        float value;
        float minimum;
    };
    // The band of the first row that the aspect ratio (width / height) reaches.
    static Band BandFor(float aspect);

    std::vector<engine::Slider*> titleBarSliders;

    // Sets every slider's maximum, then its value, then its minimum; the value reaches each
    // slider's listeners (the windows' Scale) like a user's change.
    void Apply(float aspect);

protected:
    void Start() override;
};
