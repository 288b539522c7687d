/*
 * Builds the one inactive clip object that serves as a template and turns audio clips into
 * timeline clips by copying it. Making the template first registers the copiers that the later
 * copy needs, so the template has to exist before a clip is made. A new clip is checked, copied,
 * measured in timeline samples and placed against the timeline's start. Only then is it activated
 * and started.
 */
#include "timeline/ClipTemplate.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiCopies.h"
#include "timeline/ChannelManager.h"
#include "timeline/ClipData.h"
#include "timeline/ClipHandlePos.h"
#include "timeline/editmanager.h"

namespace timeline {

namespace {

engine::Object& Stretched(engine::Object& parent, const char* name) {
    engine::Object& o = parent.GetRuntime().CreateObject(name, &parent);
    o.rect.Stretch();
    return o;
}

}  // namespace

void RegisterTimelineCopiers() {
    engine::RegisterUiCopiers();
    // An audio source copier registered earlier stays in force; the two timeline copiers below are
    // registered again on each call.
    if (!engine::HasComponentCopier(typeid(engine::AudioSource)))
        engine::RegisterCopier<engine::AudioSource>(
            [](const engine::AudioSource& from, engine::Object& into, const engine::CopyMap&) -> engine::AudioSource& {
                auto& s = into.AddComponent<engine::AudioSource>();
                s.SetClip(from.Clip());
                s.SetVolume(from.Volume());
                s.SetPan(from.Pan());
                s.SetPitch(from.Pitch());
                s.SetLoop(from.Loop());
                s.SetMute(from.Mute());
                s.SetOutputGroup(from.OutputGroup());
                return s;
            });
    engine::RegisterCopier<ClipHandlePos>(
        [](const ClipHandlePos&, engine::Object& into, const engine::CopyMap&) -> ClipHandlePos& {
            return into.AddComponent<ClipHandlePos>();
        });
    // Only these three values travel with a copy. Channel and release state are not carried over,
    // so NewClip sets them itself.
    engine::RegisterCopier<ClipData>([](const ClipData& from, engine::Object& into, const engine::CopyMap&) -> ClipData& {
        auto& c = into.AddComponent<ClipData>();
        c.startOffset = from.startOffset;
        c.offsetRatio = from.offsetRatio;
        c.falseHandleRatio = from.falseHandleRatio;
        return c;
    });
}

engine::Object& MakeClipTemplate(engine::Object& parent) {
    RegisterTimelineCopiers();
    engine::Runtime& rt = parent.GetRuntime();
    engine::Object& clip = rt.CreateObject("clipTemplate", &parent);
    clip.rect.sizeDelta = {kTimelineWidth, 0};
    Stretched(clip, "Track");
    engine::Object& area = Stretched(clip, "HandleSlideArea");
    engine::Object& body = rt.CreateObject("Body", &area);
    // The body has no width until NewClip gives it one from the clip's length.
    body.rect.sizeDelta = {0, kClipHeight};
    body.AddComponent<engine::Image>().SetColor(engine::Color::White());
    body.AddComponent<ClipHandlePos>();
    auto& slider = clip.AddComponent<engine::Slider>();
    slider.SetHandleRect(&body);
    slider.SetMinValue(0);
    slider.SetMaxValue(1);
    clip.AddComponent<engine::AudioSource>();
    clip.AddComponent<ClipData>();
    clip.SetActive(false);
    return clip;
}

// Returns null on refusal. Every check comes before the copy, so a refused clip leaves no object
// behind.
ClipData* NewClip(editmanager& edit, std::shared_ptr<engine::AudioClip> audio) {
    if (!edit.Started() || !edit.clipTemplate || !edit.channelManager1) {
        engine::Log::Info("No timeline yet: the clip is not made");
        return nullptr;
    }
    if (!audio || audio->Frames() <= 0) {
        engine::Log::Error("A clip without sound is not put on the timeline");
        return nullptr;
    }
    const int rate = audio->Rate();
    if (rate < kLowestClipRate || rate > kHighestClipRate) {
        engine::Log::Error("A clip at " + std::to_string(rate) + " Hz is not put on the timeline (it takes 8000 to 192000 Hz)");
        return nullptr;
    }
    const std::int64_t T = edit.Length();
    // Its length in timeline samples, counted as the start offset will be.
    const double samples = static_cast<double>(audio->Frames()) * kTimelineRate / rate;
    // This also refuses a timeline of length 0, since a clip with frames is always longer than
    // that, and so keeps the divisions by T below from dividing by zero.
    if (samples > static_cast<double>(T)) {
        engine::Log::Error("A clip of " + engine::FormatFixed(samples / kTimelineRate, 2) +
                           " s is longer than the timeline and is not put on it");
        return nullptr;
    }
    engine::Object& object = engine::CopyObject(*edit.clipTemplate, edit.channelManager1);
    object.SetName(audio->Name().empty() ? std::string("untitled") : audio->Name());
    ClipData* clip = object.GetComponent<ClipData>();
    engine::Slider* slider = object.GetComponent<engine::Slider>();
    // Timeline samples per frame of the clip: 2 for a clip at 22,050 Hz, 0.91875 at 48,000 Hz.
    clip->offsetRatio = static_cast<float>(kTimelineRate) / static_cast<float>(rate);
    // Half the length, so as a centre position it puts the clip's left edge at the timeline's
    // start. 96,000 frames at 48,000 Hz are 88,200 timeline samples, which gives 44,100; on a
    // timeline of 441,000 samples the body becomes 200 of 1,000 units wide.
    clip->startOffset = static_cast<int>(samples * 0.5);
    clip->channelNum = 0;
    clip->isReleased = true;
    slider->SetValueWithoutNotify(0);
    // The range must be widened before the position is set, because the template's slider only
    // runs from 0 to 1.
    slider->SetMaxValue(static_cast<double>(T));
    slider->SetValueWithoutNotify(clip->startOffset);
    if (engine::Object* body = slider->HandleRect())
        body->rect.sizeDelta.x = static_cast<float>(2.0 * clip->startOffset / static_cast<double>(T)) * kTimelineWidth;
    // The audio is moved away here, so its name and rate have to be read before this line.
    clip->Source()->SetClip(std::move(audio));
    object.SetActive(true);
    clip->StartStep();
    return clip;
}

}  // namespace timeline
