#include "engine/audio/detail/Core.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/Limiter.h"
#include "engine/audio/detail/Loader.h"
#include "engine/dsp/EffectUnit.h"

namespace engine::audio_detail {

namespace {

constexpr int kCh = AudioEngine::kChannels;
constexpr std::size_t kQueueCapacity = 1 << 14;

// The frame of a block that a clock frame falls on, kept within [from, frames].
int ClampToBlock(std::int64_t frameInBlock, int from, int frames) {
    return static_cast<int>(std::clamp<std::int64_t>(frameInBlock, from, frames));
}

// Where frame `index` of an interpolation window is read; the index may lie outside the clip at
// the window's edges: a looping clip wraps, a one-time clip reads silence there (-1).
inline std::int64_t WindowFrame(std::int64_t frames, std::int64_t index, bool loop) {
    if (index >= 0 && index < frames) return index;
    if (!loop) return -1;
    index %= frames;
    return index < 0 ? index + frames : index;
}

// Reads one frame (two channels) of a clip at an index of an interpolation window.
template <class T>
inline void FetchFrame(const T* s, int channels, std::int64_t frames, std::int64_t index, bool loop, float& l,
                       float& r) {
    index = WindowFrame(frames, index, loop);
    if (index < 0) {
        l = r = 0.0f;
        return;
    }
    const T* f = s + index * channels;
    l = ClipSamples::AsFloat(f[0]);
    r = ClipSamples::AsFloat(channels > 1 ? f[1] : f[0]);
}

// FetchFrame for a live block, which is read only through atomic loads.
inline void FetchLiveFrame(const ClipSamples& s, int channels, std::int64_t frames, std::int64_t index, bool loop,
                           float& l, float& r) {
    index = WindowFrame(frames, index, loop);
    if (index < 0) {
        l = r = 0.0f;
        return;
    }
    const auto at = static_cast<std::size_t>(index * channels);
    l = s.Load(at);
    r = channels > 1 ? s.Load(at + 1) : l;
}

template <class T>
void CopyFrames(const T* s, int channels, std::int64_t first, int count, float* out) {
    const T* f = s + first * channels;
    if constexpr (std::is_same_v<T, float>) {
        if (channels == 2) {
            std::memcpy(out, f, sizeof(float) * static_cast<std::size_t>(count) * 2);
            return;
        }
    }
    if (channels == 2) {
        for (int k = 0; k < count * 2; ++k) out[k] = ClipSamples::AsFloat(f[k]);
    } else if (channels == 1) {
        MonoToStereo(f, count, out);
    } else {
        for (int k = 0; k < count; ++k) {
            out[2 * k] = ClipSamples::AsFloat(f[k * channels]);
            out[2 * k + 1] = ClipSamples::AsFloat(f[k * channels + 1]);
        }
    }
}

// Gives a voice its clip and sample block, and copies what rendering reads of them.
void AssignSamples(Voice& v, const ClipSamples* samples) {
    v.samples = samples;
    v.silentStream = !v.clip || v.clip->IsSilentStream() || !samples;
    v.live = !v.silentStream && samples->Live();
    const bool stored = !v.silentStream && !v.live;
    v.pcm16 = stored && samples->IsPcm16() ? samples->Pcm16() : nullptr;
    v.values = stored && !samples->IsPcm16() ? samples->Values() : nullptr;
}

void AssignClip(Voice& v, const AudioClip* clip, const ClipSamples* samples) {
    v.clip = clip;
    v.clipFrames = clip ? clip->Frames() : 0;
    v.clipChannels = clip ? clip->Channels() : 0;
    v.clipRate = clip ? clip->Rate() : 0;
    AssignSamples(v, samples);
}

// Each block's samples pass through the caches and push the voices' own state out of them, and
// walking the active list reads it in one dependent load after another. Asking ahead for the next
// voice's owner, and for the voice after it, overlaps those misses with the current voice's
// mixing.
inline void PrefetchVoiceAfter(const Voice& v) {
    const Voice* next = v.next;
    if (!next) return;
    if (next->next) {
        const auto* far = reinterpret_cast<const char*>(next->next);
        for (std::size_t b = 0; b < sizeof(Voice); b += 64) __builtin_prefetch(far + b);
    }
    __builtin_prefetch(next->owner);
}

// Asks for the state of a voice soon to be rendered: a voice taking the general path reads its
// own lines; a steady one only its record's, the line it publishes to and the first of its
// clip's samples for the block. The processor's prefetcher follows a clip once it is being read,
// but not to where the next voice's samples begin.
constexpr int kAhead = 8;

inline void PrefetchRecord(const VoiceRecord& r) {
    if (!r.steady) {
        const auto* bytes = reinterpret_cast<const char*>(r.voice);
        for (std::size_t b = 0; b < sizeof(Voice); b += 64) __builtin_prefetch(bytes + b);
        return;
    }
    __builtin_prefetch(&r.owner->changes);
    __builtin_prefetch(&r.owner->position, 1);
    __builtin_prefetch(&r.voice->position, 1);
    const char* at = r.values ? reinterpret_cast<const char*>(r.values + r.frame * 2)
                              : reinterpret_cast<const char*>(r.pcm16 + r.frame * 2);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(at + line * 64);
}

// The record of a voice that goes on sounding after a block; `streamed`: it streamed in place.
VoiceRecord RecordOf(Voice& v, bool streamed) {
    VoiceRecord r;
    r.voice = &v;
    r.steady = streamed;
    if (!streamed) return r;
    r.owner = v.owner;
    r.group = v.owner->group;
    r.values = v.values;
    r.pcm16 = v.pcm16;
    r.frame = static_cast<std::int64_t>(v.position);
    r.clipFrames = v.clipFrames;
    r.gainL = v.gainL;
    r.gainR = v.gainR;
    r.changes = v.owner->changes;
    r.publish = v.oneShotIndex < 0;
    return r;
}

}  // namespace

// ---- OutputRing ------------------------------------------------------------------------------

OutputRing::OutputRing(std::int64_t minFrames) : capacity(1), samples() {
    while (capacity < minFrames) capacity *= 2;
    samples = std::vector<std::atomic<float>>(static_cast<std::size_t>(capacity) * kCh);
}

void OutputRing::Write(std::int64_t firstFrame, const float* stereo, int frames) {
    const std::int64_t mask = capacity - 1;
    // Frames in which the source was silent since its last write read as silence, not as what the
    // ring held a lap earlier.
    std::int64_t gap = std::max(writtenUntil.load(std::memory_order_relaxed), firstFrame - capacity);
    for (; gap < firstFrame; ++gap) {
        samples[static_cast<std::size_t>((gap & mask) * kCh)].store(0.0f, std::memory_order_relaxed);
        samples[static_cast<std::size_t>((gap & mask) * kCh + 1)].store(0.0f, std::memory_order_relaxed);
    }
    for (int k = 0; k < frames; ++k) {
        const auto at = static_cast<std::size_t>(((firstFrame + k) & mask) * kCh);
        samples[at].store(stereo[2 * k], std::memory_order_relaxed);
        samples[at + 1].store(stereo[2 * k + 1], std::memory_order_relaxed);
    }
    writtenUntil.store(firstFrame + frames, std::memory_order_release);
}

void OutputRing::Read(std::int64_t endFrame, std::span<float> out, int channel) const {
    const std::int64_t written = writtenUntil.load(std::memory_order_acquire);
    // Only the newer half is read: the audio thread may be overwriting the older half meanwhile.
    const std::int64_t validFrom = written - capacity / 2;
    const std::int64_t size = static_cast<std::int64_t>(out.size());
    const std::int64_t first = endFrame - size;
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || channel >= kCh) return;
    // The frames that can be read, as positions in out: [from, to).
    const std::int64_t from = std::clamp(std::max<std::int64_t>(0, validFrom) - first, std::int64_t{0}, size);
    const std::int64_t to = std::clamp(written - first, from, size);
    const std::int64_t mask = capacity - 1;
    for (std::int64_t k = from; k < to; ++k) {
        const std::int64_t f = first + k;
        out[static_cast<std::size_t>(k)] =
            samples[static_cast<std::size_t>((f & mask) * kCh + channel)].load(std::memory_order_relaxed);
    }
}

