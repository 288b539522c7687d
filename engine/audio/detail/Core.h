#pragma once
// The machinery behind AudioEngine: the command queue from the main thread, the voices and the
// render loop of the audio thread, the routing snapshot and the deferred frees.
//
// Ownership: everything the audio thread touches is owned by main-thread objects. When the
// main thread lets go of one (a clip replaced on a source, an old routing snapshot, a removed
// hook or effect unit, a destroyed source's slot), it retires it with the sequence number of
// the command that makes the audio thread stop using it; Update frees it once the audio thread
// has acknowledged that command (the acknowledgement is stored at the end of a rendered buffer).

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/detail/MixKernel.h"
#include "engine/audio/detail/Queue.h"

namespace engine {
class AudioClip;
class ClipSamples;
class AudioMixer;
class AudioSource;
class AudioLoadRequest;
class EffectUnit;
}  // namespace engine

namespace engine::audio_detail {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
// A start frame long past: the next block starts the voice at its first sample. Far enough from
// the limits that block arithmetic on it cannot overflow.
inline constexpr std::int64_t kAtOnce = std::numeric_limits<std::int64_t>::min() / 4;
inline constexpr int kGlideFrames = 64;

// A mixer group as the audio thread sees it.
struct GroupNode {
    GroupNode() : buffer(static_cast<std::size_t>(AudioEngine::kMaxBlockFrames) * AudioEngine::kChannels) {}
    std::atomic<float> pitch{1.0f};  // written by the main thread, read once per block
    // Audio thread only.
    std::vector<float> buffer;
    double effectivePitch = 1.0;  // own pitch times that of every group downstream
};

// What the audio thread renders through: the groups, each before the group it feeds, and the
// mix hooks. Immutable once handed over; replaced whole.
struct Graph {
    struct Entry {
        GroupNode* node = nullptr;
        GroupNode* output = nullptr;  // null: the listener
        std::vector<EffectUnit*> effects;
    };
    std::vector<Entry> order;
    std::vector<const AudioEngine::MixHook*> hooks;
};

// The latest output of one source, indexed by clock frame. The audio thread writes, the main
// thread reads; samples are atomics so that a read during a write is not a data race.
struct OutputRing {
    explicit OutputRing(std::int64_t minFrames);
    void Write(std::int64_t firstFrame, const float* stereo, int frames);
    // The frames up to (not including) clock frame `endFrame`; 0 where nothing was written.
    void Read(std::int64_t endFrame, std::span<float> out, int channel) const;
    std::int64_t Capacity() const { return capacity; }

    std::int64_t capacity;
    std::vector<std::atomic<float>> samples;  // capacity frames, stereo
    std::atomic<std::int64_t> writtenUntil{0};
};

enum class PlayState : int { Stopped, Playing, Paused };

struct SourceSlot;

// Voices waiting to be mixed into one buffer in one pass, in the order they came, over the same
// frames of the block: all of them float, or all read in place from 16-bit blocks (a voice of the
// other type, or over other frames, mixes those waiting first).
struct PendingBatch {
    float* dst = nullptr;
    // The frames of the block they cover, from and count in one word, compared in one step.
    std::int64_t span = 0;
    static std::int64_t Span(int from, int frames) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(from) << 32 | static_cast<std::uint32_t>(frames));
    }
    std::array<MixInput, kMixBatch> floats{};
    int floatCount = 0;
    std::array<MixInput16, kMixBatch> pcm16{};
    int pcm16Count = 0;
    // Float voices made in the batch's scratch buffers take them in turn from here on, so that a
    // voice that starts a new batch over other frames keeps the one it was made in.
    int scratchNext = 0;
};

