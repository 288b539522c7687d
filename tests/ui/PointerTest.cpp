// Pointer events: the order of a tap and of a drag, which object a press reaches, and the polled
// pointer, touch, selection and submit state.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

using namespace engine;

// Plays taps, drags, hovers and touches on a simulated 1920 x 1080 screen and checks which object
// receives them, in what order the events arrive, and what polling reports in each frame. Most
// tests append every callback to one log and compare it whole, so a missing, extra or misplaced
// event fails. Others ask HitTest directly or read the input's state after a Frame. Coordinates
// start at the bottom left with y growing upward, and the last tests reach objects in the 3D scene
// through a camera.
TEST(Pointer, TapOnAToggleDeliversDownThenTheChangeThenUpThenClick) {
    uitest::Screen s;
    Toggle& t = MakeToggle(s.Root(), "Cell", {100, 100, 60, 60}, "");
    std::vector<std::string> log;
    uitest::RecordPointer(t.GetObject(), log, false);
    // Writes to the same log as the recorder, which is what lets the test place the change between
    // down and up.
    t.OnValueChanged().AddListener([&](bool on) { log.push_back(on ? "on" : "off"); });
    s.Tap(t.GetObject());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "on", "up", "click"}));
}

TEST(Pointer, TapOnASliderPutsTheValueUnderTheFingerBetweenPressAndRelease) {
    uitest::Screen s;
    Slider& sl = MakeSlider(s.Root(), "Level", {100, 100, 400, 40}, 0, 1, 0);
    std::vector<std::string> log;
    sl.OnPress().AddListener([&] { log.push_back("press"); });
    // Rounded to whole hundredths, so that float noise cannot alter the text: 0.25 becomes "value
    // 25".
    sl.OnValueChanged().AddListener([&](float v) { log.push_back("value " + std::to_string(static_cast<int>(std::lround(v * 100)))); });
    sl.OnRelease().AddListener([&](float) { log.push_back("release"); });
    // The handle's slide area is inset by half a handle (16 units) on each side: 116..484.
    s.Tap(Vec2{116 + 368 * 0.25f, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"press", "value 25", "release"}));
    EXPECT_NEAR(sl.Value(), 0.25f, 1e-4f);
}

TEST(Pointer, DragDeliversBeginDragsAndEndAndItsStepsAddUpToThePath) {
    uitest::Screen s;
    Image& pad = MakeImage(s.Root(), "Pad", {100, 100, 800, 600});
    std::vector<std::string> log;
    Vec2 total{};
    auto& pe = uitest::RecordPointer(pad.GetObject(), log);
    // Sums the steps. The total must be the full path, so the movement that starts the drag has to
    // be part of the first delta and not be swallowed by the threshold.
    pe.OnDragged().AddListener([&](const PointerEventData& e) { total += e.delta; });
    s.Drag({200, 200}, {300, -50}, 6);
    std::vector<std::string> want{"down", "begin drag"};
    for (int i = 0; i < 6; ++i) want.push_back("drag");
    // The finger is lifted at (500, 150), still on the pad, so a click comes even after a drag,
    // and the end of the drag comes last.
    want.insert(want.end(), {"up", "click", "end drag"});
    EXPECT_EQ(log, want);
    EXPECT_NEAR(total.x, 300, 1e-3f);
    EXPECT_NEAR(total.y, -50, 1e-3f);
}

