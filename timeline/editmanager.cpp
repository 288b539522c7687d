/*
 * Keeps one playhead, counted in timeline samples, that playback, seeking and clip placement work
 * from. A length typed in seconds becomes a silent clip, and the audio source holding it acts as
 * the clock that FixedUpdate copies onto the slider, while the channels are told to start and stop
 * their own audio. The clip commands build a clip, place it through ClipData, show its body and
 * record it for undo. Drag-import is a small state machine instead: toucherDown arms it, Update
 * runs its pass while it is armed, and letting go clears it. Play, pause and seek do nothing until
 * RealStart has made the timeline clip.
 */
#include "timeline/editmanager.h"

#include <cmath>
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
#include "engine/ui/UiInput.h"
#include "engine/render/Texture.h"
#include "timeline/ChannelManager.h"
#include "timeline/ClipData.h"
#include "timeline/ClipTemplate.h"
#include "timeline/UndoManager.h"
#include "timeline/WaveFormTest.h"

namespace {

constexpr engine::Color kUnselected{1, 1, 1, 1};
constexpr engine::Color kSelected{0.5f, 0.5f, 0.5f, 1};

// Returns a view into the caller's text, so that text must outlive the result. Text of blanks
// alone comes back empty.
std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A clip without a body image is left unpainted, so callers need no test of their own.
void Paint(engine::Object* clip, engine::Color c) {
    if (ClipData* d = timeline::ClipOf(clip))
        if (engine::Image* body = d->Body()) body->SetColor(c);
}

}  // namespace

// A channel manager wired beforehand wins over the tag lookup.
void editmanager::Start() {
    if (!channelManager1) channelManager1 = GetRuntime().FindWithTag("ChannelMGR");
}

engine::AudioSource* editmanager::Source() const { return GetComponent<engine::AudioSource>(); }

std::int64_t editmanager::Length() const { return seqLenth ? seqLenth->Frames() : 0; }

// An unwired channel gives null just as an out-of-range number does, so callers test the result
// before using it.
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
    // The argument counts only when no input field is wired.
    const std::string typed = timer ? timer->GetText() : text;
    // A whole number of seconds; anything else (a fraction, letters, a number beyond an int)
    // reads 0, which starts nothing.
    SequenceTime = engine::ParseInt(Trimmed(typed)).value_or(0);
    engine::Log::Info("Timeline length: " + std::to_string(SequenceTime));
}

void editmanager::newTimelineStarter() {
    // The timeline keeps its length for the run.
    if (Started()) return;
    // Both limits are included: 30 and 600 start a timeline, while 29, 601 or the 0 of unreadable
    // text return here and leave the dialog open.
    if (SequenceTime < kShortestSeconds || SequenceTime > kLongestSeconds) return;
    RealStart();
}

void editmanager::RealStart() {
    if (NewSequenceManager) NewSequenceManager->SetActive(false);
    globalSample = timeline::kTimelineRate;
    // Widened before multiplying, so the product is formed in 64 bits. The clip has one channel,
    // so T serves both as its length in frames and as the top of the playhead's slider.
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
            // Source and slider are both back at 0 before the channels are asked to schedule their
            // clips below.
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
    // The slider decides where a pause leaves the source. playbackSwitch relies on this: a
    // playhead dragged during playback stops where the user put it, not where the sound had got
    // to.
    if (source && mainTime) source->SetTimeSamples(static_cast<std::int64_t>(mainTime->PreciseValue()));
    for (int k = 1; k <= 4; ++k)
        if (ChannelManager* c = Channel(k)) c->stopClipAudio();
    if (source) source->Pause();
    if (playerpauseBut) playerpauseBut->SetText("▶");
}

void editmanager::touchdown() {
    engine::Log::Info("tswitch");
    // While this is set FixedUpdate leaves the slider alone; otherwise it would pull the playhead
    // back to the source's position under the user's finger.
    playbackTouch = true;
}

void editmanager::playbackSwitch() {
    // The slider also changes when FixedUpdate moves it to follow playback. Those moves happen
    // with playbackTouch down and must not count as seeks, or playback would pause itself.
    if (!playbackTouch || !Started() || !mainTime) return;
    // Cleared so that the next play starts from the chosen point instead of rewinding to 0.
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
    // k counts from 1 and the array from 0: toger3 leaves index 2 alone and clears 0, 1 and 3.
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
    // The old clip is painted white before the new one turns gray, so selecting the same clip
    // twice still ends gray. A previous clip that has been destroyed reads as null and is skipped.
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
    // A source that is neither playing nor paused while playpauser is still set has run off the
    // end of the timeline clip.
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
    // Tells the next playpause to rewind, and keeps FixedUpdate showing the full length rather
    // than the source's own position.
    atEnd_ = true;
    if (mainTime) mainTime->SetValue(static_cast<double>(Length()));
}

// --- commands ----------------------------------------------------------------------------------

