#pragma once
// Shows and hides the sequencer's generation window, one flip a call.

#include "engine/core/Component.h"

namespace engine {
class Object;
}

class GenerateBodge : public engine::Component {
public:
    engine::Object* GenerateWindow = nullptr;
    // The window was last switched on.
    bool generateFlip = false;

    void generateFlipper();
};