TEST(Pointer, MovementBelowTheThresholdIsNoDragAndStillATap) {
    uitest::Screen s;
    Image& pad = MakeImage(s.Root(), "Pad", {100, 100, 800, 600});
    std::vector<std::string> log;
    uitest::RecordPointer(pad.GetObject(), log);
    // The whole path, not each of its three steps, is one unit short of the threshold.
    s.Drag({200, 200}, {UiInput::kDragThreshold - 1, 0}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(Pointer, DragThatStartsOnAButtonInAScrollViewScrollsAndClicksNothing) {
    uitest::Screen s;
    ScrollRect& view = MakeScrollView(s.Root(), "List", {100, 100, 400, 300}, 900);
    // The content is 900 high in a view of 300, which leaves 600 to scroll. At position 1 the view
    // shows content heights 600 to 900, so the row is visible at its lower edge and can be
    // pressed.
    Button& row = MakeButton(*view.Content(), "Row", {0, 600, 380, 60}, "Row");
    int clicks = 0;
    std::vector<std::string> log;
    row.OnClick().AddListener([&] { ++clicks; });
    uitest::RecordPointer(row.GetObject(), log, false);
    ASSERT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1);
    Vec2 at = row.GetObject().WorldRect().Center();
    s.Drag(at, {0, 150});  // finger moves up: the content follows it
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));  // the up comes when the drag begins
    // Moving 150 of the 600 units takes the position from 1 to 0.75, and the scrollbar must
    // follow.
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-4f);
    EXPECT_NEAR(view.VerticalScrollbar()->Value(), 0.75f, 1e-4f);
    // A plain tap on the row still clicks it.
    s.Tap(row.GetObject());
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, LastSiblingIsHitFirstAndChildrenBeforeTheirParent) {
    uitest::Screen s;
    Image& a = MakeImage(s.Root(), "A", {100, 100, 200, 200});
    Image& b = MakeImage(s.Root(), "B", {150, 150, 200, 200});
    Image& inner = MakeImage(a.GetObject(), "Inner", {10, 10, 40, 40});
    // The first point lies in A (100 to 300) and B (150 to 350) but outside Inner, which covers
    // 110 to 150. The second lies in Inner and A but not in B, so it tests child against parent
    // alone.
    Vec2 overlap{200, 200}, innerPoint{130, 130};
    EXPECT_EQ(s.input.HitTest(overlap).object, &b.GetObject());
    EXPECT_EQ(s.input.HitTest(innerPoint).object, &inner.GetObject());
    // B now comes before A among the siblings and so lies beneath it.
    b.GetObject().SetAsFirstSibling();
    EXPECT_EQ(s.input.HitTest(overlap).object, &a.GetObject());
    EXPECT_EQ(s.input.HitTest({1000, 1000}).object, nullptr);
}

TEST(Pointer, WhatCannotBeHitLetsThePressThroughToWhatLiesBelow) {
    struct Case {
        const char* what;
        std::function<void(Object& top)> hide;
    };
    const Case cases[] = {
        {"inactive object", [](Object& top) { top.SetActive(false); }},
        {"inactive parent", [](Object& top) { top.Parent()->SetActive(false); }},
        {"disabled image", [](Object& top) { top.GetComponent<Image>()->SetEnabled(false); }},
        {"image that is no raycast target", [](Object& top) { top.GetComponent<Image>()->SetRaycastTarget(false); }},
    };
    for (const Case& c : cases) {
        uitest::Screen s;
        Button& below = MakeButton(s.Root(), "Below", {100, 100, 200, 100}, "");
        // Created after the button, so it and its child lie on top. The extra level lets one case
        // switch off a parent while the cover itself stays active.
        Object& holder = s.rt.CreateObject("Holder", &s.Root());
        PlaceAt(holder, {0, 0, 1920, 1080});
        Image& top = MakeImage(holder, "Top", {100, 100, 200, 100});
        int clicks = 0;
        below.OnClick().AddListener([&] { ++clicks; });
        // This tap shows that the cover blocks at all; without it a cover that never took a tap
        // would pass too.
        s.Tap(below.GetObject());
        EXPECT_EQ(clicks, 0) << c.what << ": the cover takes the tap while it is there";
        c.hide(top.GetObject());
        s.Tap(below.GetObject());
        EXPECT_EQ(clicks, 1) << c.what;
    }
}

TEST(Pointer, InactiveObjectsReceiveNothingEvenMidPress) {
    uitest::Screen s;
    Image& pad = MakeImage(s.Root(), "Pad", {100, 100, 200, 200});
    std::vector<std::string> log;
    uitest::RecordPointer(pad.GetObject(), log);
    s.Down({150, 150});
    // Happens between press and release, so the object that took the down gets neither an up nor a
    // click.
    pad.GetObject().SetActive(false);
    s.Up({150, 150});
    EXPECT_EQ(log, std::vector<std::string>{"down"});
}