// One sounding (or pending) play: the main voice of a source, or a one-shot.
struct Voice {
    const AudioClip* clip = nullptr;        // its shape: frames, channels, rate
    const ClipSamples* samples = nullptr;  // its samples; null plays silence
    SourceSlot* owner = nullptr;  // its volume, pan, pitch, loop, mute and group
    bool sounding = false;
    bool paused = false;
    bool pendingStart = false;
    bool finished = false;  // a non-looping clip reached its end during the last production
    bool snapGain = true;   // the next block takes the gains without a glide (a fresh start)
    std::int64_t startFrame = 0;
    double startPosition = 0;
    std::int64_t endFrame = kNever;
    double position = 0;  // clip frames
    float volumeScale = 1.0f;
    float gainL = 0, gainR = 0, targetL = 0, targetR = 0, stepL = 0, stepR = 0;
    int glideLeft = 0;
    bool active = false;  // in the active list
    Voice* next = nullptr;
    int oneShotIndex = -1;
    std::uint64_t playSeq = 0;
    // The clip's shape and where its samples are, copied from clip and samples whenever either is
    // set (see AssignClip), so that rendering a block reads them from the voice itself.
    std::int64_t clipFrames = 0;
    int clipChannels = 0;
    int clipRate = 0;
    bool silentStream = false;  // no samples to read: a silent stream, or no block
    bool live = false;          // a block being captured into, read through atomic loads
    const float* values = nullptr;         // a float block's samples, else null
    const std::int16_t* pcm16 = nullptr;  // a 16-bit block's samples, else null
};

struct SourceSlot {
    SourceSlot() { voice.owner = this; }
    // Audio thread.
    float volume = 1.0f, pan = 0.0f, pitch = 1.0f;
    bool loop = false, mute = false;
    GroupNode* group = nullptr;
    OutputRing* ring = nullptr;
    Voice voice;
    // Audio thread: counts the commands applied to the slot, so that a voice's record (see
    // VoiceRecord) can tell whether its owner's settings are still those it was made with.
    std::uint32_t changes = 0;
    // Published by the audio thread for the main thread.
    std::atomic<int> state{static_cast<int>(PlayState::Stopped)};
    std::atomic<double> position{0.0};
    // Main thread: the source, and its place in the engine's list of the sources that can sound
    // (kNowhere when not in it).
    static constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
    AudioSource* source = nullptr;
    std::size_t awakeIndex = kNowhere;
    int oneShots = 0;  // one-shot voices last given to this source and not yet reported done
    // Main thread: what the main thread expects until the audio thread has caught up.
    std::uint64_t shadowSeq = 0;
    PlayState shadowState = PlayState::Stopped;
    double shadowPosition = 0;
    std::unique_ptr<OutputRing> ownedRing;
    // The sample block the voice was last handed; freed only after a later hand-over is acked.
    std::shared_ptr<const ClipSamples> handed;
};

enum class Op : std::uint8_t {
    SetClip, SetVolume, SetPan, SetPitch, SetLoop, SetMute, SetGroup,
    Play, SetScheduledStart, SetScheduledEnd, Stop, Pause, UnPause, Seek,
    PlayOneShot, AttachRing, ReleaseSlot, SetGraph, SetSamples,
};

struct Command {
    Op op = Op::Stop;
    SourceSlot* slot = nullptr;
    const AudioClip* clip = nullptr;
    const ClipSamples* samples = nullptr;
    GroupNode* group = nullptr;
    OutputRing* ring = nullptr;
    const Graph* graph = nullptr;
    double value = 0;
    std::int64_t frame = 0;
    int index = 0;
    std::uint64_t seq = 0;
};

// What a block needs of each voice in the active list, in the list's order, one record after
// another: the render pass walks these instead of the voices, which lie wherever their sources
// were made, and a voice that streams on in place as it did in the last block is mixed from its
// record alone. A record is steady when the voice streamed in place through the last block:
// until a command changes its owner (SourceSlot::changes) or the voice itself (Core::Unsteady),
// the next block can stream it the same way unless its clip ends or its group's pitch moves.
struct VoiceRecord {
    Voice* voice = nullptr;
    SourceSlot* owner = nullptr;
    GroupNode* group = nullptr;  // the owner's, null for the master
    const float* values = nullptr;     // a steady voice's samples, one of the two
    const std::int16_t* pcm16 = nullptr;
    std::int64_t frame = 0;  // the clip frame a steady voice reads next
    std::int64_t clipFrames = 0;
    float gainL = 0, gainR = 0;
    std::uint32_t changes = 0;  // the owner's count when the record was made
    bool steady = false;
    bool publish = false;  // the owner's own voice, whose state the owner publishes
};

class Loader;

class Core {
public:
    Core(AudioEngine& engine, int rate);
    ~Core();