// ---- Core: main thread -----------------------------------------------------------------------

struct Core::PendingLoad {
    std::weak_ptr<AudioLoadRequest> request;
    std::shared_ptr<Loader::Job> job;
    std::uint64_t stamp;
};

Core::Core(AudioEngine& engine, int rate)
    : engine_(engine),
      rate_(rate),
      graph_(std::make_unique<Graph>()),
      loader_(std::make_unique<Loader>()),
      queue_(kQueueCapacity),
      tap_(static_cast<std::size_t>(AudioEngine::kMaxBlockFrames) * kCh) {
    for (auto& buffer : scratch_) buffer.assign(static_cast<std::size_t>(AudioEngine::kMaxBlockFrames) * kCh, 0.0f);
    live_ = graph_.get();
    for (int i = 0; i < AudioEngine::kOneShotVoices; ++i) oneShots_[i].oneShotIndex = i;
}

Core::~Core() {
    for (AudioSource* s : sources_) s->DetachFromEngine();
    // Loads still running finish on their loader threads, which the loader joins; the ones not
    // yet started are dropped.
    for (auto& l : loads_) l->job->cancelled.store(true, std::memory_order_release);
}

std::uint64_t Core::Send(Command command) {
    command.seq = ++nextSeq_;
    FlushOverflow();
    if (!overflow_.empty() || !queue_.Push(command)) overflow_.push_back(command);
    return command.seq;
}

void Core::FlushOverflow() {
    while (!overflow_.empty() && queue_.Push(overflow_.front())) overflow_.pop_front();
}

void Core::Retire(std::shared_ptr<const void> object, std::uint64_t seq) {
    if (!object) return;
    if (seq <= Acked()) return;  // the audio thread has already moved past it
    retired_.push_back({seq, std::move(object)});
}

void Core::HandSamples(SourceSlot* slot, std::shared_ptr<const ClipSamples>& handed, const AudioClip* clip,
                       int oneShot) {
    if (!clip || clip->SharedSamples() == handed) return;
    Command c;
    c.op = Op::SetSamples;
    c.slot = slot;
    c.samples = clip->SharedSamples().get();
    c.index = oneShot;
    auto old = std::exchange(handed, clip->SharedSamples());
    Retire(std::move(old), Send(c));
}

void Core::AddSource(AudioSource& source) {
    source.engineIndex_ = sources_.size();
    sources_.push_back(&source);
}

void Core::RemoveSource(AudioSource& source) {
    // The last one takes its place.
    const std::size_t at = source.engineIndex_;
    if (at < sources_.size() && sources_[at] == &source) {
        sources_[at] = sources_.back();
        sources_[at]->engineIndex_ = at;
        sources_.pop_back();
    }
    source.engineIndex_ = static_cast<std::size_t>(-1);
    SourceSlot* slot = source.slot_.get();
    if (!slot) return;
    Sleep(*slot);
    for (int i = 0; i < AudioEngine::kOneShotVoices; ++i)
        if (oneShotOwner_[static_cast<std::size_t>(i)] == slot) oneShotOwner_[static_cast<std::size_t>(i)] = nullptr;
    slot->oneShots = 0;
}

