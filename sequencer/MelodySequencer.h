#pragma once
// A melody step sequencer beside the grid: sixteen random notes, one a step, and a step clock
// that the audio thread advances once a buffer at most. It plays nothing; the notes are there
// for what is built on it.
//
// The clock's state lives in a block shared with the audio thread's hook, which the engine may
// still call for one buffer after the component is gone; the fields below name its parts.

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioEngine;
}

// One note of the melody.
struct MS_Note {
    MS_Note() = default;
    MS_Note(int position, int pitch) : pitch(pitch), position(position) {}
    int pitch = 60;
    float velocity = 1;
    float length = 0.2f;
    double playTime = 0;
    int position = 0;
    double endTime = 0;
};

class MelodySequencer : public engine::Component {
public:
    // The state that the main thread and the audio thread share.
    struct Clock {
        std::vector<MS_Note> notes;  // filled before the hook is added, then only read
        std::atomic<double> time{0};
        std::atomic<bool> running{false};
        std::atomic<double> nextEventTime16{0};
        std::atomic<int> x{0};
        std::atomic<float> bpm{120};
    };

private:
    std::shared_ptr<Clock> clock_ = std::make_shared<Clock>();

public:
    // One note a step, pitches 40 to 85, after start.
    std::vector<MS_Note>& notes = clock_->notes;
    // The audio clock at the latest hook call.
    std::atomic<double>& time = clock_->time;
    // The step clock advances only while true.
    std::atomic<bool>& running = clock_->running;
    // The audio-clock time of the next step.
    std::atomic<double>& nextEventTime16 = clock_->nextEventTime16;
    // The next step, 0 to 15.
    std::atomic<int>& x = clock_->x;
    // Beats per minute; a step lasts 30 / bpm seconds (none, so the clock stops, at 0).
    std::atomic<float>& bpm = clock_->bpm;

    // Stopped: runs, its first step 0.4 s from now. Running: stops where it is.
    void PlayPause();
    // Stops and goes back to step 0.
    void Stop();

    // What the audio thread runs after each buffer, at audio-clock time `now`.
    static void Advance(Clock& clock, double now);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioEngine* Engine() const;
    int hook_ = 0;
};