    int Rate() const { return rate_; }
    std::int64_t FramesRendered() const { return framesRendered_.load(std::memory_order_acquire); }

    // Main thread.
    std::uint64_t Send(Command command);
    std::uint64_t Acked() const { return acked_.load(std::memory_order_acquire); }
    void Retire(std::shared_ptr<const void> object, std::uint64_t seq);
    template <class T>
    void Retire(std::unique_ptr<T> object, std::uint64_t seq) {
        if (object) Retire(std::shared_ptr<const void>(std::move(object)), seq);
    }
    // Every source is listed once, in constant time either way.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    // Lists a source among those that can sound, which Update's per-frame passes visit; Update
    // drops it once it is stopped and its one-shots are done. A source that plays, resumes or
    // fires a one-shot wakes first.
    void Wake(SourceSlot& slot);
    bool Awake(const SourceSlot& slot) const { return slot.awakeIndex != SourceSlot::kNowhere; }
    void PlayOneShot(SourceSlot& slot, std::shared_ptr<AudioClip> clip, float volumeScale);
    // Hands a voice the current sample block of its clip when the clip has a new one (a write
    // copied it); `oneShot` is a one-shot voice's index, or -1 for the slot's own voice.
    void HandSamples(SourceSlot* slot, std::shared_ptr<const ClipSamples>& handed, const AudioClip* clip,
                     int oneShot);
    AudioMixer& CreateMixer(std::string name);
    const std::vector<std::unique_ptr<AudioMixer>>& Mixers() const { return mixers_; }
    // Hands the audio thread a new snapshot of the routing; returns the command's number.
    std::uint64_t RebuildGraph();
    int AddHook(AudioEngine::MixHook hook);
    void RemoveHook(int id);
    std::shared_ptr<AudioLoadRequest> RequestClip(std::string url, SampleStorage storage, LengthLimit limit);
    void WaitForLoads();
    void SetLoadsInStep(bool on) { loadsInStep_ = on; }
    void Update();
    // Commands not yet on the queue plus objects waiting for the audio thread's acknowledgement.
    std::size_t Backlog() const { return overflow_.size() + retired_.size(); }

    // Audio thread.
    void Render(float* out, int frames);

private:
    void FlushOverflow();
    void Sleep(SourceSlot& slot);
    // The main thread lets go of one-shot voice i (done, or taken over by a new play).
    void ReleaseOneShot(int i);
    void Apply(const Command& c);
    void StartVoice(Voice& v, std::int64_t frame);
    void StopVoice(Voice& v);
    void StopOneShotsOf(const SourceSlot* slot);
    void Activate(Voice& v);
    void Unlink(Voice& v);
    // A command changed the voice itself: its record is no longer steady.
    void Unsteady(const Voice& v);
    void Publish(SourceSlot& slot);
    // `last`: the call's final block, after which every voice's state is published.
    void RenderBlock(float* out, int frames, bool last);
    // The voices of a block by the active list, making their records as they go.
    int RenderList(std::int64_t blockStart, int frames, float* out, bool last);
    // The voices of a block by their records, in the same order.
    int RenderRecords(std::int64_t blockStart, int frames, float* out, bool last);
    // Renders an active voice and sets its record at `at`; false when it has stopped sounding,
    // having been published or listed among the ended one-shots (`ended`, counted in `endedCount`).
    bool RenderAndRecord(Voice& v, std::int64_t blockStart, int frames, float* out, bool last, int at,
                         int& endedCount);
    // True when the voice streamed in place through the block (see StreamInPlace).
    bool RenderVoice(Voice& v, std::int64_t blockStart, int frames, float* master);
    // Makes `frames` stereo frames of the voice's clip (in the scratch buffer, or in place in the
    // clip's sample block); returns how many there were before a one-time clip ran out.
    int Produce(Voice& v, const SourceSlot& p, int frames, const float** produced);
    // Produce for a clip whose samples are of type T (float or 16-bit); `s` is null for a silent
    // or live block.
    template <class T>
    int ProduceFrom(Voice& v, const SourceSlot& p, int frames, const float** produced, const T* s);
    // Mixes a segment of a voice, frames `at` to `at + frames` of the block, into `buffer`. Where
    // its gain holds steady and nothing taps it, it joins the batch, mixed with others over the
    // same frames in one pass; a glide takes its frames one by one and batches the rest.
    void Mix(Voice& v, const SourceSlot& p, const float* samples, int at, int frames, float* buffer, float* tap);
    // The common case in one step: a voice that plays on through the whole block at the output
    // rate, on a stereo clip (float or 16-bit) and at a steady gain, joins a batch reading its
    // samples in place. False (having changed nothing but the gain's target) when the general
    // path is needed.
    bool StreamInPlace(Voice& v, const SourceSlot& p, int frames);
    // Takes the volume and pan as the voice's gain target: at once on a fresh start, else over a
    // glide. Calling it again without a change in between changes nothing.
    void UpdateGain(Voice& v, const SourceSlot& p);
    // Makes the batch of `dst` the current one, for the voice about to be rendered into it.
    void SelectBatch(float* dst);
    // Adds a voice to the current batch over frames `from` to `from + frames` of the block
    // (`samples` is the first of them), mixing the batch when it is full.
    template <class T>  // float or std::int16_t
    void Batch(const T* samples, float gainL, float gainR, int from, int frames);
    void Flush(PendingBatch& batch);
    void FlushBatch();  // every batch