TEST(Pointer, RectMaskHidesWhatLiesOutsideItFromThePointer) {
    uitest::Screen s;
    Image& window = MakeImage(s.Root(), "Window", {100, 100, 200, 200});
    window.GetObject().AddComponent<RectMask>();
    Image& spill = MakeImage(window.GetObject(), "Spill", {150, 0, 200, 50});  // reaches past the right edge
    // Spill covers x from 250 to 450 and its window ends at 300. The point at 280 lies in both;
    // the one at 380 is in Spill only and so hits nothing.
    EXPECT_EQ(s.input.HitTest({280, 120}).object, &spill.GetObject());
    EXPECT_EQ(s.input.HitTest({380, 120}).object, nullptr);
}

TEST(Pointer, OverlayCanvasWithHigherSortingOrderIsHitFirst) {
    uitest::Screen s;
    Canvas& front = MakeCanvas(s.rt, "Front");
    Image& low = MakeImage(s.Root(), "Low", {0, 0, 500, 500});
    Image& high = MakeImage(front.GetObject(), "High", {0, 0, 500, 500});
    // Front was created after the screen's own canvas, so losing here shows that the sorting order
    // decides and not the order of creation.
    front.SetSortingOrder(-1);
    EXPECT_EQ(s.input.HitTest({10, 10}).object, &low.GetObject());
    front.SetSortingOrder(1);
    EXPECT_EQ(s.input.HitTest({10, 10}).object, &high.GetObject());
}

TEST(Pointer, MouseHoverEntersAndExits) {
    uitest::Screen s;
    Image& pad = MakeImage(s.Root(), "Pad", {100, 100, 200, 200});
    std::vector<std::string> log;
    auto& pe = pad.GetObject().AddComponent<PointerEvents>();
    pe.OnEnter().AddListener([&](const PointerEventData& e) { log.push_back("enter " + std::to_string(int(e.position.y))); });
    pe.OnExit().AddListener([&](const PointerEventData&) { log.push_back("exit"); });
    s.Move({50, 50}, kMousePointer);
    s.Move({150, 170}, kMousePointer);
    // Still inside the pad, so it must not log a second enter; the one entry carries the height of
    // the first point inside, 170.
    s.Move({160, 180}, kMousePointer);
    s.Move({500, 500}, kMousePointer);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 170", "exit"}));
}

TEST(Pointer, SelectionFollowsPressesAndIsEmptyAfterATapOnNothingSelectable) {
    uitest::Screen s;
    Button& b = MakeButton(s.Root(), "Ok", {100, 100, 200, 80}, "Ok");
    MakeImage(s.Root(), "Picture", {600, 100, 200, 200});
    s.Tap(b.GetObject());
    EXPECT_EQ(s.input.CurrentSelection(), &b.GetObject());
    s.Tap({700, 200});  // a picture is no control
    EXPECT_EQ(s.input.CurrentSelection(), nullptr);
    s.Tap(b.GetObject().FindChild("Text")->WorldRect().Center());  // the label belongs to its button
    EXPECT_EQ(s.input.CurrentSelection(), &b.GetObject());
}

