/*
 * Forwards the component's update to the audio engine, doing nothing without one.
 */
#include "engine/audio/AudioPump.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioPump::Update() {
    if (AudioEngine* engine = GetRuntime().Service<AudioEngine>()) engine->Update();
}

}  // namespace engine