void Core::Wake(SourceSlot& slot) {
    if (Awake(slot)) return;
    slot.awakeIndex = awake_.size();
    awake_.push_back(&slot);
}

void Core::Sleep(SourceSlot& slot) {
    const std::size_t at = slot.awakeIndex;
    if (at == SourceSlot::kNowhere) return;
    awake_[at] = awake_.back();
    awake_[at]->awakeIndex = at;
    awake_.pop_back();
    slot.awakeIndex = SourceSlot::kNowhere;
}

void Core::ReleaseOneShot(int i) {
    const auto k = static_cast<std::size_t>(i);
    if (SourceSlot* owner = std::exchange(oneShotOwner_[k], nullptr)) --owner->oneShots;
}

void Core::PlayOneShot(SourceSlot& slot, std::shared_ptr<AudioClip> clip, float volumeScale) {
    // A free voice is one that never played or whose last play the audio thread reported done;
    // without one, the oldest play is taken over.
    int pick = -1;
    for (int i = 0; i < AudioEngine::kOneShotVoices && pick < 0; ++i)
        if (!oneShotClips_[i] || oneShotDone_[i].load(std::memory_order_acquire) == oneShotSeq_[i]) pick = i;
    if (pick < 0)
        pick = static_cast<int>(std::min_element(oneShotSeq_.begin(), oneShotSeq_.end()) - oneShotSeq_.begin());
    Command c;
    c.op = Op::PlayOneShot;
    c.slot = &slot;
    c.clip = clip.get();
    c.samples = clip->SharedSamples().get();
    c.index = pick;
    c.value = volumeScale;
    auto old = std::move(oneShotClips_[pick]);
    auto oldSamples = std::exchange(oneShotSamples_[static_cast<std::size_t>(pick)], clip->SharedSamples());
    const std::uint64_t seq = Send(c);
    Retire(std::move(old), seq);
    Retire(std::move(oldSamples), seq);
    oneShotClips_[pick] = std::move(clip);
    oneShotSeq_[pick] = seq;
    ReleaseOneShot(pick);
    oneShotOwner_[static_cast<std::size_t>(pick)] = &slot;
    ++slot.oneShots;
    Wake(slot);
}

AudioMixer& Core::CreateMixer(std::string name) {
    mixers_.push_back(std::make_unique<AudioMixer>(engine_, std::move(name)));
    RebuildGraph();
    return *mixers_.back();
}

std::uint64_t Core::RebuildGraph() {
    auto next = std::make_unique<Graph>();
    struct Item {
        AudioMixerGroup* group;
        int depth;
    };
    std::vector<Item> items;
    for (auto& m : mixers_)
        for (AudioMixerGroup* g : m->Groups()) {
            int depth = 0;
            for (AudioMixerGroup* o = g->Output(); o; o = o->Output()) ++depth;
            items.push_back({g, depth});
        }
    // Deepest first: every group comes before the group it feeds.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& it : items) {
        Graph::Entry e;
        e.node = &it.group->Node();
        e.output = it.group->Output() ? &it.group->Output()->Node() : nullptr;
        e.effects = it.group->Effects();
        next->order.push_back(std::move(e));
    }
    for (const Hook& h : hooks_) next->hooks.push_back(h.fn.get());
    Command c;
    c.op = Op::SetGraph;
    c.graph = next.get();
    std::swap(next, graph_);
    const std::uint64_t seq = Send(c);
    Retire(std::move(next), seq);
    return seq;
}

int Core::AddHook(AudioEngine::MixHook hook) {
    const int id = nextHookId_++;
    hooks_.push_back({id, std::make_unique<AudioEngine::MixHook>(std::move(hook))});
    RebuildGraph();
    return id;
}

void Core::RemoveHook(int id) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) return;
    auto fn = std::move(it->fn);
    hooks_.erase(it);
    Retire(std::move(fn), RebuildGraph());
}

std::shared_ptr<AudioLoadRequest> Core::RequestClip(std::string url, SampleStorage storage, LengthLimit limit) {
    auto request = std::make_shared<AudioLoadRequest>(url);
    auto pending = std::make_unique<PendingLoad>();
    pending->request = request;
    pending->job = loader_->Submit(std::move(url), storage, limit);
    pending->stamp = updates_;
    loads_.push_back(std::move(pending));
    return request;
}

void Core::WaitForLoads() { loader_->WaitIdle(); }

