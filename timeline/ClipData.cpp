/*
 * Moves one clip through dragging, lifting and dropping, with the slider's value as the single
 * source of its position. A change of value runs sliderChange, which clamps to the timeline, arms
 * the lift and starts the wall corrections against the neighbours in the channel's sorted list.
 * Update watches an armed clip for the vertical flick; releaser then takes it off its channel,
 * Follow keeps it under the pointer and putBack drops it. A drop joins a channel, sets the
 * position, sorts the list and then runs DropRules, in that order, because neighbours are found by
 * index.
 */
#include "timeline/ClipData.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInput.h"
#include "timeline/ChannelManager.h"
#include "timeline/UndoManager.h"
#include "timeline/editmanager.h"

namespace {

// Counts the nesting of the placement check: setting the position inside it runs it again,
// once for a clamp and once for a wall, never deeper.
struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
};
// Backstop for the recursion: a fifth nested sliderChange returns at once, so clamps and walls
// cannot call each other without end.
constexpr int kDeepestCheck = 4;

}  // namespace

void ClipData::Awake() {
    FindTags();
    clipslide = GetComponent<engine::Slider>();
    if (clipslide) {
        clipslide->OnPreciseValueChanged().AddListener([this](double) { sliderChange(); });
        clipslide->OnPress().AddListener([this] { holdDown(); });
        clipslide->OnRelease().AddListener([this](float) { holdUp(); });
    }
}

void ClipData::Start() { StartStep(); }

void ClipData::FindTags() {
    engine::Runtime& rt = GetRuntime();
    channel1 = rt.FindWithTag("Channel1");
    channel2 = rt.FindWithTag("Channel2");
    channel3 = rt.FindWithTag("Channel3");
    channel4 = rt.FindWithTag("Channel4");
    undoManager = rt.FindWithTag("UndoManager");
}

void ClipData::StartStep() {
    if (startStepDone_) return;
    startStepDone_ = true;
    // A new clip comes lifted (its maker says so before this step).
    if (isReleased) WakeUpdates();
    FindTags();
    channelManager1 = GetRuntime().FindWithTag("ChannelMGR");
    clipslide = GetComponent<engine::Slider>();
    if (!clipslide) return;
    startPos = static_cast<int>(Position() - startOffset);
    if (engine::Object* e = GetRuntime().FindWithTag("edit")) editer = e->GetComponent<editmanager>();
    // The new clip takes the selection, and the one that had it shows as unselected again.
    if (editer) editer->Select(this);
    // Position is the centre, so half the clip's length must fit on either side: with startOffset
    // 50,000 and a maximum of 1,000,000 the limits are 50,000 and 950,000.
    clipfrontLimit = startOffset;
    clipbackLimit = static_cast<int>(clipslide->PreciseMaxValue()) - startOffset;
    // Runs after the limits are set; with both still 0 it would clamp the clip to position 0.
    sliderChange();
}

double ClipData::Position() const { return clipslide ? clipslide->PreciseValue() : 0.0; }

engine::AudioSource* ClipData::Source() const { return GetComponent<engine::AudioSource>(); }

engine::Image* ClipData::Body() const {
    engine::Object* h = clipslide ? clipslide->HandleRect() : nullptr;
    return h ? h->GetComponent<engine::Image>() : nullptr;
}

engine::Object* ClipData::ChannelObject(int k) const {
    switch (k) {
        case 1: return channel1;
        case 2: return channel2;
        case 3: return channel3;
        case 4: return channel4;
        default: return nullptr;
    }
}

ChannelManager* ClipData::ChannelList(int k) const {
    engine::Object* o = ChannelObject(k);
    return o ? o->GetComponent<ChannelManager>() : nullptr;
}

UndoManager* ClipData::Undo() const { return undoManager ? undoManager->GetComponent<UndoManager>() : nullptr; }

void ClipData::RefreshEdges() {
    frontSamples = static_cast<float>(Position() - startOffset);
    endSamples = static_cast<float>(Position() + startOffset);
}

void ClipData::SetPosition(double v) {
    if (clipslide) clipslide->SetValue(v);
}

void ClipData::Disarm() {
    mayDrag = false;
    DragCount = 0;
}

