#include "timeline/editmanager.h"

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "timeline/ChannelManager.h"
#include "timeline/ClipData.h"

namespace {

constexpr engine::Color kUnselected{1, 1, 1, 1};
constexpr engine::Color kSelected{0.5f, 0.5f, 0.5f, 1};

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

void Paint(engine::Object* clip, engine::Color c) {
    if (ClipData* d = timeline::ClipOf(clip))
        if (engine::Image* body = d->Body()) body->SetColor(c);
}

}  // namespace

void editmanager::Start() {
    if (!channelManager1) channelManager1 = GetRuntime().FindWithTag("ChannelMGR");
}

engine::AudioSource* editmanager::Source() const { return GetComponent<engine::AudioSource>(); }

std::int64_t editmanager::Length() const { return seqLenth ? seqLenth->Frames() : 0; }

ChannelManager* editmanager::Channel(int k) const {
    switch (k) {
        case 1: return channel1Mang;
        case 2: return channel2Mang;
        case 3: return channel3Mang;
        case 4: return channel4Mang;
        default: return nullptr;
    }
}

void editmanager::timeChange(const std::string& text) {
    const std::string typed = timer ? timer->GetText() : text;
    // A whole number of seconds; anything else (a fraction, letters, a number beyond an int)
    // reads 0, which starts nothing.
    SequenceTime = engine::ParseInt(Trimmed(typed)).value_or(0);
    engine::Log::Info("Timeline length: " + std::to_string(SequenceTime));
}

void editmanager::newTimelineStarter() {
    // The timeline keeps its length for the run.
    if (Started()) return;
    if (SequenceTime < kShortestSeconds || SequenceTime > kLongestSeconds) return;
    RealStart();
}

void editmanager::RealStart() {
    if (NewSequenceManager) NewSequenceManager->SetActive(false);
    globalSample = timeline::kTimelineRate;
    const std::int64_t T = static_cast<std::int64_t>(SequenceTime) * globalSample;
    seqLenth = engine::AudioClip::CreateSilentStream("MySinusoid", T, 1, globalSample);
    if (engine::AudioSource* s = Source()) s->SetClip(seqLenth);
    if (mainTime) {
        mainTime->SetMinValue(0);
        mainTime->SetMaxValue(static_cast<double>(T));
    }
}

void editmanager::playpause() {
    if (!Started()) return;
    engine::AudioSource* source = Source();
    if (!playpauser) {
        if (atEnd_) {
            // A play from the end starts again from the beginning.
            atEnd_ = false;
            if (source) source->SetTimeSamples(0);
            if (mainTime) mainTime->SetValue(0);
        }
        playpauser = true;
        for (int k = 1; k <= 4; ++k)
            if (ChannelManager* c = Channel(k)) c->scheduleClipAudio();
        if (playerpauseBut) playerpauseBut->SetText("||");
        return;
    }
    playpauser = false;
    if (source && mainTime) source->SetTimeSamples(static_cast<std::int64_t>(mainTime->PreciseValue()));
    for (int k = 1; k <= 4; ++k)
        if (ChannelManager* c = Channel(k)) c->stopClipAudio();
    if (source) source->Pause();
    if (playerpauseBut) playerpauseBut->SetText("▶");
}

void editmanager::touchdown() {
    engine::Log::Info("tswitch");
    playbackTouch = true;
}

void editmanager::playbackSwitch() {
    if (!playbackTouch || !Started() || !mainTime) return;
    atEnd_ = false;
    if (engine::AudioSource* s = Source()) s->SetTimeSamples(static_cast<std::int64_t>(mainTime->PreciseValue()));
    if (playpauser) playpause();
}

void editmanager::touchup() {
    engine::Log::Info("fswitch");
    // Still playing means the playhead was let go without being moved: the clips scheduled at
    // play stay as they are (scheduling them again would start each a second time).
    playbackTouch = false;
}

void editmanager::Toggled(int k) {
    engine::Toggle* toggles[] = {tog1, tog2, tog3, tog4};
    // The others go off without notifying, so the tapped one stays as the user left it.
    for (int i = 0; i < 4; ++i)
        if (i != k - 1 && toggles[i]) toggles[i]->SetIsOnWithoutNotify(false);
}

void editmanager::toger1() { Toggled(1); }
void editmanager::toger2() { Toggled(2); }
void editmanager::toger3() { Toggled(3); }
void editmanager::toger4() { Toggled(4); }

void editmanager::Select(ClipData* clip) {
    if (engine::Object* previous = lastSelClip.Get()) Paint(previous, kUnselected);
    lastSelClip = clip ? &clip->GetObject() : nullptr;
    if (clip) Paint(&clip->GetObject(), kSelected);
}

void editmanager::Deselect(const engine::Object& clip) {
    if (lastSelClip.Get() != &clip) return;
    Paint(lastSelClip.Get(), kUnselected);
    lastSelClip = nullptr;
}

void editmanager::FixedUpdate() {
    if (!Started() || !mainTime) return;
    engine::AudioSource* source = Source();
    if (!source) return;
    if (playpauser && !source->IsPlaying() && !source->IsPaused()) {
        ReachedEnd();
        return;
    }
    if (!playbackTouch) mainTime->SetValue(static_cast<double>(atEnd_ ? Length() : source->TimeSamples()));
}

void editmanager::ReachedEnd() {
    // The timeline clip ran out: playback stops with the playhead at the end.
    playpauser = false;
    for (int k = 1; k <= 4; ++k)
        if (ChannelManager* c = Channel(k)) c->stopClipAudio();
    if (playerpauseBut) playerpauseBut->SetText("▶");
    atEnd_ = true;
    if (mainTime) mainTime->SetValue(static_cast<double>(Length()));
}
