#include "sequencer/MelodySequencer.h"

#include <limits>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

constexpr double kStartDelay = 0.4;  // from a start to the first step
constexpr double kLookAhead = 0.2;   // a step due this soon is taken in this buffer
constexpr int kSteps = 16;

}  // namespace

engine::AudioEngine* MelodySequencer::Engine() const { return GetRuntime().Service<engine::AudioEngine>(); }

void MelodySequencer::Start() {
    notes.clear();
    notes.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) notes.emplace_back(i, engine::Random::Shared().Range(40, 86));
    engine::AudioEngine* engine = Engine();
    nextEventTime16 = (engine ? engine->Time() : 0) + kStartDelay;
    // Added last, so that the audio thread only ever sees the finished notes.
    if (engine)
        hook_ = engine->AddMixHook([clock = clock_, engine](std::span<const float>, int) {
            Advance(*clock, engine->Time());
        });
}

void MelodySequencer::OnDestroy() {
    if (hook_)
        if (engine::AudioEngine* engine = Engine()) engine->RemoveMixHook(hook_);
    hook_ = 0;
}

void MelodySequencer::Advance(Clock& c, double now) {
    c.time.store(now, std::memory_order_relaxed);
    if (!c.running.load(std::memory_order_acquire)) return;
    double next = c.nextEventTime16.load(std::memory_order_acquire);
    if (!(next < now + kLookAhead)) return;
    // The notes of the melody are visited; nothing plays them yet.
    for (const MS_Note& n : c.notes) static_cast<void>(n);
    const float bpm = c.bpm.load(std::memory_order_relaxed);
    const double step = bpm == 0 ? std::numeric_limits<double>::infinity() : 30.0 / bpm;
    // A start on the main thread in between wins: its time stands and this step is not taken.
    if (!c.nextEventTime16.compare_exchange_strong(next, next + step, std::memory_order_acq_rel)) return;
    int x = c.x.load(std::memory_order_relaxed);
    while (!c.x.compare_exchange_weak(x, x >= kSteps - 1 ? 0 : x + 1, std::memory_order_relaxed)) {
    }
}

void MelodySequencer::PlayPause() {
    if (running.load()) {
        running = false;
        return;
    }
    engine::AudioEngine* engine = Engine();
    nextEventTime16 = (engine ? engine->Time() : time.load()) + kStartDelay;
    running = true;
}

void MelodySequencer::Stop() {
    running = false;
    x = 0;
}