void ClipData::sliderChange() {
    if (!clipslide || checkDepth_ >= kDeepestCheck) return;
    Depth depth(checkDepth_);
    RefreshEdges();
    const double pos = Position();
    if (pos < clipfrontLimit) {
        // The nested run that this triggers refreshes the edges again and does the remaining
        // steps, so this one stops here.
        SetPosition(clipfrontLimit);
        return;
    }
    if (pos > clipbackLimit) {
        SetPosition(clipbackLimit);
        return;
    }
    if (auto* in = GetRuntime().Service<engine::UiInput>(); in && in->PrimaryHeld()) {
        // Movement along the channel restarts the frame count, but startmouseYPos is taken only
        // when arming, so slow vertical drift still adds up until Disarm.
        DragCount = 0;
        if (!mayDrag) startmouseYPos = in->PointerPosition().y;
        mayDrag = true;
        WakeUpdates();
    }
    startPos = static_cast<int>(pos) - startOffset;
    if (editer && editer->playpauser) editer->playpause();
    if (editer) editer->Select(this);
    // A lifted clip passes neighbours freely; while putBack sets its position isReleased is still
    // true, so DropRules and not the walls settles overlaps.
    if (!isReleased) Walls();
}

// --- walls ---------------------------------------------------------------------------------

namespace {

struct Neighbours {
    ClipData* previous = nullptr;
    ClipData* next = nullptr;
};

// Takes the entries next to the clip's index, so the list must be sorted. A missing list or a clip
// not on it gives two nulls, an end of the list gives one.
Neighbours NeighboursIn(const ChannelManager* list, const engine::Object& clip) {
    Neighbours n;
    if (!list) return n;
    const int i = list->IndexOf(clip);
    if (i < 0) return n;
    if (i > 0) n.previous = timeline::ClipOf(list->clips[static_cast<size_t>(i - 1)]);
    if (i + 1 < static_cast<int>(list->clips.size())) n.next = timeline::ClipOf(list->clips[static_cast<size_t>(i + 1)]);
    return n;
}

// Edges in doubles: a float holds whole samples only up to 16,777,216 (380 s).
double Front(const ClipData& c) { return c.Position() - c.startOffset; }
double End(const ClipData& c) { return c.Position() + c.startOffset; }

}  // namespace

engine::Routine ClipData::WallRoutine(int channel, bool end) {
    if (end) EndWall(channel);
    else FrontWall(channel);
    co_await engine::NextFrame{};
}

engine::Routine ClipData::endCalc() { return WallRoutine(1, true); }
engine::Routine ClipData::frontCalc() { return WallRoutine(1, false); }
engine::Routine ClipData::endCalc2() { return WallRoutine(2, true); }
engine::Routine ClipData::frontCalc2() { return WallRoutine(2, false); }
engine::Routine ClipData::endCalc3() { return WallRoutine(3, true); }
engine::Routine ClipData::frontCalc3() { return WallRoutine(3, false); }
engine::Routine ClipData::endCalc4() { return WallRoutine(4, true); }
engine::Routine ClipData::frontCalc4() { return WallRoutine(4, false); }

void ClipData::Walls() {
    if (didWall || !IsActiveAndEnabled()) return;
    switch (channelNum) {
        case 1: StartRoutine(endCalc()); StartRoutine(frontCalc()); break;
        case 2: StartRoutine(endCalc2()); StartRoutine(frontCalc2()); break;
        case 3: StartRoutine(endCalc3()); StartRoutine(frontCalc3()); break;
        case 4: StartRoutine(endCalc4()); StartRoutine(frontCalc4()); break;
        default: break;  // on no channel: no walls
    }
}

// Pushes the clip left until its end meets the next clip's front: a centre at 450 with startOffset
// 100 ends at 550, and a next front at 500 moves it to 400. It holds still when it already touches
// or overlaps the previous clip, as moving would press it further into that one.
void ClipData::EndWall(int channel) {
    Neighbours n = NeighboursIn(ChannelList(channel), GetObject());
    if (!n.next) return;
    const double over = End(*this) - Front(*n.next);
    if (over > 0 && (!n.previous || Front(*this) - End(*n.previous) > 0)) SetPosition(Position() - over);
}

