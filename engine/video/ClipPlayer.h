#pragma once
// Plays a clip (see VideoDecoder) into an Image. The clip opens on the first Play; from then
// one worker thread decodes ahead into a queue of a few frames, and each frame the main thread
// shows the frame due at the player's clock (which runs with the screen's clock while the
// player plays) and moves the position bar. The frames' buffers go round between the queue and
// the screen, so memory stays flat over a clip of any length.
//
// A clip that cannot be played (missing, damaged, cut short, too large, too long) gives one
// error line naming it and leaves the player not playing; the next Play tries again. A clip
// that has reached its end stops there; the next Play starts it again from the start.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class Image;
class Picture;
class Slider;
class Texture;

class ClipPlayer : public Component {
public:
    static constexpr std::size_t kQueuedFrames = 4;

    std::filesystem::path clip;
    Image* screen = nullptr;       // shows the frames
    Slider* positionBar = nullptr; // 0 at the start, 1 at the end; set without notifying
    // Wait for the due frame (at most a second) rather than show an older one: headless runs
    // and tests, so that a run shows the same frames on every machine.
    bool waitForFrames = false;

    ~ClipPlayer() override;

    void Play();
    void Pause();
    // Back to the start, the clip closed.
    void Stop();
    // Plays another clip: the one playing stops.
    void SetClip(std::filesystem::path file);

    bool IsPlaying() const { return playing_; }
    bool AtEnd() const { return atEnd_; }
    // The clock, from the start of the clip, and the clip's length (0 until it is open).
    Ticks Clock() const { return clock_; }
    Ticks Length() const { return length_; }
    // When the frame on the screen shows in the clip, -1 before the first.
    Ticks ShownTime() const { return hasShown_ ? shown_.time : -1; }
    const std::shared_ptr<Texture>& FrameTexture() const { return texture_; }

protected:
    void Update() override;
    void OnDestroy() override { Close(); }

private:
    struct Queue {
        std::mutex lock;
        std::condition_variable_any changed;
        std::deque<VideoFrame> ready;
        std::vector<VideoFrame> spare;
        bool ended = false;
        std::string error;
    };

    bool OpenClip();
    void Close();
    void Fail(const std::string& why);
    void Decode(std::stop_token stop);
    void TakeDueFrames();
    void ShowPosition();

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<Queue> queue_;
    std::jthread worker_;  // last: stops and joins before the queue and decoder go
    VideoFrame shown_;
    bool hasShown_ = false;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Picture> picture_;
    Ticks clock_ = 0;
    Ticks lastTime_ = 0;
    Ticks length_ = 0;
    Ticks frameSpan_ = 0;
    bool playing_ = false;
    bool atEnd_ = false;
};

}  // namespace engine
