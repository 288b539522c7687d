/*
 * Keeps a clock on the main thread and a decoding worker in step through one locked queue.
 * OpenClip sets up the decoder, the texture and the queue before it starts the worker; from then
 * until Close has joined it, the decoder is the worker's alone, and the main thread works from the
 * queue and the values copied at opening. Each Update moves the clock, takes the due frames, then
 * settles failure, end or the next wake-up. Stop, Fail, the destructor and a replay all go through
 * Close.
 */
#include "engine/video/ClipPlayer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {

ClipPlayer::~ClipPlayer() { Close(); }

void ClipPlayer::SetClip(std::filesystem::path file) {
    Stop();
    clip = std::move(file);
}

void ClipPlayer::Play() {
    if (playing_) return;
    if (atEnd_) Close();  // a clip at its end starts again
    if (!decoder_ && !OpenClip()) return;
    playing_ = true;
    // Counts from now, so the time spent paused or stopped never enters the clock.
    lastTime_ = GetRuntime().TimeTicks();
}

void ClipPlayer::Pause() { playing_ = false; }

void ClipPlayer::Stop() {
    Close();
    clock_ = 0;
    ShowPosition();
}

bool ClipPlayer::OpenClip() {
    // Stays local until it has opened: after a failure decoder_ is still null and the next Play
    // opens again.
    auto decoder = std::make_unique<VideoDecoder>();
    std::string error;
    if (!decoder->Open(clip, error)) {
        Fail(error);
        return false;
    }
    decoder_ = std::move(decoder);
    length_ = decoder_->Length();
    frameSpan_ = decoder_->FrameSpan();
    clock_ = 0;
    atEnd_ = false;
    hasShown_ = false;
    // The picture keeps its texture while the size stays: a replay shows on the same one.
    if (!texture_ || texture_->Width() != decoder_->Width() || texture_->Height() != decoder_->Height()) {
        texture_ = std::make_shared<Texture>(decoder_->Width(), decoder_->Height(), Color32{0, 0, 0, 255});
        texture_->SetName(clip.stem().string());
        picture_ = std::make_shared<Picture>(texture_, clip.stem().string());
    }
    if (screen) {
        screen->SetPicture(picture_);
        screen->SetColor(Color::White());  // the frames as they are, not tinted
    }
    queue_ = std::make_unique<Queue>();
    worker_ = std::jthread([this](std::stop_token stop) { Decode(stop); });
    return true;
}

void ClipPlayer::Close() {
    // Decode uses the queue and the decoder without owning them, so the join has to come before
    // both resets.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    worker_ = {};
    queue_.reset();
    decoder_.reset();
    playing_ = false;
    atEnd_ = false;
}

void ClipPlayer::Fail(const std::string& why) {
    Log::Error("The tutorial clip " + clip.string() + " cannot be played: " + why);
    Close();
}

// The worker: decodes until the queue is full, then waits for room.
void ClipPlayer::Decode(std::stop_token stop) {
    Queue& q = *queue_;
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock hold(q.lock);
            // After a stop request this returns whether there is room, so the worker leaves once
            // the queue is full, at most kQueuedFrames pictures later.
            if (!q.changed.wait(hold, stop, [&q] { return q.ready.size() < kQueuedFrames; })) return;
            if (!q.spare.empty()) {
                frame = std::move(q.spare.back());
                q.spare.pop_back();
            }
        }
        std::string error;
        // Decoding runs without the lock, so the main thread can take frames meanwhile.
        const VideoDecoder::Step step = decoder_->Next(frame, error);
        std::lock_guard hold(q.lock);
        if (step == VideoDecoder::Step::Frame) {
            q.ready.push_back(std::move(frame));
        } else {
            // Set for a normal end and for a failure alike; a non-empty error tells Update which
            // it was.
            q.ended = true;
            q.error = std::move(error);
        }
        q.changed.notify_all();
        if (step != VideoDecoder::Step::Frame) return;
    }
}

void ClipPlayer::TakeDueFrames() {
    Queue& q = *queue_;
    bool changed = false;
    std::unique_lock hold(q.lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        // The latest frame that is due goes on the screen; the ones it overtakes go back.
        while (!q.ready.empty() && q.ready.front().time <= clock_) {
            if (hasShown_) q.spare.push_back(std::move(shown_));
            shown_ = std::move(q.ready.front());
            q.ready.pop_front();
            hasShown_ = changed = true;
        }
        if (!q.ready.empty() || q.ended || !waitForFrames) break;
        if (q.changed.wait_until(hold, deadline) == std::cv_status::timeout) break;
    }
    q.changed.notify_all();
    hold.unlock();
    if (changed && texture_) texture_->SetPixels32(shown_.pixels);
}

void ClipPlayer::Update() {
    if (!playing_ || !queue_) return;
    Runtime& rt = GetRuntime();
    const Ticks now = rt.TimeTicks();
    clock_ += std::max<Ticks>(0, now - lastTime_);
    lastTime_ = now;
    TakeDueFrames();

    Queue& q = *queue_;
    Ticks nextFrame = -1;
    bool finished = false;
    std::string error;
    {
        std::lock_guard hold(q.lock);
        if (!q.ready.empty()) nextFrame = q.ready.front().time;
        // The good frames before a damaged one are played out before the error counts.
        finished = q.ended && q.ready.empty();
        if (finished) error = q.error;
    }
    if (finished && !error.empty()) {
        // Fail destroys the queue that q refers to, hence the copied error and the return.
        Fail(error);
        ShowPosition();
        return;
    }
    // With a length of 2000 ms, a last frame at 1990 and a span of 33, the end is 2023, so the
    // last frame gets its full time.
    const Ticks end = std::max(length_, hasShown_ ? shown_.time + frameSpan_ : 0);
    if (finished && clock_ >= end) {
        playing_ = false;
        atEnd_ = true;
        clock_ = end;
        if (length_ == 0) length_ = end;
    } else {
        // The next frame is a change the window can sleep until.
        rt.ExpectChangeIn(TicksToSeconds(std::max<Ticks>(0, (nextFrame >= 0 ? nextFrame : clock_ + frameSpan_) - clock_)));
    }
    ShowPosition();
}

void ClipPlayer::ShowPosition() {
    if (!positionBar) return;
    const Ticks length = std::max<Ticks>(length_, 1);
    positionBar->SetValueWithoutNotify(std::clamp(static_cast<double>(clock_) / static_cast<double>(length), 0.0, 1.0));
}

}  // namespace engine