// The mirror of EndWall: under is negative on overlap, so subtracting it moves the clip right. A
// front at 280 against an end at 300 gives -20 and a move of +20.
void ClipData::FrontWall(int channel) {
    Neighbours n = NeighboursIn(ChannelList(channel), GetObject());
    if (!n.previous) return;
    const double under = Front(*this) - End(*n.previous);
    if (under < 0 && (!n.next || End(*this) - Front(*n.next) < 0)) SetPosition(Position() - under);
}

// --- drop rules ------------------------------------------------------------------------------

bool ClipData::DropRules() {
    Neighbours n = NeighboursIn(ChannelList(channelNum), GetObject());
    ClipData* P = n.previous;
    ClipData* N = n.next;
    // A neighbour that the clip exactly touches counts as clear, so nothing is accepted
    // overlapping.
    auto overlapsN = [&] { return N && End(*this) - Front(*N) > 0; };
    // These tests read the position on each call, so they give fresh answers after SetPosition; P
    // and N stay as found at the start.
    auto overlapsP = [&] { return P && Front(*this) - End(*P) < 0; };
    auto atFront = [&] { return Position() == static_cast<double>(clipfrontLimit); };
    auto atBack = [&] { return Position() == static_cast<double>(clipbackLimit); };
    // Moves the clip to its earlier channel or destroys it, so each use is followed by return
    // false without another test.
    auto goBack = [&] { putBackAtPos(prevValue, prevChannel); };

    // No room at an end of the timeline: at the back limit the clip cannot move right off P, and
    // at the front limit with no P it cannot move left off N.
    if ((atBack() && overlapsP()) || (atFront() && !P && overlapsN())) {
        engine::Log::Info("clipissamwhiched");
        goBack();
        return false;
    }
    if (overlapsP() && overlapsN()) {
        goBack();
        engine::Log::Info("sanwhich111ed");
        return false;
    }
    // Slides left to touch N. sliderChange clamps a move past the front limit, so reaching that
    // limit is taken as no room, an exact fit there included.
    if (overlapsN()) {
        SetPosition(Position() - (End(*this) - Front(*N)));
        if (atFront()) {
            goBack();
            return false;
        }
        if (overlapsP()) {
            goBack();
            engine::Log::Info("Litty");
            return false;
        }
    }
    if (overlapsP()) {
        SetPosition(Position() + (End(*P) - Front(*this)));
        if (atBack()) {
            goBack();
            return false;
        }
        if (overlapsN()) {
            goBack();
            engine::Log::Info("Litty");
            return false;
        }
    }
    return true;
}

bool ClipData::OverlapsNeighbour() const {
    Neighbours n = NeighboursIn(ChannelList(channelNum), GetObject());
    return (n.next && End(*this) - Front(*n.next) > 0) || (n.previous && Front(*this) - End(*n.previous) < 0);
}

// --- lifting and dropping ----------------------------------------------------------------------

void ClipData::JoinChannel(int k, bool spot) {
    engine::Object* channel = ChannelObject(k);
    ChannelManager* list = ChannelList(k);
    if (!channel || !list) return;
    channelNum = k;
    list->Add(GetObject());
    GetObject().SetParent(channel, false);
    if (spot) {
        engine::Object& o = GetObject();
        o.rect.anchorMin = o.rect.anchorMax = {0.5f, 0.5f};
        o.rect.pivot = {0.5f, 0.5f};
        // With the channel objects at kChannelObjectY each channel gives the same height: 68.75 -
        // 50 = 18.75 for channel 1, -156.25 + 175 = 18.75 for channel 4.
        o.rect.anchoredPosition = {0, channel->rect.anchoredPosition.y + timeline::kChannelSpot[k - 1]};
    }
}

void ClipData::LeaveChannel() {
    if (ChannelManager* list = ChannelList(channelNum)) {
        list->Remove(GetObject());
        list->sorter();
    }
}

namespace {

// The body sits where the slider's value puts it; while the clip is lifted, the handle's area
// moves so that the point the finger took stays under the finger (the clip's own pivot).
void ShowLifted(ClipData& c, bool lifted) {
    engine::Object* body = c.clipslide ? c.clipslide->HandleRect() : nullptr;
    engine::Object* area = body ? body->Parent() : nullptr;
    if (!area) return;
    if (!lifted) {
        area->rect.anchoredPosition = {0, 0};
        return;
    }
    const float t = c.clipslide->NormalizedValue();
    const float w = body->rect.sizeDelta.x;
    // The first term cancels the slider's offset of the body, the rest puts the grabbed point on
    // the pivot. With t 0.7, w 100 and ratio 0.25 the area moves by -200 + 50 - 25 = -175: the
    // body's centre goes from 200 to 25, its left edge to -25 and the grabbed point, 25 further,
    // to 0.
    area->rect.anchoredPosition = {-(t - 0.5f) * timeline::kTimelineWidth + w * 0.5f - c.falseHandleRatio * w, 0};
}

}  // namespace