void Core::Update() {
    ++updates_;
    FlushOverflow();

    const std::uint64_t acked = Acked();
    while (!retired_.empty() && retired_.front().seq <= acked) retired_.pop_front();

    for (int i = 0; i < AudioEngine::kOneShotVoices; ++i)
        if (oneShotClips_[i] && oneShotDone_[i].load(std::memory_order_acquire) == oneShotSeq_[i]) {
            oneShotClips_[i].reset();
            oneShotSamples_[static_cast<std::size_t>(i)].reset();
            ReleaseOneShot(i);
        }

    // Only a source that can sound has anything to stop or a voice to hand new samples to; the
    // others are brought up to date when they wake (AudioSource::Wake). A long song's many
    // silent notes cost nothing here.
    for (std::size_t k = 0; k < awake_.size();) {
        SourceSlot& slot = *awake_[k];
        AudioSource& s = *slot.source;
        s.SyncEnabled(s.IsActiveAndEnabled());
        // Clips written since the last Update have new sample blocks: hand them to their voices.
        s.SyncSamples();
        if (slot.oneShots == 0 && !s.IsPlaying() && !s.IsPaused())
            Sleep(slot);  // the last one moves into place k
        else
            ++k;
    }
    for (int i = 0; i < AudioEngine::kOneShotVoices; ++i)
        if (oneShotClips_[i]) HandSamples(nullptr, oneShotSamples_[static_cast<std::size_t>(i)], oneShotClips_[i].get(), i);

    // A request completes no earlier than the second Update after it was made, so always in a
    // later frame than the one that made it, wherever in that frame it was made. The loader's
    // threads finish files in any order; requests complete in the order they were made, so that
    // whoever adds the clips to a list as they arrive lists them in the order it asked for them.
    bool earlierPending = false;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < loads_.size(); ++k) {
        PendingLoad& l = *loads_[k];
        bool done = false;
        if (auto request = l.request.lock()) {
            if (!earlierPending && updates_ >= l.stamp + 2) {
                // In step, the loader never falls behind the frames: its result is waited for.
                if (loadsInStep_) loader_->WaitFor(*l.job);
                if (l.job->finished.load(std::memory_order_acquire)) {
                    request->Complete(std::move(l.job->result));
                    done = true;
                }
            }
            earlierPending = earlierPending || !done;
        } else {
            // Nobody waits for it: it holds up no other request and is dropped once its thread
            // has let go of it.
            l.job->cancelled.store(true, std::memory_order_release);
            done = l.job->finished.load(std::memory_order_acquire);
        }
        if (!done) {
            if (kept != k) loads_[kept] = std::move(loads_[k]);
            ++kept;
        }
    }
    loads_.resize(kept);
}

// ---- Core: audio thread ----------------------------------------------------------------------

void Core::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (rendering_.exchange(true, std::memory_order_acquire)) {
        // A second device on the same engine: it gets silence rather than a share of the voices.
        std::fill(out, out + static_cast<std::size_t>(frames) * kCh, 0.0f);
        return;
    }
    Command c;
    while (queue_.Pop(c)) {
        Apply(c);
        applied_ = c.seq;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, AudioEngine::kMaxBlockFrames);
        RenderBlock(out + static_cast<std::size_t>(done) * kCh, n, done + n == frames);
        done += n;
    }
    // What the device plays, and what recordings and exports capture, is the limited mix.
    LimitMaster(out, static_cast<std::size_t>(frames) * kCh);
    const std::span<const float> mix(out, static_cast<std::size_t>(frames) * kCh);
    for (const AudioEngine::MixHook* hook : live_->hooks) (*hook)(mix, kCh);
    acked_.store(applied_, std::memory_order_release);
    rendering_.store(false, std::memory_order_release);
}

void Core::Publish(SourceSlot& slot) {
    const Voice& v = slot.voice;
    PlayState state = PlayState::Stopped;
    if (v.sounding || v.pendingStart)
        state = PlayState::Playing;
    else if (v.paused)
        state = PlayState::Paused;
    slot.state.store(static_cast<int>(state), std::memory_order_relaxed);
    slot.position.store(v.sounding || !v.pendingStart ? v.position : v.startPosition, std::memory_order_relaxed);
}

void Core::Activate(Voice& v) {
    if (v.active) return;
    v.active = true;
    v.next = activeHead_;
    activeHead_ = &v;
    // The new head of the list comes first among the records too.
    if (recordsKnown_ && recordCount_ < kRecordCapacity) {
        const auto first = records_.begin();
        std::move_backward(first, first + recordCount_, first + recordCount_ + 1);
        records_[0] = VoiceRecord{};
        records_[0].voice = &v;
        ++recordCount_;
    } else {
        recordsKnown_ = false;
    }
}

void Core::Unlink(Voice& v) {
    if (!v.active) return;
    for (Voice** link = &activeHead_; *link; link = &(*link)->next)
        if (*link == &v) {
            *link = v.next;
            break;
        }
    v.active = false;
    v.next = nullptr;
    if (!recordsKnown_) return;
    const auto first = records_.begin(), end = first + recordCount_;
    const auto at = std::find_if(first, end, [&v](const VoiceRecord& r) { return r.voice == &v; });
    if (at == end) return;
    std::move(at + 1, end, at);
    --recordCount_;
}

void Core::Unsteady(const Voice& v) {
    if (!recordsKnown_) return;
    for (int k = 0; k < recordCount_; ++k)
        if (records_[static_cast<std::size_t>(k)].voice == &v) records_[static_cast<std::size_t>(k)].steady = false;
}

void Core::StartVoice(Voice& v, std::int64_t frame) {
    // A sounding voice restarts its clip; otherwise the play resumes where the position stands.
    v.startPosition = v.sounding ? 0.0 : v.position;
    v.pendingStart = true;
    v.paused = false;
    v.startFrame = frame;
    v.endFrame = kNever;
    Activate(v);
}

void Core::StopVoice(Voice& v) {
    v.sounding = v.pendingStart = v.paused = false;
    v.position = 0;
    v.endFrame = kNever;
}

void Core::StopOneShotsOf(const SourceSlot* slot) {
    for (Voice& v : oneShots_)
        if (v.owner == slot) StopVoice(v);
}