TEST(Pointer, TypedTextEndsWithTheSubmitKeyInTheSameFrame) {
    uitest::Screen s;
    InputField& f = MakeInputField(s.Root(), "Search", {100, 100, 400, 50}, "Search");
    std::vector<std::string> ends;
    bool submitSeen = false;
    // Asks for the submit state inside the callback, because a listener uses it to tell an edit
    // ended by the key from one ended by losing the focus. Both have to be visible in the same
    // frame.
    f.OnEndEdit().AddListener([&](const std::string& t) {
        ends.push_back(t);
        submitSeen = s.input.SubmitPressedThisFrame();
    });
    s.Tap(f.GetObject());
    ASSERT_TRUE(f.IsFocused());
    // Typing and corrections are fed before a single Frame and must apply in order: "kikc" loses
    // two letters to become "ki", and "ck ▶" completes it.
    s.input.TextInput("kikc");
    s.input.PressKey(KeyCode::Backspace);
    s.input.PressKey(KeyCode::Backspace);
    s.input.TextInput("ck ▶");
    s.Frame();
    EXPECT_EQ(f.GetText(), "kick ▶");
    s.input.PressKey(KeyCode::Backspace);  // removes the whole three-byte sign
    // Shares its Frame with the Backspace before it, so the text handed to the listener must
    // already lack the sign.
    s.input.PressKey(KeyCode::Return);
    s.Frame();
    EXPECT_EQ(ends, std::vector<std::string>{"kick "});
    EXPECT_TRUE(submitSeen);
    EXPECT_FALSE(f.IsFocused());
    EXPECT_EQ(s.input.CurrentSelection(), nullptr);
    s.Frame();
    EXPECT_FALSE(s.input.SubmitPressedThisFrame());
    // Typing without focus changes nothing.
    s.input.TextInput("x");
    s.Frame();
    EXPECT_EQ(f.GetText(), "kick ");
}

TEST(Pointer, TappingElsewhereEndsTheEditToo) {
    uitest::Screen s;
    InputField& f = MakeInputField(s.Root(), "Name", {100, 100, 400, 50});
    int ends = 0;
    f.OnEndEdit().AddListener([&](const std::string&) { ++ends; });
    s.Tap(f.GetObject());
    s.Tap({1500, 900});
    EXPECT_EQ(ends, 1);
    // The edit ended because the focus went away, so the submit key must not be reported.
    EXPECT_FALSE(s.input.SubmitPressedThisFrame());
}

