#pragma once
// The play/pause button's view of the engine's clip player (MediaUX reaches its player through
// VideoPlayer). The player holds its place when paused, so marking it paused needs nothing more.

#include "engine/video/ClipPlayer.h"
#include "shell/MediaUX.h"

class TutorialClip : public VideoPlayer {
public:
    explicit TutorialClip(engine::ClipPlayer& player) : player_(player) {}
    bool IsPlaying() const override { return player_.IsPlaying(); }
    void Pause() override { player_.Pause(); }
    void MarkPaused() override {}
    void Enable() override { player_.GetObject().SetActive(true); }
    void Play() override { player_.Play(); }

private:
    engine::ClipPlayer& player_;
};
