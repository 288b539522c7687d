#pragma once
// Records the final mix through a mix hook: the audio thread writes each buffer into a ring,
// the main thread drains the ring (at least once per frame) into its own storage.
//
//   engine::MixCapture capture(engine);
//   capture.Start();
//   ... each frame: capture.Drain(samples);
//   capture.Stop(); capture.Drain(samples);
//
// The ring holds `ringSeconds` of audio; a buffer that finds it full is dropped whole and its
// frames counted, so a reader can put silence exactly where they were lost.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioEngine;

class MixCapture {
public:
    explicit MixCapture(AudioEngine& engine, double ringSeconds = 4.0);
    ~MixCapture();
    MixCapture(const MixCapture&) = delete;
    MixCapture& operator=(const MixCapture&) = delete;

    // Captures every buffer from the next one on.
    void Start();
    // No buffer after the current one is captured.
    void Stop();
    bool Capturing() const { return hook_ != 0; }

    // Appends the interleaved samples captured since the last call; returns the number of values.
    std::size_t Drain(std::vector<float>& out);
    // The same, and the frames lost since the last drain: they belong right after the values
    // appended now (the drain of a stalled frame loop says how long the hole is).
    std::size_t Drain(std::vector<float>& out, std::int64_t& lostAfter);
    // Frames dropped because the ring was full.
    std::int64_t LostFrames() const;
    int Channels() const;

    struct Ring;

private:
    AudioEngine& engine_;
    std::shared_ptr<Ring> ring_;
    int hook_ = 0;
};

}  // namespace engine
