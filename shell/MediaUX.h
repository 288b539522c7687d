#pragma once
// The play/pause button of a tutorial clip. The first press plays: the player is enabled and
// told to play, the position bar shows and the label empties. The next press pauses a player
// that still plays (one that has reached its end is left alone) and the label becomes "▶".
//
// The player is reached through VideoPlayer, so the button works with any player behind it.

#include "engine/core/Component.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    // Marks the player's state as paused (it resumes from there).
    virtual void MarkPaused() = 0;
    virtual void Enable() = 0;
    virtual void Play() = 0;
};

class MediaUX : public engine::Component {
public:
    VideoPlayer* ctrl = nullptr;
    engine::Text* playButtonText = nullptr;
    engine::Object* playbackSlider = nullptr;  // the clip's position bar, hidden until the first play
    bool StartStop = false;                    // the clip was last started by this button

    void PlayPause();
};
