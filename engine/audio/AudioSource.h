#pragma once
// A source of sound on an object: plays one clip at a time with its volume, stereo pan and
// playback-rate pitch, through an output mixer group (none: straight to the listener).
//
//   auto& src = object.AddComponent<engine::AudioSource>();
//   src.SetClip(kick);
//   src.SetOutputGroup(&row0);
//   src.PlayScheduled(engine.Time() + 0.4);   // sounds from the exact sample
//
// Playing starts from the play position: 0 after Stop or after a non-looping clip ran out, the
// kept position after Pause, or what SetTime/SetTimeSamples gave. Starting a source that is
// already playing restarts its clip from the beginning; a scheduled restart lets the current
// sound go on until the scheduled sample. PlayOneShot plays a clip on a voice of its own that
// overlaps whatever the source plays and follows the source's volume, pan, pitch and group.
//
// Volume is 0 .. 1. Pan is -1 (left) .. 1 (right) as a balance: pan 0 leaves the signal
// unchanged, pan 1 silences the left channel and leaves the right one at full level. A
// mono clip feeds both channels; of a clip with more than two channels the first two play.
// Pitch is the playback rate, 0 .. 64 (six octaves up and more); a clip at another rate than the output plays at the right
// speed, and at pitch 1 with equal rates its samples are copied bit-exactly (other rates
// interpolate with a 4-point cubic). A disabled source (component disabled or object inactive)
// stops and refuses to play. A muted source plays on silently.
//
// Setters take effect at the start of the next rendered buffer; volume and pan changes glide
// over 64 samples to avoid clicks. Main thread only.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioEngine;
class AudioMixerGroup;
namespace audio_detail {
class Core;
struct SourceSlot;
}

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 64.0f;

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the source (the play position goes back to 0).
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pan() const { return pan_; }
    void SetPan(float pan);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    AudioMixerGroup* OutputGroup() const { return group_; }
    void SetOutputGroup(AudioMixerGroup* group);

    void Play();
    // Starts at audio-clock time `clockTime` (seconds); a time in the past starts at once.
    void PlayScheduled(double clockTime);
    // Moves a pending scheduled start; ignored when no start is pending.
    void SetScheduledStartTime(double clockTime);
    // Stops the pending or sounding play at that clock time. A new Play or PlayScheduled clears it.
    void SetScheduledEndTime(double clockTime);
    // Stops at once, also cancelling a pending start; the play position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // Playing, or waiting for a scheduled start.
    bool IsPlaying() const;
    bool IsPaused() const;
    // The play position in seconds of the clip and in frames of the clip.
    double Time() const;
    void SetTime(double seconds);
    std::int64_t TimeSamples() const;
    void SetTimeSamples(std::int64_t frames);

    // The latest samples this source put out (after volume and pan, before its group), channel
    // 0 or 1, the newest last. The first call starts the recording of them; until then, and for
    // silence, the values are 0.
    void GetOutputData(std::span<float> out, int channel);

    AudioEngine* Engine() const { return engine_; }
    // Called by the engine when it is destroyed before the source.
    void DetachFromEngine();
    // Called by the engine's Update, while the source can sound, with its enabled state.
    void SyncEnabled(bool activeAndEnabled);
    // Hands the voice its clip's current sample block when a write has replaced it (by the
    // engine's Update while the source can sound, and when it wakes).
    void SyncSamples();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();
    bool CanPlay() const;
    // Lists the source among those the engine's per-frame passes visit, catching up with what it
    // missed while it could not sound. Called before a play, a resume or a one-shot.
    void Wake();
    // The source's state on the audio thread, made when the first command needs it: a source
    // that never sounds (an empty cell's note) costs the audio thread nothing.
    audio_detail::SourceSlot& Slot();
    double PositionFrames() const;

    AudioEngine* engine_ = nullptr;
    // The source's state on the audio thread (null until a command needs it); handed to the
    // engine to free once the audio thread has let go of it.
    std::unique_ptr<audio_detail::SourceSlot> slot_;
    std::size_t engineIndex_ = static_cast<std::size_t>(-1);  // its place in the engine's list
    friend class audio_detail::Core;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool wasActive_ = true;
    AudioMixerGroup* group_ = nullptr;
};

}  // namespace engine
