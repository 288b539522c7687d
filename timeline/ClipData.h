#pragma once
// One clip on the timeline. The clip object is a slider as wide as the whole timeline whose
// value, the clip's position, is the clip's centre in timeline samples; the slider's handle is
// the clip's body. The clip is dragged along its channel (walls hold it off its neighbours), a
// quick vertical flick lifts it, the lifted clip follows the finger and is dropped onto the
// channel under it when the finger comes up, where the drop rules accept it or send it back.
// Every accepted move goes into the timeline's undo history.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/ui/Pointer.h"

namespace engine {
class AudioSource;
class Image;
class Slider;
}  // namespace engine

class ChannelManager;
class UndoManager;
class editmanager;

class ClipData : public engine::Component, public engine::PointerHandler {
public:
    int startOffset = 0;
    int startPos = 0;
    int channelNum = 0;
    engine::Slider* clipslide = nullptr;
    editmanager* editer = nullptr;
    bool touching = false;
    float currentPositon = 0, deltaPositon = 0, lastPositon = 0, totalPos = 0;
    bool mayDrag = false;
    int DragCount = 0;
    float startmouseYPos = 0;
    float curmouseYPos = 0, deltamouseYPos = 0;
    bool isReleased = false;
    engine::Object* channelManager1 = nullptr;
    engine::Object* channel1 = nullptr;
    engine::Object* channel2 = nullptr;
    engine::Object* channel3 = nullptr;
    engine::Object* channel4 = nullptr;
    int clipfrontLimit = 0;
    int clipbackLimit = 0;
    int value = 0;
    engine::Object* undoManager = nullptr;
    float endSamples = 0;
    float frontSamples = 0;
    float falseHandleRatio = 0;
    bool didWall = false;
    int prevValue = 0, prevChannel = 0;
    int prevMoveValue = 0, prevMoveChannel = 0;
    bool dragging = false;
    float offsetRatio = 1;

    // The vertical movement that lifts a clip, in screen pixels (more than this), and the frames
    // after the last change of position within which it must come.
    static constexpr float kLiftPixels = 60;
    static constexpr int kArmFrames = 20;

    void sliderChange();
    void releaser();
    void putBack();
    void putBackAtPos(int value, int chanNum);
    void placeAtPos(int value, int chanNum);
    float DebugPoint(const engine::PointerEventData& press) const;
    void holdDown();
    void holdUp();
    // The start step (before the first frame); a creator may run it at once. Runs once.
    void StartStep();

    // The wall corrections of channels 1 to 4, as one-frame timed routines.
    engine::Routine endCalc();
    engine::Routine frontCalc();
    engine::Routine endCalc2();
    engine::Routine frontCalc2();
    engine::Routine endCalc3();
    engine::Routine frontCalc3();
    engine::Routine endCalc4();
    engine::Routine frontCalc4();

    // The position (the slider's value) and the clip's place.
    double Position() const;
    int Place() const { return static_cast<int>(Position()); }
    int Length() const { return 2 * startOffset; }
    engine::AudioSource* Source() const;
    engine::Image* Body() const;
    engine::Object* ChannelObject(int k) const;
    ChannelManager* ChannelList(int k) const;
    // Front and end from the position, as the rules compare them.
    void RefreshEdges();

    engine::PointerKinds HandledPointerKinds() const override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindTags();
    void Disarm();
    // Sets the position; the placement check runs again through the slider's notification.
    void SetPosition(double v);
    void Walls();
    void EndWall(int channel);
    void FrontWall(int channel);
    engine::Routine WallRoutine(int channel, bool end);
    // The drop rules; true when the drop is accepted where the clip now lies.
    bool DropRules();
    bool OverlapsNeighbour() const;
    void RecordDrop();
    void JoinChannel(int k, bool spot);
    void LeaveChannel();
    void Follow();
    UndoManager* Undo() const;

    bool startStepDone_ = false;
    int checkDepth_ = 0;
};