void ClipData::releaser() {
    // Saved before the clip leaves its channel: prevValue and prevChannel are where a refused drop
    // returns it, prevMoveValue and prevMoveChannel go into the undo entry.
    prevValue = prevMoveValue = value = Place();
    prevChannel = prevMoveChannel = channelNum;
    isReleased = true;
    WakeUpdates();
    if (!channelManager1) channelManager1 = GetRuntime().FindWithTag("ChannelMGR");
    if (channelNum >= 1 && channelNum <= 4) LeaveChannel();
    if (channelManager1) GetObject().SetParent(channelManager1, true);
    Disarm();
    // The slider lets go of the finger: the clip now follows it as a whole.
    if (clipslide) clipslide->SetInteractable(false);
    ShowLifted(*this, true);
}

void ClipData::Follow() {
    auto* in = GetRuntime().Service<engine::UiInput>();
    if (!in) return;
    GetObject().SetWorldPivot(in->PointerPosition());
    ShowLifted(*this, true);
}

void ClipData::putBack() {
    if (!isReleased) return;
    if (!channelManager1) channelManager1 = GetRuntime().FindWithTag("ChannelMGR");
    if (!channelManager1 || !clipslide) return;
    const engine::Vec2 at = channelManager1->CanvasToLocal(GetObject().WorldPivot());
    // Maps x from -500..500 to 0..T, then steps back by the grabbed share of the clip's length.
    // With T 1,000,000, x 0, startOffset 50,000 and ratio 0.25, start is 500,000 - 25,000 =
    // 475,000 and the centre 525,000.
    const double T = clipslide->PreciseMaxValue();
    // Multiplied before dividing, so that a point on a whole sample gives that sample.
    const int start = static_cast<int>((static_cast<double>(at.x) + 500.0) * T / 1000.0) -
                      static_cast<int>(falseHandleRatio * 2.0f * static_cast<float>(startOffset));
    double target = static_cast<double>(start) + startOffset;
    const int k = timeline::ChannelAtHeight(at.y);
    JoinChannel(k, true);
    if (target >= clipbackLimit) {
        engine::Log::Info("clipisOver");
        target = clipbackLimit;
    } else if (target <= clipfrontLimit) {
        engine::Log::Info("clipisOver");
        target = clipfrontLimit;
    }
    SetPosition(target);
    if (ChannelManager* list = ChannelList(k)) list->sorter();
    // On false the clip has already been put back or destroyed, so no undo entry is made.
    if (!DropRules()) return;
    // A wall clamped at a limit may still leave it overlapping: it goes back (or, never
    // placed, away).
    if (OverlapsNeighbour()) {
        putBackAtPos(prevValue, prevChannel);
        return;
    }
    RecordDrop();
    isReleased = false;
    Disarm();
    if (clipslide) clipslide->SetInteractable(true);
    ShowLifted(*this, false);
}

void ClipData::RecordDrop() {
    dragging = true;
    if (UndoManager* u = Undo()) {
        // A channel of 0 means never placed. Such a clip pushes 0 and then 1 to globalUndo with
        // its present place in prevTrans; a clip moved from a channel pushes only 1, with the
        // place it came from.
        if (prevMoveChannel != 0) {
            engine::Log::Info("outdragged");
            u->prevTrans.emplace_back(static_cast<double>(prevMoveValue), prevMoveChannel, &GetObject());
        } else {
            engine::Log::Info(std::to_string(Place()));
            u->clips.push_back(&GetObject());
            u->globalUndo.push_back(0);
            u->prevTrans.emplace_back(static_cast<double>(Place()), channelNum, &GetObject());
        }
        u->globalUndo.push_back(1);
    }
    prevMoveValue = Place();
    prevMoveChannel = channelNum;
}

