/*
 * Keeps the clips of one channel in order of position and starts their audio when the timeline
 * plays. Add appends at the end, so a caller runs sorter once the clip has its position; neighbour
 * lookups by index depend on that order. scheduleClipAudio compares each clip with the playhead,
 * starts the clips under it and queues later ones against a single reading of the audio clock.
 */
#include "timeline/ChannelManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "timeline/ClipData.h"
#include "timeline/editmanager.h"

namespace timeline {

int ChannelAtHeight(float y) {
    if (y >= 50) return 1;
    if (y >= -25) return 2;
    if (y >= -100) return 3;
    return 4;
}

ClipData* ClipOf(engine::Object* clip) {
    if (!clip || clip->IsBeingDestroyed()) return nullptr;
    return clip->GetComponent<ClipData>();
}

ClipData* ClipOf(const engine::Weak<engine::Object>& clip) { return ClipOf(clip.Get()); }

}  // namespace timeline

int ChannelManager::SortByScore(engine::Object* a, engine::Object* b) {
    ClipData* ca = timeline::ClipOf(a);
    ClipData* cb = timeline::ClipOf(b);
    const double pa = ca ? ca->Position() : 0;
    const double pb = cb ? cb->Position() : 0;
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

void ChannelManager::sorter() {
    if (clips.empty()) return;
    // Stable, so clips at equal positions keep their order; an entry whose clip is gone counts as
    // position 0.
    std::stable_sort(clips.begin(), clips.end(), [](const engine::Weak<engine::Object>& a, const engine::Weak<engine::Object>& b) {
        return SortByScore(a.Get(), b.Get()) < 0;
    });
}

void ChannelManager::scheduleClipAudio() {
    if (!edit || !edit->Started() || !playheadSlider) return;
    engine::AudioSource* timelineSource = edit->Source();
    auto* audio = GetRuntime().Service<engine::AudioEngine>();
    if (!timelineSource || !audio) return;
    const std::int64_t p = static_cast<std::int64_t>(playheadSlider->PreciseValue());
    const double R = edit->seqLenth->Rate();
    for (const auto& entry : clips) {
        ClipData* c = timeline::ClipOf(entry);
        if (!c) continue;
        engine::AudioSource* source = c->Source();
        if (!source || !source->Clip()) continue;
        // Timeline samples from the playhead to the clip's front: positive lies ahead, zero or
        // negative has begun. With the front at 88,200, the playhead at 44,100 and R at 44,100, d
        // is 44,100 and the clip waits one second.
        const std::int64_t d = static_cast<std::int64_t>(c->startPos) - p;
        if (d >= 1) {
            clipinQuene.push_back(entry);
            cliptimetoPlay.push_back(static_cast<double>(d) / R);
        } else if (d > -2 * static_cast<std::int64_t>(c->startOffset)) {
            // The playhead is inside the clip: it starts at once from the point under the playhead.
            source->SetTimeSamples(std::llabs(d) * source->Clip()->Rate() / timeline::kTimelineRate);
            source->Play();
            if (!timelineSource->IsPlaying()) timelineSource->Play();
        }
    }
    // Read once after the loop, so the queued clips count their delays from the same clock time
    // and keep their spacing.
    editOffset = audio->Time();
    for (size_t i = 0; i < clipinQuene.size(); ++i)
        if (ClipData* c = timeline::ClipOf(clipinQuene[i])) c->Source()->PlayScheduled(editOffset + cliptimetoPlay[i]);
    // Also runs when no clip lies under the playhead, so the timeline source plays through empty
    // stretches.
    if (!timelineSource->IsPlaying()) timelineSource->Play();
    // Both lists share indexes, so they are emptied together; leftovers would be scheduled again
    // by the next call.
    clipinQuene.clear();
    cliptimetoPlay.clear();
}

void ChannelManager::stopClipAudio() {
    for (const auto& entry : clips)
        if (ClipData* c = timeline::ClipOf(entry))
            if (engine::AudioSource* s = c->Source()) s->Stop();
}

engine::Routine ChannelManager::schedul() { co_await engine::NextFrame{}; }

int ChannelManager::IndexOf(const engine::Object& clip) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].Get() == &clip) return static_cast<int>(i);
    return -1;
}

bool ChannelManager::Holds(const engine::Object& clip) const { return IndexOf(clip) >= 0; }

void ChannelManager::Add(engine::Object& clip) {
    if (!Holds(clip)) clips.emplace_back(&clip);
}

void ChannelManager::Remove(engine::Object& clip) {
    const int i = IndexOf(clip);
    if (i >= 0) clips.erase(clips.begin() + i);
}
