#pragma once
// The real app, headless, with a timeline started in its timeline window, and helpers that make
// clips from the window's clip template, place them and drop them as a finger would.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "support/AppFixture.h"
#include "timeline/Timeline.h"
#include "workspace/WindowController.h"

namespace timeline_testing {

// Log lines written while it lives.
class LogLines {
public:
    LogLines() : id_(engine::Log::AddSink([this](const engine::LogLine& l) { lines_.push_back(l.text); })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    bool Has(const std::string& text) const { return std::find(lines_.begin(), lines_.end(), text) != lines_.end(); }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_;
};

class TimelineApp {
public:
    // `seconds` empty: no timeline is started.
    explicit TimelineApp(const std::string& seconds = "30") {
        engine::Runtime& rt = f.app().GetRuntime();
        edit = rt.FindWithTag("edit")->GetComponent<editmanager>();
        undo = rt.FindWithTag("UndoManager")->GetComponent<UndoManager>();
        if (!seconds.empty()) Start(seconds);
    }
    void Start(const std::string& seconds) {
        edit->timer->SetText(seconds);
        edit->newTimelineStarter();
    }
    // Opens the timeline window in front, for tests that use the pointer.
    void OpenWindow() {
        f.app().GetRuntime().Find("Timeline Window")->GetComponent<WindowController>()->DockButton();
        f.Frames(90);
    }
    std::int64_t T() const { return edit->Length(); }
    // One thousandth of the timeline: the drop's x moves in these steps exactly.
    std::int64_t Unit() const { return T() / 1000; }
    ChannelManager& Channel(int k) { return *edit->Channel(k); }

    ClipData* New(int frames, int rate = 44'100, float level = 0.5f) {
        return timeline::NewClip(*edit, testing_support::BlockClip("clip", frames, level, rate));
    }
    ClipData* NewWith(std::shared_ptr<engine::AudioClip> clip) { return timeline::NewClip(*edit, std::move(clip)); }
    // A new clip placed with its first sample at `start` on channel k (no history, as a paste).
    ClipData& Place(int k, std::int64_t start, int frames, int rate = 44'100) {
        ClipData* c = New(frames, rate);
        c->putBackAtPos(static_cast<int>(start + c->startOffset), k);
        return *c;
    }
    // Lifts the clip (when it is not lifted yet) and drops it with its front under the finger at
    // timeline sample `start` (a multiple of Unit()) and at height `y` inside "ChannelMGR".
    void Drop(ClipData& c, std::int64_t start, float y) {
        if (!c.isReleased) c.releaser();
        c.falseHandleRatio = 0;
        engine::Object& o = c.GetObject();
        o.rect.anchorMin = o.rect.anchorMax = edit->channelManager1->rect.pivot;
        o.rect.pivot = {0.5f, 0.5f};
        o.rect.anchoredPosition = {static_cast<float>(start / Unit()) - 500.0f, y};
        c.putBack();
    }
    static float BandCentre(int k) { return std::array<float, 4>{87.5f, 12.5f, -62.5f, -137.5f}[static_cast<size_t>(k - 1)]; }
    void DropOn(ClipData& c, int k, std::int64_t start) { Drop(c, start, BandCentre(k)); }

    // The clips of a channel as their first samples, in list order.
    std::vector<int> Starts(int k) {
        std::vector<int> out;
        for (auto& w : Channel(k).clips)
            if (ClipData* c = timeline::ClipOf(w)) out.push_back(c->startPos);
        return out;
    }

    testing_support::AppFixture f;
    editmanager* edit = nullptr;
    UndoManager* undo = nullptr;
};

}  // namespace timeline_testing