void ClipData::placeAtPos(int v, int chanNum) {
    if (chanNum >= 1 && chanNum <= 4 && ChannelObject(chanNum)) {
        JoinChannel(chanNum, true);
        // Set silently because JoinChannel has just appended the clip: the list is sorted first,
        // then sliderChange runs the checks with the right neighbours.
        if (clipslide) clipslide->SetValueWithoutNotify(v);
        if (ChannelManager* list = ChannelList(chanNum)) list->sorter();
        sliderChange();
        prevMoveValue = Place();
        prevMoveChannel = channelNum;
    }
    // Also reached for a channel outside 1 to 4, which ends the lifted state without placing the
    // clip.
    isReleased = false;
    Disarm();
    if (clipslide) clipslide->SetInteractable(true);
    ShowLifted(*this, false);
}

void ClipData::putBackAtPos(int v, int chanNum) {
    if (chanNum == 0) {
        engine::Log::Info("ok");
        if (editer) editer->Deselect(GetObject());
        GetRuntime().Destroy(&GetObject());
    }
    // Runs after the Destroy call too, so the clip is off its channel's list; placeAtPos then
    // skips the placing for channel 0.
    if (channelNum >= 1 && channelNum <= 4) LeaveChannel();
    placeAtPos(v, chanNum);
}

void ClipData::OnBeginDrag(const engine::PointerEventData& e) {
    const float w = Body() ? Body()->GetObject().rect.sizeDelta.x : 0;
    // The grabbed point as a share of the body's width: 20 in from the left of an 80 wide body
    // gives 0.25. Without a width it is 0, the left edge.
    falseHandleRatio = w > 0 ? DebugPoint(e) / w : 0;
}

void ClipData::OnEndDrag(const engine::PointerEventData&) {
    if (isReleased || channelNum == 0) return;
    dragging = true;
    engine::Log::Info("clipslide.value");
    if (UndoManager* u = Undo()) {
        u->prevTrans.emplace_back(static_cast<double>(prevMoveValue), prevMoveChannel, &GetObject());
        u->globalUndo.push_back(1);
    }
    engine::Log::Info("yesssir");
    prevMoveValue = Place();
    prevMoveChannel = channelNum;
}

engine::PointerKinds ClipData::HandledPointerKinds() const {
    return engine::PointerKind::BeginDrag | engine::PointerKind::EndDrag;
}

float ClipData::DebugPoint(const engine::PointerEventData& press) const {
    engine::Image* body = Body();
    if (!body) return 0;
    auto local = engine::UiInput::ScreenToLocalInRect(body->GetObject(), press.pressPosition);
    if (!local) return 0;
    // Measured from the body's left edge, so that the drop puts the clip's start that far
    // before the finger.
    return local->x - body->GetObject().LocalRect().x;
}

void ClipData::holdDown() {
    engine::Log::Info("lit");
    touching = true;
    WakeUpdates();
}

void ClipData::holdUp() { touching = false; }

void ClipData::Update() {
    // A clip at rest leaves the frame loop (a timeline holds a thousand); lifting, arming and
    // touching bring it back.
    if (!isReleased && !mayDrag && !touching) {
        SleepUpdates();
        return;
    }
    auto* in = GetRuntime().Service<engine::UiInput>();
    const bool held = in && in->PrimaryHeld();
    const bool released = in && in->PrimaryReleasedThisFrame();
    if (isReleased && (held || released)) {
        // Follow also runs in the release frame, so putBack reads the final pointer position.
        Follow();
        if (released) putBack();
    }
    if (mayDrag && held && !isReleased) {
        ++DragCount;
        curmouseYPos = in->PointerPosition().y;
        deltamouseYPos = startmouseYPos - curmouseYPos;
        // Either direction counts, and exactly 60 is not enough: from 300 to 240 the clip stays,
        // to 239 it lifts.
        if (std::fabs(deltamouseYPos) > kLiftPixels) releaser();
    }
    // Checked after the lift test, so the 21st held frame without a change of position can still
    // lift before the clip disarms; a later change arms it from a new height.
    if (DragCount > kArmFrames) Disarm();
    if (!isReleased && released) Disarm();
    if (touching && in) {
        currentPositon = in->PointerPosition().y;
        deltaPositon = currentPositon - lastPositon;
        lastPositon = currentPositon;
        totalPos += deltaPositon;
        engine::Log::Info("lit " + std::to_string(totalPos));
    }
}
