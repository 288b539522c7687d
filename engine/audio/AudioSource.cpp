/*
 * Turns the main thread's calls on a source into commands for the audio thread, which works on a
 * separate slot. Settings live in the source's own fields and are copied into the slot when it is
 * first made; after that, changes travel as commands. Since a command takes effect later, the slot
 * also holds a shadow of the expected play state and position, which the getters report until the
 * audio thread has acknowledged that command. Memory the audio thread may still be reading is not
 * freed directly but retired with the sequence number of the command that replaces it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/detail/Core.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

using audio_detail::Command;
using audio_detail::Op;
using audio_detail::PlayState;

namespace {

// The recorded output a source keeps for GetOutputData: at least this many frames.
constexpr std::int64_t kMinOutputFrames = 16'384;

Command SlotCommand(Op op, audio_detail::SourceSlot* slot) {
    Command c;
    c.op = op;
    c.slot = slot;
    return c;
}

// The play state and clip position, in frames, that a command should lead to.
struct Expect {
    PlayState state;
    double position;
};

// Sends a command for a source and, when it changes the play state, records what the main thread
// expects that state to be until the audio thread has applied it.
std::uint64_t SendTo(AudioEngine* engine, audio_detail::SourceSlot* slot, Command c, const Expect* expect = nullptr) {
    const std::uint64_t seq = engine->GetCore().Send(c);
    if (expect) {
        slot->shadowSeq = seq;
        slot->shadowState = expect->state;
        slot->shadowPosition = expect->position;
    }
    return seq;
}

// A setting of the source: the value travels in the command. A source without a slot has never
// sounded; its slot takes the settings when it is made.
void SendSetting(AudioEngine* engine, audio_detail::SourceSlot* slot, Op op, double value) {
    if (!engine || !slot) return;
    Command c = SlotCommand(op, slot);
    c.value = value;
    SendTo(engine, slot, c);
}

// The shadow wins while its command is outstanding: if Play was sent as number 12, an acknowledged
// count of 11 gives the shadow state and 12 gives the slot's own. Without this, IsPlaying would
// still be false right after Play.
PlayState CurrentState(AudioEngine* engine, const audio_detail::SourceSlot* slot) {
    if (!slot) return PlayState::Stopped;
    if (engine->GetCore().Acked() < slot->shadowSeq) return slot->shadowState;
    return static_cast<PlayState>(slot->state.load(std::memory_order_relaxed));
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { Release(); }

void AudioSource::Awake() {
    engine_ = GetRuntime().Service<AudioEngine>();
    if (!engine_) {
        Log::Error("The audio source on " + GetObject().Name() + " has no audio engine to play through");
        return;
    }
    engine_->GetCore().AddSource(*this);
    wasActive_ = IsActiveAndEnabled();
}

void AudioSource::OnDestroy() { Release(); }

// Reached from both OnDestroy and the destructor; clearing engine_ makes the second call do
// nothing.
void AudioSource::Release() {
    if (!engine_) return;
    audio_detail::Core& core = engine_->GetCore();
    core.RemoveSource(*this);
    engine_ = nullptr;
    // A source without a slot never reached the audio thread: there is nothing to hand back.
    if (!slot_) return;
    // The slot and the clip are retired under the number of this release command, so both outlive
    // the audio thread's last use of them.
    const std::uint64_t seq = core.Send(SlotCommand(Op::ReleaseSlot, slot_.get()));
    core.Retire(std::move(slot_), seq);
    core.Retire(std::shared_ptr<const void>(clip_), seq);
}

// With engine_ null, later calls send no commands and Release has nothing to hand back.
void AudioSource::DetachFromEngine() { engine_ = nullptr; }

// Acts on changes alone. Enabling again does not resume the sound, as the stop has already put the
// position back to 0.
void AudioSource::SyncEnabled(bool activeAndEnabled) {
    if (activeAndEnabled == wasActive_) return;
    wasActive_ = activeAndEnabled;
    if (!activeAndEnabled) Stop();
}

void AudioSource::SyncSamples() {
    if (engine_ && slot_) engine_->GetCore().HandSamples(slot_.get(), slot_->handed, clip_.get(), -1);
}

bool AudioSource::CanPlay() const { return engine_ && IsActiveAndEnabled(); }

audio_detail::SourceSlot& AudioSource::Slot() {
    if (!slot_) {
        // Until now every setting stayed here; the audio thread has not seen the slot yet, so
        // they are written into it directly, and the command that follows hands them over.
        slot_ = std::make_unique<audio_detail::SourceSlot>();
        slot_->source = this;
        slot_->volume = volume_;
        slot_->pan = pan_;
        slot_->pitch = pitch_;
        slot_->loop = loop_;
        slot_->mute = mute_;
        slot_->group = group_ ? &group_->Node() : nullptr;
    }
    return *slot_;
}

// Needs engine_ set, so callers check CanPlay first; afterwards slot_ is never null, which they
// rely on.
void AudioSource::Wake() {
    audio_detail::Core& core = engine_->GetCore();
    if (core.Awake(Slot())) return;
    // Asleep, it was not followed: it is enabled now (it can play), and a write may have given its
    // clip a new sample block, which the voice gets before the play.
    wasActive_ = true;
    SyncSamples();
    core.Wake(*slot_);
}

// Setting the same clip again returns early and does not stop the sound. A null clip is sent as
// null pointers.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    auto old = std::move(clip_);
    clip_ = std::move(clip);
    if (!engine_) return;
    Command c = SlotCommand(Op::SetClip, &Slot());
    c.clip = clip_.get();
    std::shared_ptr<const ClipSamples> samples = clip_ ? clip_->SharedSamples() : nullptr;
    c.samples = samples.get();
    // The slot keeps a reference to the sample block it was last handed; the old block must
    // survive until the audio thread has switched.
    auto oldSamples = std::exchange(slot_->handed, std::move(samples));
    const Expect stopped{PlayState::Stopped, 0};
    const std::uint64_t seq = SendTo(engine_, slot_.get(), c, &stopped);
    engine_->GetCore().Retire(std::shared_ptr<const void>(std::move(old)), seq);
    engine_->GetCore().Retire(std::move(oldSamples), seq);
}

void AudioSource::SetVolume(float volume) {
    // The clamped value is compared, so asking for 1.5 at volume 1 sends nothing. NaN is refused
    // first because clamping would let it through.
    if (std::isnan(volume) || std::clamp(volume, 0.0f, 1.0f) == volume_) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    SendSetting(engine_, slot_.get(), Op::SetVolume, volume_);
}

void AudioSource::SetPan(float pan) {
    if (std::isnan(pan) || std::clamp(pan, -1.0f, 1.0f) == pan_) return;
    pan_ = std::clamp(pan, -1.0f, 1.0f);
    SendSetting(engine_, slot_.get(), Op::SetPan, pan_);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch) || std::clamp(pitch, 0.0f, kMaxPitch) == pitch_) return;
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    SendSetting(engine_, slot_.get(), Op::SetPitch, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    SendSetting(engine_, slot_.get(), Op::SetLoop, loop ? 1 : 0);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    SendSetting(engine_, slot_.get(), Op::SetMute, mute ? 1 : 0);
}

void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    // Nodes belong to the graph of their own engine, so a foreign group is refused before anything
    // changes.
    if (group && engine_ && &group->Mixer().Engine() != engine_) {
        Log::Error("The audio source on " + GetObject().Name() + " cannot play through a group of another engine");
        return;
    }
    if (group == group_) return;
    group_ = group;
    // Without a slot the field is enough: Slot() copies the group when it makes one.
    if (!engine_ || !slot_) return;
    Command c = SlotCommand(Op::SetGroup, slot_.get());
    c.group = group ? &group->Node() : nullptr;
    SendTo(engine_, slot_.get(), c);
}

void AudioSource::Play() {
    // Frame "minus infinity": whatever block comes next starts it at its first sample.
    if (!CanPlay()) return;
    PlayScheduled(-1.0e300);
}

void AudioSource::PlayScheduled(double clockTime) {
    if (!CanPlay() || !clip_) return;
    if (std::isnan(clockTime)) clockTime = 0;
    Wake();
    Command c = SlotCommand(Op::Play, slot_.get());
    c.frame = engine_->FrameAt(clockTime);
    // Read before sending, since SendTo overwrites the shadow. A source paused at frame 4800 is
    // expected to go on from 4800; one already playing there restarts, so 0 is expected.
    const bool sounding = IsPlaying();
    const Expect playing{PlayState::Playing, sounding ? 0.0 : PositionFrames()};
    SendTo(engine_, slot_.get(), c, &playing);
}

void AudioSource::SetScheduledStartTime(double clockTime) {
    if (!engine_ || !slot_ || std::isnan(clockTime)) return;
    Command c = SlotCommand(Op::SetScheduledStart, slot_.get());
    c.frame = engine_->FrameAt(clockTime);
    SendTo(engine_, slot_.get(), c);
}

void AudioSource::SetScheduledEndTime(double clockTime) {
    if (!engine_ || !slot_ || std::isnan(clockTime)) return;
    Command c = SlotCommand(Op::SetScheduledEnd, slot_.get());
    c.frame = engine_->FrameAt(clockTime);
    SendTo(engine_, slot_.get(), c);
}

void AudioSource::Stop() {
    // A source without a slot has never sounded, so there is nothing to stop.
    if (!engine_ || !slot_) return;
    const Expect stopped{PlayState::Stopped, 0};
    SendTo(engine_, slot_.get(), SlotCommand(Op::Stop, slot_.get()), &stopped);
}

void AudioSource::Pause() {
    if (!engine_ || !slot_) return;
    // The command goes out either way, but the paused state is expected only if the source was
    // playing; otherwise a stopped source would report itself as paused.
    const bool playing = IsPlaying();
    const Expect paused{PlayState::Paused, PositionFrames()};
    SendTo(engine_, slot_.get(), SlotCommand(Op::Pause, slot_.get()), playing ? &paused : nullptr);
}

void AudioSource::UnPause() {
    if (!CanPlay() || !slot_) return;
    // As in Pause, an expectation is recorded only for a real change, so resuming a stopped source
    // does not make it look playing.
    const bool paused = IsPaused();
    Wake();
    const Expect playing{PlayState::Playing, PositionFrames()};
    SendTo(engine_, slot_.get(), SlotCommand(Op::UnPause, slot_.get()), paused ? &playing : nullptr);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    // The source needs no clip of its own here. A negative scale is raised to 0 below.
    if (!CanPlay() || !clip || std::isnan(volumeScale)) return;
    Wake();
    engine_->GetCore().PlayOneShot(*slot_, std::move(clip), std::max(0.0f, volumeScale));
}

bool AudioSource::IsPlaying() const { return engine_ && CurrentState(engine_, slot_.get()) == PlayState::Playing; }

bool AudioSource::IsPaused() const { return engine_ && CurrentState(engine_, slot_.get()) == PlayState::Paused; }

double AudioSource::PositionFrames() const {
    if (!engine_ || !slot_) return 0;
    if (engine_->GetCore().Acked() < slot_->shadowSeq) return slot_->shadowPosition;
    return slot_->position.load(std::memory_order_relaxed);
}

double AudioSource::Time() const { return clip_ ? PositionFrames() / clip_->Rate() : 0.0; }

void AudioSource::SetTime(double seconds) {
    if (!clip_ || std::isnan(seconds)) return;
    // Clamping before rounding keeps huge values within the integer's range. At 44100 Hz, 0.5 s
    // gives frame 22050.
    SetTimeSamples(std::llround(std::clamp(seconds * clip_->Rate(), 0.0, static_cast<double>(clip_->Frames()))));
}

std::int64_t AudioSource::TimeSamples() const { return static_cast<std::int64_t>(std::floor(PositionFrames())); }

void AudioSource::SetTimeSamples(std::int64_t frames) {
    if (!engine_ || !clip_) return;
    // The last valid target is the last frame: in a clip of 1000 frames, 1000 becomes 999. The
    // inner max keeps the upper bound at 0 for an empty clip, as clamp needs ordered bounds.
    const std::int64_t to = std::clamp<std::int64_t>(frames, 0, std::max<std::int64_t>(0, clip_->Frames() - 1));
    Command c = SlotCommand(Op::Seek, &Slot());
    c.frame = to;
    // A seek leaves the play state as it was, so the current one is carried into the shadow with
    // the new position.
    const Expect moved{CurrentState(engine_, slot_.get()), static_cast<double>(to)};
    SendTo(engine_, slot_.get(), c, &moved);
}

void AudioSource::GetOutputData(std::span<float> out, int channel) {
    if (!engine_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    const auto wanted = static_cast<std::int64_t>(out.size());
    Slot();
    // The ring is replaced when a request exceeds half its capacity. Asking for 1000 frames
    // requests a ring of 16384, asking for 10000 one of 20000. A new ring does not take over what
    // the old one recorded.
    if (!slot_->ownedRing || slot_->ownedRing->Capacity() / 2 < wanted) {
        auto ring = std::make_unique<audio_detail::OutputRing>(std::max(kMinOutputFrames, 2 * wanted));
        Command c = SlotCommand(Op::AttachRing, slot_.get());
        c.ring = ring.get();
        const std::uint64_t seq = SendTo(engine_, slot_.get(), c);
        // The old ring is retired under the attach command's number, because the audio thread may
        // write to it until then.
        engine_->GetCore().Retire(std::move(slot_->ownedRing), seq);
        slot_->ownedRing = std::move(ring);
    }
    slot_->ownedRing->Read(engine_->FramesRendered(), out, channel);
}

}  // namespace engine