    AudioEngine& engine_;
    const int rate_;

    // Main thread.
    std::uint64_t nextSeq_ = 0;
    std::deque<Command> overflow_;  // commands that found the queue full, sent in order later
    struct Retired {
        std::uint64_t seq;
        std::shared_ptr<const void> object;
    };
    std::deque<Retired> retired_;
    std::vector<AudioSource*> sources_;
    std::vector<SourceSlot*> awake_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    std::unique_ptr<Graph> graph_;
    struct Hook {
        int id;
        std::unique_ptr<AudioEngine::MixHook> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::array<std::shared_ptr<AudioClip>, AudioEngine::kOneShotVoices> oneShotClips_;
    std::array<std::uint64_t, AudioEngine::kOneShotVoices> oneShotSeq_{};
    std::array<SourceSlot*, AudioEngine::kOneShotVoices> oneShotOwner_{};  // until reported done
    std::array<std::shared_ptr<const ClipSamples>, AudioEngine::kOneShotVoices> oneShotSamples_;
    std::unique_ptr<Loader> loader_;
    struct PendingLoad;
    std::vector<std::unique_ptr<PendingLoad>> loads_;
    std::uint64_t updates_ = 0;
    bool loadsInStep_ = false;

    // Shared.
    SpscQueue<Command> queue_;
    std::atomic<std::uint64_t> acked_{0};
    std::atomic<std::int64_t> framesRendered_{0};
    std::atomic<bool> rendering_{false};
    std::array<std::atomic<std::uint64_t>, AudioEngine::kOneShotVoices> oneShotDone_{};

    // Audio thread.
    const Graph* live_ = nullptr;
    std::uint64_t applied_ = 0;
    std::int64_t clock_ = 0;
    Voice* activeHead_ = nullptr;
    // The records are kept while the list fits them (recordsKnown_): Activate and Unlink change
    // both in step; a longer list is walked by its links.
    static constexpr int kRecordCapacity = 1024;
    std::array<VoiceRecord, kRecordCapacity> records_{};
    int recordCount_ = 0;
    bool recordsKnown_ = false;
    std::array<Voice, AudioEngine::kOneShotVoices> oneShots_;
    // The one-shots that ended in the block being rendered, reported done once it is mixed.
    std::array<const Voice*, AudioEngine::kOneShotVoices> endedOneShots_{};
    // Voices waiting to be mixed into one buffer (the master or a group's). A block's voices come
    // in no order of group, so each buffer has a batch of its own while the block renders.
    static constexpr int kBatches = 8;
    std::array<PendingBatch, kBatches> batches_{};
    int current_ = 0;      // the batch of the voice being rendered
    int nextEvicted_ = 0;  // with more buffers than batches, the one mixed early to make room
    // Produced frames: one buffer per place in each batch; a voice produces into its own.
    std::array<std::vector<float>, kBatches * kMixBatch> scratch_;
    std::vector<float> tap_;      // one voice's output for its OutputRing
};

}  // namespace engine::audio_detail