void Core::Apply(const Command& c) {
    SourceSlot* s = c.slot;
    // Whatever the command, the records made with the slot's settings are out of date.
    if (s) ++s->changes;
    switch (c.op) {
        case Op::SetGraph: live_ = c.graph; return;
        case Op::SetSamples: {
            Voice& v = c.index >= 0 ? oneShots_[static_cast<std::size_t>(c.index)] : s->voice;
            Unsteady(v);
            AssignSamples(v, c.samples);
            return;
        }
        case Op::PlayOneShot: {
            Voice& v = oneShots_[static_cast<std::size_t>(c.index)];
            Unsteady(v);  // taken over while it played
            AssignClip(v, c.clip, c.samples);
            v.owner = s;
            v.volumeScale = static_cast<float>(c.value);
            v.sounding = true;
            v.pendingStart = v.paused = false;
            v.position = 0;
            v.endFrame = kNever;
            v.snapGain = true;
            v.playSeq = c.seq;
            Activate(v);
            return;
        }
        case Op::ReleaseSlot:
            StopVoice(s->voice);
            StopOneShotsOf(s);
            Unlink(s->voice);
            // The slot is freed once this command is acknowledged: no record may lead to it.
            for (Voice& v : oneShots_)
                if (v.owner == s) {
                    Unsteady(v);
                    v.owner = nullptr;
                }
            return;
        default: break;
    }
    Voice& v = s->voice;
    switch (c.op) {
        case Op::SetClip:
            StopVoice(v);
            AssignClip(v, c.clip, c.samples);
            break;
        case Op::SetVolume: s->volume = static_cast<float>(c.value); break;
        case Op::SetPan: s->pan = static_cast<float>(c.value); break;
        case Op::SetPitch: s->pitch = static_cast<float>(c.value); break;
        case Op::SetLoop: s->loop = c.value != 0; break;
        case Op::SetMute: s->mute = c.value != 0; break;
        case Op::SetGroup: s->group = c.group; break;
        case Op::Play:
            if (v.clip) StartVoice(v, c.frame);
            break;
        case Op::SetScheduledStart:
            if (v.pendingStart) v.startFrame = c.frame;
            break;
        case Op::SetScheduledEnd:
            if (v.pendingStart || v.sounding) v.endFrame = c.frame;
            break;
        case Op::Stop:
            StopVoice(v);
            StopOneShotsOf(s);
            break;
        case Op::Pause:
            if (v.sounding) {
                v.sounding = v.pendingStart = false;
                v.paused = true;
            } else if (v.pendingStart) {
                v.pendingStart = false;
                v.paused = true;
                v.position = v.startPosition;
            }
            break;
        case Op::UnPause:
            if (v.paused) {
                v.paused = false;
                v.pendingStart = true;
                v.startFrame = kAtOnce;
                v.startPosition = v.position;
                Activate(v);
            }
            break;
        case Op::Seek: {
            const std::int64_t last = v.clip ? std::max<std::int64_t>(0, v.clip->Frames() - 1) : 0;
            const double to = static_cast<double>(std::clamp<std::int64_t>(c.frame, 0, last));
            if (v.pendingStart && !v.sounding)
                v.startPosition = to;
            else
                v.position = to;
            break;
        }
        case Op::AttachRing: s->ring = c.ring; break;
        default: break;
    }
    Publish(*s);
}

void Core::RenderBlock(float* out, int frames, bool last) {
    const std::int64_t blockStart = clock_;
    const std::size_t values = static_cast<std::size_t>(frames) * kCh;
    const auto& order = live_->order;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        it->node->effectivePitch = static_cast<double>(it->node->pitch.load(std::memory_order_relaxed)) *
                                   (it->output ? it->output->effectivePitch : 1.0);
    for (const auto& e : order) std::fill_n(e.node->buffer.data(), values, 0.0f);
    std::fill_n(out, values, 0.0f);

    const int endedCount =
        recordsKnown_ ? RenderRecords(blockStart, frames, out, last) : RenderList(blockStart, frames, out, last);
    FlushBatch();
    // A one-shot's last block may still have been waiting in a batch, reading its clip's samples
    // in place: only now may the main thread let go of the clip.
    for (int k = 0; k < endedCount; ++k) {
        const Voice& v = *endedOneShots_[static_cast<std::size_t>(k)];
        oneShotDone_[static_cast<std::size_t>(v.oneShotIndex)].store(v.playSeq, std::memory_order_release);
    }

    for (const auto& e : order) {
        float* buffer = e.node->buffer.data();
        for (EffectUnit* unit : e.effects) unit->Process(buffer, frames, kCh);
        float* dst = e.output ? e.output->buffer.data() : out;
        AddInto(dst, buffer, values);
    }
    clock_ += frames;
    framesRendered_.store(clock_, std::memory_order_release);
}

bool Core::RenderAndRecord(Voice& v, std::int64_t blockStart, int frames, float* out, bool last, int at,
                           int& endedCount) {
    const bool streamed = (v.sounding || v.pendingStart) && v.owner && RenderVoice(v, blockStart, frames, out);
    if (v.sounding || v.pendingStart) {
        // A call's last block publishes each voice while its state is at hand.
        if (last && v.oneShotIndex < 0) Publish(*v.owner);
        if (at < kRecordCapacity) records_[static_cast<std::size_t>(at)] = RecordOf(v, streamed);
        return true;
    }
    if (v.oneShotIndex >= 0)
        endedOneShots_[static_cast<std::size_t>(endedCount++)] = &v;
    else
        Publish(*v.owner);
    return false;
}

int Core::RenderList(std::int64_t blockStart, int frames, float* out, bool last) {
    int endedCount = 0, kept = 0;
    for (Voice** link = &activeHead_; *link;) {
        Voice& v = **link;
        PrefetchVoiceAfter(v);
        if (RenderAndRecord(v, blockStart, frames, out, last, kept, endedCount)) {
            ++kept;
            link = &v.next;
            continue;
        }
        *link = v.next;
        v.active = false;
        v.next = nullptr;
    }
    recordsKnown_ = kept <= kRecordCapacity;
    recordCount_ = std::min(kept, kRecordCapacity);
    return endedCount;
}