TEST(Pointer, PrimaryButtonAndTouchesArePolledPerFrame) {
    uitest::Screen s;
    // Raw pointer events with hand-placed Frames, so that each phase of the touch can be looked at
    // on its own.
    s.input.PointerDown(0, {100, 100});
    s.Frame();
    EXPECT_TRUE(s.input.PrimaryPressedThisFrame());
    EXPECT_TRUE(s.input.PrimaryHeld());
    ASSERT_EQ(s.input.TouchCount(), 1);
    EXPECT_EQ(s.input.GetTouch(0).phase, TouchPhase::Began);
    s.input.PointerMove(0, {110, 130});
    s.Frame();
    EXPECT_FALSE(s.input.PrimaryPressedThisFrame());
    EXPECT_EQ(s.input.GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the frame before: from (100, 100) to (110, 130).
    EXPECT_EQ(s.input.GetTouch(0).deltaPosition, (Vec2{10, 30}));
    EXPECT_EQ(s.input.PointerPosition(), (Vec2{110, 130}));
    s.Frame();
    EXPECT_EQ(s.input.GetTouch(0).phase, TouchPhase::Stationary);
    // A frame without movement must reset the delta instead of repeating the last one.
    EXPECT_EQ(s.input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    s.input.PointerUp(0, {110, 130});
    s.Frame();
    EXPECT_TRUE(s.input.PrimaryReleasedThisFrame());
    EXPECT_FALSE(s.input.PrimaryHeld());
    EXPECT_EQ(s.input.TouchCount(), 1);  // the lifted finger is seen for one more frame
    s.Frame();
    EXPECT_EQ(s.input.TouchCount(), 0);
}

TEST(Pointer, TwoFingersMovingApartReportThePinch) {
    uitest::Screen s;
    s.input.PointerDown(0, {800, 500});
    s.input.PointerDown(1, {1100, 500});
    s.Frame();
    // A pinch may already be reported in the frame where the fingers land, but only with equal
    // distances; otherwise the landing itself would count as a zoom.
    EXPECT_FALSE(s.input.GetPinch().has_value() && s.input.GetPinch()->previousDistance != s.input.GetPinch()->distance);
    s.input.PointerMove(0, {750, 500});
    s.input.PointerMove(1, {1150, 500});
    s.Frame();
    auto pinch = s.input.GetPinch();
    ASSERT_TRUE(pinch);
    // The fingers were at 800 and 1100, 300 apart, and are now at 750 and 1150, 400 apart.
    EXPECT_FLOAT_EQ(pinch->previousDistance, 300);
    EXPECT_FLOAT_EQ(pinch->distance, 400);
    s.input.PointerDown(2, {100, 100});
    s.Frame();
    EXPECT_FALSE(s.input.GetPinch()) << "three fingers are no pinch";
}

namespace {
// A camera at the origin looking along +z.
Camera& MakeCamera(Runtime& rt) { return rt.CreateObject("Camera").AddComponent<Camera>(); }
}  // namespace

TEST(Pointer, PressAndDragReachA3DObjectThroughTheCamera) {
    uitest::Screen s;
    Camera& cam = MakeCamera(s.rt);
    Object& figure = s.rt.CreateObject("Figure");
    figure.transform.localPosition = {0, 0, 5};
    figure.AddComponent<BoxCollider>();
    std::vector<std::string> log;
    const Camera* seen = nullptr;
    Vec3 hitPoint;
    auto& pe = uitest::RecordPointer(figure, log);
    pe.OnDown().AddListener([&](const PointerEventData& e) {
        seen = e.camera;
        hitPoint = e.worldPosition;
    });
    // The middle of the screen, where the camera's view axis runs straight through the figure at
    // (0, 0, 5).
    Vec2 centre{960, 540};
    s.Drag(centre, {0, 40}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin drag", "drag", "drag", "up", "click", "end drag"}));
    EXPECT_EQ(seen, &cam);
    EXPECT_NEAR(hitPoint.z, 4.5f, 1e-4f);  // the near face of the unit box
    // Beside the box the press reaches nothing.
    log.clear();
    s.Tap(Vec2{100, 100});
    EXPECT_TRUE(log.empty());
}

TEST(Pointer, WorldSpaceCanvasTakesTapsWhereTheCameraShowsIt) {
    uitest::Screen s;
    MakeCamera(s.rt);
    Object& panel = s.rt.CreateObject("Panel3D");
    panel.AddComponent<Canvas>(RenderMode::WorldSpace);
    panel.rect.sizeDelta = {400, 300};
    panel.transform.localPosition = {1, 0, 10};
    // Shrinks the panel's 400 x 300 units to 4 x 3 in the world, a size that fits a distance of
    // 10.
    panel.transform.localScale = {0.01f, 0.01f, 0.01f};
    Button& b = MakeButton(panel, "Ok", {150, 100, 100, 100}, "Ok");  // centred on the panel
    int clicks = 0;
    b.OnClick().AddListener([&] { ++clicks; });
    auto at = UiInput::ScreenCenterOf(b.GetObject());
    ASSERT_TRUE(at);
    // The button's centre, (200, 150) on the panel, is the panel's own centre, so projecting the
    // panel's position must give the same screen point.
    Vec3 expected = Camera::Main(s.rt)->WorldToScreenPoint({1, 0, 10});
    EXPECT_NEAR(at->x, expected.x, 0.01f);
    EXPECT_NEAR(at->y, expected.y, 0.01f);
    s.Tap(*at);
    EXPECT_EQ(clicks, 1);
    // The way back: the screen point is turned into the button's own coordinates, where the centre
    // of a 100 x 100 rectangle is (50, 50).
    auto local = UiInput::ScreenToLocalInRect(b.GetObject(), *at);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 50, 0.01f);  // the button's pivot is its bottom-left corner
    EXPECT_NEAR(local->y, 50, 0.01f);
    // The flat canvas above it takes the same point first.
    MakeImage(s.Root(), "Cover", {0, 0, 1920, 1080});
    s.Tap(*at);
    // Still the one click from before, as the cover took the second tap.
    EXPECT_EQ(clicks, 1);
}
