#pragma once
// Runs the audio engine's per-frame upkeep (AudioEngine::Update) from the frame loop. Put one on
// an object that stays active; it finds the engine through the runtime's services.

#include "engine/core/Component.h"

namespace engine {

class AudioPump : public Component {
protected:
    void Update() override;
};

}  // namespace engine