int Core::RenderRecords(std::int64_t blockStart, int frames, float* out, bool last) {
    int endedCount = 0, kept = 0;
    bool ended = false;
    const int count = recordCount_;
    for (int k = 0; k < count; ++k) {
        if (k + kAhead < count) PrefetchRecord(records_[static_cast<std::size_t>(k + kAhead)]);
        VoiceRecord& r = records_[static_cast<std::size_t>(k)];
        // A steady voice streams on as StreamInPlace would stream it, from what its record holds.
        if (r.steady && r.owner->changes == r.changes && (!r.group || r.group->effectivePitch == 1.0) &&
            r.frame + frames < r.clipFrames) {
            SelectBatch(r.group ? r.group->buffer.data() : out);
            if (r.values)
                Batch(r.values + r.frame * 2, r.gainL, r.gainR, 0, frames);
            else
                Batch(r.pcm16 + r.frame * 2, r.gainL, r.gainR, 0, frames);
            r.frame += frames;
            const auto position = static_cast<double>(r.frame);
            r.voice->position = position;
            if (last && r.publish) {
                // What Publish makes of a sounding voice.
                r.owner->state.store(static_cast<int>(PlayState::Playing), std::memory_order_relaxed);
                r.owner->position.store(position, std::memory_order_relaxed);
            }
            if (kept != k) records_[static_cast<std::size_t>(kept)] = r;
            ++kept;
            continue;
        }
        Voice& v = *r.voice;
        if (RenderAndRecord(v, blockStart, frames, out, last, kept, endedCount)) {
            ++kept;
            continue;
        }
        v.active = false;
        v.next = nullptr;
        ended = true;
    }
    recordCount_ = kept;
    if (ended) {
        // The voices that stopped are out of the records; the list follows them.
        activeHead_ = kept > 0 ? records_[0].voice : nullptr;
        for (int k = 0; k < kept; ++k)
            records_[static_cast<std::size_t>(k)].voice->next =
                k + 1 < kept ? records_[static_cast<std::size_t>(k + 1)].voice : nullptr;
    }
    return endedCount;
}

bool Core::RenderVoice(Voice& v, std::int64_t blockStart, int frames, float* master) {
    const SourceSlot& p = *v.owner;
    float* dst = p.group ? p.group->buffer.data() : master;
    OutputRing* ring = v.oneShotIndex < 0 ? p.ring : nullptr;
    float* tap = ring ? tap_.data() : nullptr;
    if (tap) std::fill_n(tap, static_cast<std::size_t>(frames) * kCh, 0.0f);
    const std::int64_t blockEnd = blockStart + frames;
    SelectBatch(dst);
    if (!tap && v.sounding && !v.pendingStart && v.endFrame == kNever && StreamInPlace(v, p, frames)) return true;

    // The block is split at this voice's events: a pending start, a scheduled end, the clip's end.
    int at = 0;
    while (at < frames) {
        if (!v.sounding) {
            if (!v.pendingStart || v.startFrame >= blockEnd) break;
            at = std::max(at, ClampToBlock(v.startFrame - blockStart, 0, frames));
            v.sounding = true;
            v.pendingStart = false;
            v.position = v.startPosition;
            v.snapGain = true;
        }
        int segmentEnd = frames;
        if (v.pendingStart) segmentEnd = ClampToBlock(v.startFrame - blockStart, at, frames);
        if (v.endFrame != kNever) segmentEnd = std::min(segmentEnd, ClampToBlock(v.endFrame - blockStart, at, frames));
        const int want = segmentEnd - at;
        const float* samples = nullptr;
        const int got = want > 0 ? Produce(v, p, want, &samples) : 0;
        Mix(v, p, samples, at, got, dst, tap ? tap + static_cast<std::size_t>(at) * kCh : nullptr);
        at += got;
        if (got < want || v.finished) {
            // The clip ran out; a pending restart may still come in this block.
            v.sounding = false;
            v.finished = false;
            v.position = 0;
            if (!v.pendingStart) v.endFrame = kNever;
            continue;
        }
        if (v.endFrame != kNever && blockStart + at >= v.endFrame) {
            StopVoice(v);
            break;
        }
        if (v.pendingStart && blockStart + at >= v.startFrame) {
            v.sounding = false;  // the restart begins at the top of the loop
            continue;
        }
    }
    if (ring) ring->Write(blockStart, tap, frames);
    return false;
}

// One interpolated stereo frame at frame `i` plus t, for C channels (0: any count), whose window
// lies inside the clip.
template <int C, class T>
inline void CubicFrame(const T* s, int channels, std::int64_t i, float t, float* o) {
    const int ch = C ? C : channels;
    const T* b = s + (i - 1) * ch;
    const int right = ch > 1 ? 1 : 0;
    const CubicWeights w = WeightsAt(t);
    const auto at = [b](int k) { return ClipSamples::AsFloat(b[k]); };
    o[0] = Weigh(w, at(0), at(ch), at(2 * ch), at(3 * ch));
    o[1] = Weigh(w, at(right), at(ch + right), at(2 * ch + right), at(3 * ch + right));
}

// Interpolates `count` frames whose windows all lie inside the clip, stepping `pos`.
template <int C, class T>
void CubicRun(const T* s, int channels, double& pos, double step, int count, float* o) {
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::int64_t>(pos);
        CubicFrame<C>(s, channels, i, static_cast<float>(pos - static_cast<double>(i)), o + 2 * k);
        pos += step;
    }
}