namespace {

engine::Image* GhostImage(engine::Object* ghost) { return ghost ? ghost->GetComponent<engine::Image>() : nullptr; }

void ShowBody(ClipData& c, bool shown) {
    if (engine::Image* body = c.Body()) body->SetEnabled(shown);
}

// A null picture clears whatever the body showed before.
void SetBodyPicture(ClipData& c, const std::shared_ptr<engine::Texture>& picture) {
    if (engine::Image* body = c.Body())
        body->SetPicture(picture ? std::make_shared<engine::Picture>(picture, "Thumbnail") : nullptr);
}

// The picture on a clip's body, shared by its copies.
std::shared_ptr<engine::Texture> BodyPicture(const ClipData& c) {
    engine::Image* body = c.Body();
    return body && body->GetPicture() ? body->GetPicture()->GetTexture() : nullptr;
}

}  // namespace

int editmanager::Target() const {
    const engine::Toggle* toggles[] = {tog1, tog2, tog3, tog4};
    for (int k = 1; k <= 4; ++k)
        if (toggles[k - 1] && toggles[k - 1]->IsOn()) return k;
    return 0;
}

// An object wired by hand wins; otherwise the channel manager's own object stands in.
engine::Object* editmanager::ChannelObjectOf(int k) const {
    engine::Object* given[] = {Channel1, Channel2, Channel3, Channel4};
    if (k < 1 || k > 4) return nullptr;
    if (given[k - 1]) return given[k - 1];
    ChannelManager* c = Channel(k);
    return c ? &c->GetObject() : nullptr;
}

ClipData* editmanager::Selected() const {
    ClipData* c = timeline::ClipOf(lastSelClip);
    // A deleted clip is hidden but still exists, so the weak reference alone would not rule it
    // out.
    return c && c->GetObject().ActiveSelf() ? c : nullptr;
}

void editmanager::toucherDown(float x) {
    isTouching = true;
    auto* in = GetRuntime().Service<engine::UiInput>();
    startmouseYPos = in ? in->PointerPosition().y : 0;
    // Turns the 0 to 100 press position into a fraction of the width: 25 gives 0.25, a grip a
    // quarter of the way in from the left edge.
    falseHandleRatio = x / 100.0f;
}

ClipData* editmanager::simpleImport(std::shared_ptr<engine::AudioClip> audio, std::shared_ptr<engine::Texture> picture) {
    ClipData* made = timeline::NewClip(*this, std::move(audio));
    if (!made) return nullptr;
    // Remembered so that DragImportPass can show this clip's body again when the pointer is let
    // go.
    clip = &made->GetObject();
    SetBodyPicture(*made, picture);
    ShowBody(*made, false);
    if (falseHandler) {
        // The ghost is as wide as the clip's handle times the window's scale: a handle 200 wide at
        // scale 1.5 gives 300.
        const float z = scaleSlide ? scaleSlide->Value() : 1.0f;
        const engine::Object* body = made->clipslide ? made->clipslide->HandleRect() : nullptr;
        const float w = body ? body->rect.sizeDelta.x : 0;
        falseHandler->rect.sizeDelta = {w * z, 75};
        if (engine::Image* g = GhostImage(falseHandler))
            g->SetPicture(picture ? std::make_shared<engine::Picture>(picture, "Thumbnail") : nullptr);
        falseHandler->SetActive(true);
    }
    return made;
}

void editmanager::attach(ClipData& made) {
    // The grip must be handed over before releaser runs, so that the clip already has it when it
    // is lifted.
    made.falseHandleRatio = falseHandleRatio;
    made.releaser();
}

void editmanager::trimDragImport() {
    // Disarmed before anything can refuse. A refused crop therefore reports once per press, not
    // again on each frame the pointer stays down.
    deltamouseYPos = 0;
    isTouching = false;
    if (!waver || !waver->Clip()) return;
    std::shared_ptr<engine::AudioClip> cut = waver->CropOrRefuse();
    if (!cut) return;
    // Drawn from the cut clip, and before the call below moves that clip away.
    std::shared_ptr<engine::Texture> picture = waver->GetWaveformTex(cut);
    if (ClipData* made = simpleImport(std::move(cut), std::move(picture))) {
        didAttach = true;
        attach(*made);
    }
}

void editmanager::DragImportPass() {
    auto* in = GetRuntime().Service<engine::UiInput>();
    if (!in) return;
    const bool held = in->PrimaryHeld();
    if (isTouching && held) {
        curmouseYPos = in->PointerPosition().y;
        deltamouseYPos = std::fabs(startmouseYPos - curmouseYPos);
    }
    if (didAttach && held && falseHandler) {
        const engine::Vec2 p = in->PointerPosition();
        // The pivot is the ghost's left edge; its width on screen includes the window's scale.
        falseHandler->SetWorldPivot({p.x - falseHandler->WorldRect().w * falseHandleRatio, p.y});
    }
    // Only vertical travel counts, in either direction, and exactly 25 is not yet enough.
    if (deltamouseYPos > kDragImportPixels && isTouching) {
        startmouseYPos = curmouseYPos = 0;
        trimDragImport();
    }
    if (in->PrimaryReleasedThisFrame()) {
        if (didAttach) {
            if (falseHandler) falseHandler->SetActive(false);
            if (ClipData* made = timeline::ClipOf(clip)) ShowBody(*made, true);
        }
        isTouching = didAttach = false;
        startmouseYPos = curmouseYPos = deltamouseYPos = 0;
    }
}