bool Core::StreamInPlace(Voice& v, const SourceSlot& p, int frames) {
    if (!(v.values || v.pcm16) || v.clipChannels != 2 || v.clipRate != rate_ || p.pitch != 1.0f ||
        (p.group && p.group->effectivePitch != 1.0))
        return false;
    const auto i = static_cast<std::int64_t>(v.position);
    // Reaching the clip's end (a loop's wrap, a one-time clip's finish) takes the general path.
    if (static_cast<double>(i) != v.position || i + frames >= v.clipFrames) return false;
    UpdateGain(v, p);
    if (v.glideLeft > 0) return false;
    if (v.values)
        Batch(v.values + i * 2, v.gainL, v.gainR, 0, frames);
    else
        Batch(v.pcm16 + i * 2, v.gainL, v.gainR, 0, frames);
    v.position = static_cast<double>(i + frames);
    return true;
}

int Core::Produce(Voice& v, const SourceSlot& p, int frames, const float** produced) {
    if (v.pcm16) return ProduceFrom(v, p, frames, produced, v.pcm16);
    return ProduceFrom(v, p, frames, produced, v.values);
}

template <class T>
int Core::ProduceFrom(Voice& v, const SourceSlot& p, int frames, const float** produced, const T* s) {
    const PendingBatch& batch = batches_[static_cast<std::size_t>(current_)];
    const int slot = (batch.scratchNext + batch.floatCount) % kMixBatch;
    float* o = scratch_[static_cast<std::size_t>(current_ * kMixBatch + slot)].data();
    *produced = o;
    v.finished = false;
    if (!v.clip || v.clipFrames == 0) return 0;
    const std::int64_t n = v.clipFrames;
    const bool loop = p.loop && v.oneShotIndex < 0;
    const double ratio = v.clipRate == rate_ ? 1.0 : static_cast<double>(v.clipRate) / rate_;
    const double step = ratio * p.pitch * (p.group ? p.group->effectivePitch : 1.0);
    if (!(step > 0.0)) {
        // Pitch 0 holds the voice where it is, silently.
        std::fill_n(o, static_cast<std::size_t>(frames) * kCh, 0.0f);
        return frames;
    }
    const ClipSamples* block = v.samples;
    const bool silent = v.silentStream;
    const bool live = v.live;
    const int ch = v.clipChannels;

    if (step == 1.0 && v.position == std::floor(v.position) && !live) {
        // The same rate as the output: the samples themselves, read in place when they are
        // stereo and in one run, else copied.
        auto i = static_cast<std::int64_t>(v.position);
        int got = 0;
        if constexpr (std::is_same_v<T, float>) {
            if (!silent && ch == 2 && i + frames <= n) {
                *produced = s + i * 2;
                got = frames;
                i += frames;
            }
        }
        while (got < frames) {
            if (i >= n) {
                if (!loop) break;
                i = 0;
            }
            const int count = static_cast<int>(std::min<std::int64_t>(frames - got, n - i));
            if (silent)
                std::fill_n(o + static_cast<std::size_t>(got) * kCh, static_cast<std::size_t>(count) * kCh, 0.0f);
            else
                CopyFrames(s, ch, i, count, o + static_cast<std::size_t>(got) * kCh);
            i += count;
            got += count;
        }
        if (i >= n) {
            if (loop)
                i = 0;
            else
                v.finished = true;
        }
        v.position = static_cast<double>(i);
        return got;
    }

    double pos = v.position;
    const double length = static_cast<double>(n);
    int got = 0;
    while (got < frames) {
        if (pos >= length) {
            if (!loop) break;
            pos = std::fmod(pos, length);
        }
        float* f = o + static_cast<std::size_t>(got) * kCh;
        if (silent) {
            f[0] = f[1] = 0.0f;
        } else if (live) {
            // A block being captured into: every read is an atomic load.
            const auto i = static_cast<std::int64_t>(pos);
            float l0, r0, l1, r1, l2, r2, l3, r3;
            FetchLiveFrame(*block, ch, n, i - 1, loop, l0, r0);
            FetchLiveFrame(*block, ch, n, i, loop, l1, r1);
            FetchLiveFrame(*block, ch, n, i + 1, loop, l2, r2);
            FetchLiveFrame(*block, ch, n, i + 2, loop, l3, r3);
            const CubicWeights w = WeightsAt(static_cast<float>(pos - static_cast<double>(i)));
            f[0] = Weigh(w, l0, l1, l2, l3);
            f[1] = Weigh(w, r0, r1, r2, r3);
        } else if (pos >= 1.0 && pos < length - 3.0) {
            // A run whose windows stay a whole sample away from the clip's end.
            const int count = std::min(frames - got, static_cast<int>((length - 3.0 - pos) / step) + 1);
            if (ch == 2)
                CubicStereo(s, pos, step, count, f);
            else if (ch == 1)
                CubicRun<1>(s, ch, pos, step, count, f);
            else
                CubicRun<0>(s, ch, pos, step, count, f);
            got += count;
            continue;
        } else {
            // Near the edges the window wraps (a loop) or reads silence beyond the clip.
            const auto i = static_cast<std::int64_t>(pos);
            const auto t = static_cast<float>(pos - static_cast<double>(i));
            float l0, r0, l1, r1, l2, r2, l3, r3;
            FetchFrame(s, ch, n, i - 1, loop, l0, r0);
            FetchFrame(s, ch, n, i, loop, l1, r1);
            FetchFrame(s, ch, n, i + 1, loop, l2, r2);
            FetchFrame(s, ch, n, i + 2, loop, l3, r3);
            const CubicWeights w = WeightsAt(t);
            f[0] = Weigh(w, l0, l1, l2, l3);
            f[1] = Weigh(w, r0, r1, r2, r3);
        }
        pos += step;
        ++got;
    }
    if (pos >= length) {
        if (loop)
            pos = std::fmod(pos, length);
        else
            v.finished = true;
    }
    v.position = pos;
    return got;
}