void editmanager::Update() {
    // trimDragImport drops isTouching once it starts, so didAttach is what keeps the pass running
    // until the release.
    if (!isTouching && !didAttach) return;
    DragImportPass();
}

UndoManager* editmanager::History() {
    // Looked up on first use and kept. When there is no undo manager the commands still work, but
    // record nothing.
    if (!undoer)
        if (engine::Object* o = GetRuntime().FindWithTag("UndoManager")) undoer = o->GetComponent<UndoManager>();
    return undoer;
}

// Undoes what simpleImport set up for a drag, since a pasted clip is placed at once and no finger
// will drop it.
void editmanager::Settle(ClipData& made) {
    // The placement before it (putBackAtPos) has already disarmed the drag.
    if (falseHandler) falseHandler->SetActive(false);
    ShowBody(made, true);
}

void editmanager::RecordAdd(ClipData& made) {
    if (UndoManager* u = History()) {
        // The two lists grow together: a 0 in globalUndo goes with an entry in clips, as the 2 in
        // dellastSelClip goes with one in del.
        u->clips.push_back(&made.GetObject());
        u->globalUndo.push_back(0);
    }
}

void editmanager::dellastSelClip() {
    ClipData* s = Selected();
    if (!s) return;
    if (ChannelManager* list = Channel(s->channelNum)) {
        list->Remove(s->GetObject());
        list->sorter();
    }
    if (UndoManager* u = History()) {
        u->del.push_back(&s->GetObject());
        u->globalUndo.push_back(2);
    }
    // Hidden, not destroyed, so that undo brings the same clip back; the selection goes with
    // it, so a second delete or a copy finds nothing.
    Deselect(s->GetObject());
    // Deselect has already painted the body white, so a clip brought back does not return in the
    // selected gray.
    s->GetObject().SetActive(false);
}

void editmanager::copyLastSelClip() {
    // Refers to the live clip and is no snapshot: a paste uses the audio, offset and picture the
    // clip has by then. With nothing selected, the earlier copy stays.
    if (ClipData* s = Selected()) copyClip = &s->GetObject();
}

void editmanager::pasteLastSelClip() { pasterImport(); }

void editmanager::pasterImport() {
    ClipData* c = timeline::ClipOf(copyClip);
    if (!c || !c->Source() || !mainTime) return;
    const int startOffset = c->startOffset;
    ClipData* n = simpleImport(c->Source()->Clip(), BodyPicture(*c));
    if (!n) return;
    // No target: channel 1, as the older paths do.
    const int k = Target() == 0 ? 1 : Target();
    // Raised for the playhead move below, because playbackSwitch ignores slider changes while it
    // is down. That seek also pauses a running playback.
    playbackTouch = true;
    // With the playhead at 10,000 and both offsets 4,000, the copy is placed at 14,000 and the
    // playhead moves on to 18,000, so the next paste goes to 22,000.
    n->putBackAtPos(startOffset + static_cast<int>(mainTime->PreciseValue()), k);
    Settle(*n);
    // The playhead moves past the copy (and the timeline clip with it), so that pasting again
    // lays the next copy right after it.
    mainTime->SetValue(mainTime->PreciseValue() + 2.0 * n->startOffset);
    playbackTouch = false;
    RecordAdd(*n);
}

void editmanager::import() {
    std::shared_ptr<engine::AudioClip> audio = auder ? auder->Clip() : nullptr;
    // The wired source's clip comes first and the panel's clip is the fallback, taken whole
    // without its crop range.
    if (!audio && waver) audio = waver->Clip();
    if (!audio || !mainTime) return;
    ClipData* n = timeline::NewClip(*this, std::move(audio));
    if (!n) return;
    clip = &n->GetObject();
    SetBodyPicture(*n, waver ? waver->texture : nullptr);
    const int k = Target() == 0 ? 1 : Target();
    n->putBackAtPos(static_cast<int>(mainTime->PreciseValue()) + n->startOffset, k);
    Settle(*n);
    RecordAdd(*n);
}

void editmanager::passterclip() { importClip(); }

void editmanager::importClip() {
    ClipData* c = timeline::ClipOf(copyClip);
    if (!c || !c->Source() || !mainTime) return;
    const int toggle = Target();
    // Only channel 1 as target uses the playhead. With the playhead at 10,000, an offset of 4,000
    // and the copied clip at 50,000, channel 1 gets 14,000, channel 3 gets 50,000, and no target
    // means 50,000 on channel 1.
    const double at = toggle == 1 ? mainTime->PreciseValue() + c->startOffset : c->Position();
    ClipData* n = timeline::NewClip(*this, c->Source()->Clip());
    if (!n) return;
    clip = &n->GetObject();
    SetBodyPicture(*n, BodyPicture(*c));
    n->putBackAtPos(static_cast<int>(at), toggle == 0 ? 1 : toggle);
    Settle(*n);
    RecordAdd(*n);
}