void Core::Flush(PendingBatch& batch) {
    // At most one of the two holds voices (see Batch).
    const auto from = static_cast<int>(batch.span >> 32), frames = static_cast<int>(batch.span & 0xffffffff);
    float* dst = batch.dst + static_cast<std::size_t>(from) * kCh;
    if (batch.floatCount > 0) MixVoices(batch.floats.data(), batch.floatCount, frames, dst);
    if (batch.pcm16Count > 0) MixVoices(batch.pcm16.data(), batch.pcm16Count, frames, dst);
    batch.scratchNext = (batch.scratchNext + batch.floatCount) % kMixBatch;
    batch.floatCount = batch.pcm16Count = 0;
}

void Core::FlushBatch() {
    for (PendingBatch& batch : batches_) {
        Flush(batch);
        batch.dst = nullptr;
    }
}

void Core::SelectBatch(float* dst) {
    if (batches_[static_cast<std::size_t>(current_)].dst == dst) return;  // most voices share the last one's
    int free = -1;
    for (int b = 0; b < kBatches; ++b) {
        PendingBatch& batch = batches_[static_cast<std::size_t>(b)];
        if (batch.dst == dst) {
            current_ = b;
            return;
        }
        if (free < 0 && !batch.dst) free = b;
    }
    if (free < 0) {
        free = nextEvicted_;
        nextEvicted_ = (nextEvicted_ + 1) % kBatches;
        Flush(batches_[static_cast<std::size_t>(free)]);
    }
    batches_[static_cast<std::size_t>(free)].dst = dst;
    current_ = free;
}

template <class T>
[[gnu::always_inline]] inline void Core::Batch(const T* samples, float gainL, float gainR, int from, int frames) {
    PendingBatch& batch = batches_[static_cast<std::size_t>(current_)];
    constexpr bool kFloat = std::is_same_v<T, float>;
    auto& inputs = [&batch]() -> auto& {
        if constexpr (kFloat)
            return batch.floats;
        else
            return batch.pcm16;
    }();
    int& count = kFloat ? batch.floatCount : batch.pcm16Count;
    const int other = kFloat ? batch.pcm16Count : batch.floatCount;
    // The buffer takes its voices in their order: voices of the other sample type, or over other
    // frames, waiting before this one are mixed first, and the batch goes on with this one's.
    const std::int64_t span = PendingBatch::Span(from, frames);
    if (other > 0 || (count > 0 && batch.span != span)) Flush(batch);
    if (count == 0) batch.span = span;
    inputs[static_cast<std::size_t>(count++)] = {samples, gainL, gainR};
    if (count == kMixBatch) Flush(batch);
}

void Core::UpdateGain(Voice& v, const SourceSlot& p) {
    // Balance pan: the far side fades out, the near side stays at full level.
    const float volume = p.mute ? 0.0f : std::max(0.0f, p.volume * v.volumeScale);
    const float targetL = volume * std::min(1.0f, 1.0f - p.pan);
    const float targetR = volume * std::min(1.0f, 1.0f + p.pan);
    if (v.snapGain) {
        v.snapGain = false;
        v.gainL = v.targetL = targetL;
        v.gainR = v.targetR = targetR;
        v.glideLeft = 0;
    } else if (targetL != v.targetL || targetR != v.targetR) {
        v.targetL = targetL;
        v.targetR = targetR;
        v.glideLeft = kGlideFrames;
        v.stepL = (targetL - v.gainL) / kGlideFrames;
        v.stepR = (targetR - v.gainR) / kGlideFrames;
    }
}

void Core::Mix(Voice& v, const SourceSlot& p, const float* s, int at, int frames, float* buffer, float* tap) {
    UpdateGain(v, p);
    if (frames <= 0) return;
    if (v.glideLeft == 0 && !tap) {
        Batch(s, v.gainL, v.gainR, at, frames);
        return;
    }
    // Voices waiting for the buffer go in first, so that it sums its voices in their order
    // whichever of them are batched: the mix is the same whatever the block size.
    Flush(batches_[static_cast<std::size_t>(current_)]);
    float* dst = buffer + static_cast<std::size_t>(at) * kCh;
    int k = 0;
    for (; k < frames && v.glideLeft > 0; ++k) {
        if (--v.glideLeft == 0) {
            v.gainL = v.targetL;
            v.gainR = v.targetR;
        } else {
            v.gainL += v.stepL;
            v.gainR += v.stepR;
        }
        const float l = s[2 * k] * v.gainL, r = s[2 * k + 1] * v.gainR;
        dst[2 * k] += l;
        dst[2 * k + 1] += r;
        if (tap) tap[2 * k] = l, tap[2 * k + 1] = r;
    }
    const float gl = v.gainL, gr = v.gainR;
    if (!tap) {
        // The rest of the block at the gain the glide ended on.
        if (k < frames) Batch(s + 2 * k, gl, gr, at + k, frames - k);
        return;
    }
    for (int j = k; j < frames; ++j) {
        tap[2 * j] = s[2 * j] * gl;
        tap[2 * j + 1] = s[2 * j + 1] * gr;
    }
    if (gl == gr) {
        for (int j = 2 * k; j < 2 * frames; ++j) dst[j] += s[j] * gl;
    } else {
        for (; k < frames; ++k) {
            dst[2 * k] += s[2 * k] * gl;
            dst[2 * k + 1] += s[2 * k + 1] * gr;
        }
    }
}

}  // namespace engine::audio_detail
