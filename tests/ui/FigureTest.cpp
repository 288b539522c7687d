// The decorative figures' engine parts: meshes and colliders set above the canvases draw over
// them and take touches before them, and the animation player's looping keyframed turns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// A red box standing at the middle of the screen, set above the canvases or not, and a green
// picture covering the whole flat canvas.
struct BoxOverCanvas {
    uitest::Screen s;
    Object* box = nullptr;
    std::vector<std::string> log;
    explicit BoxOverCanvas(bool above) {
        s.rt.CreateObject("Camera").AddComponent<Camera>();
        MakeImage(s.Root(), "Cover", {0, 0, 1920, 1080}, Color::Green());
        box = &s.rt.CreateObject("Box");
        box->transform.localPosition = {0, 0, 5};
        auto& mr = box->AddComponent<MeshRenderer>();
        mr.SetMesh(std::make_shared<Mesh>(Mesh::Box({1, 1, 1})));
        mr.SetColor(Color::Red());
        mr.SetAboveCanvases(above);
        box->AddComponent<BoxCollider>().SetAboveCanvases(above);
        uitest::RecordPointer(*box, log);
        s.Frame();
    }
};

Color32 CentrePixel(uitest::Screen& s) {
    std::string err;
    auto r = Renderer::CreateHeadless(1920, 1080, err);
    EXPECT_TRUE(r) << err;
    DrawScreen(s.rt, *r);
    return r->ReadPixels()[static_cast<size_t>(540) * 1920 + 960];
}

}  // namespace

TEST(Figure, AMeshAboveTheCanvasesDrawsOverThemAndIsTouchedFirst) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    struct Case {
        bool above, active;
        Color32 seen;
        bool touched;
    } cases[] = {
        {false, true, green, false},  // the scene behind the canvases: covered
        {true, true, red, true},      // above them: seen and touched
        {true, false, green, false},  // switched off: neither
    };
    for (const Case& c : cases) {
        BoxOverCanvas f(c.above);
        f.box->SetActive(c.active);
        EXPECT_EQ(CentrePixel(f.s), c.seen) << c.above << c.active;
        EXPECT_EQ(f.s.input.HitTest({960, 540}).object, c.touched ? f.box : f.s.Root().Child(0)) << c.above << c.active;
        f.s.Tap(Vec2{960, 540});
        EXPECT_EQ(f.log.empty(), !c.touched) << c.above << c.active;
    }
}

namespace {

// An arm: a shoulder joint under the player's object, with an elbow below it.
struct Arm {
    uitest::Screen s;
    Object* root = nullptr;
    Object* shoulder = nullptr;
    Object* elbow = nullptr;
    Animator* anim = nullptr;
    Arm() {
        root = &s.rt.CreateObject("Figure");
        shoulder = &s.rt.CreateObject("Shoulder", root);
        elbow = &s.rt.CreateObject("Elbow", shoulder);
        anim = &root->AddComponent<Animator>();
        // One second: the shoulder turns 0 -> 90 -> back to 0 about x; the elbow is held.
        anim->AddState({"Wave", 1.0, {JointTrack{"Shoulder", {{0, {0, 0, 0}}, {0.5, {90, 0, 0}}}}}});
        anim->AddState({"Hold", 1.0, {JointTrack{"Elbow", {{0, {0, 0, 30}}}}}});
        s.Frame();
    }
    float ShoulderDegrees() const { return Angle(Quat::Identity(), shoulder->transform.localRotation); }
    void RunSeconds(double seconds) { s.rt.RunFor(SecondsToTicks(seconds), TicksPerFrame(60)); }
};

}  // namespace

TEST(Animator, AStateLoopsThroughItsKeysAndAnnouncesItsNextPose) {
    Arm a;
    a.anim->Play("Wave");
    EXPECT_EQ(a.anim->CurrentState(), "Wave");
    EXPECT_NEAR(a.ShoulderDegrees(), 0, 1e-3f);
    a.RunSeconds(0.5);
    EXPECT_NEAR(a.ShoulderDegrees(), 90, 1.5f);  // poses change 30 times a second
    a.RunSeconds(0.25);
    EXPECT_GT(a.ShoulderDegrees(), 20);  // on the way back to the first key
    EXPECT_LT(a.ShoulderDegrees(), 70);
    a.RunSeconds(0.75);  // 1.5 s: the second loop's top
    EXPECT_NEAR(a.ShoulderDegrees(), 90, 1.5f);
    // Each frame says when the next pose is due, within one pose's time.
    const double due = a.s.rt.ExpectedChange() - a.s.rt.Time();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 1.0 / Animator::kPosesPerSecond + 1e-9);
    // Playing the state that plays goes on as it is.
    a.anim->Play("Wave");
    EXPECT_NEAR(a.ShoulderDegrees(), 90, 1.5f);
}

TEST(Animator, LayersStackAndUnknownStatesChangeNothing) {
    Arm a;
    a.anim->Play("Wave", 0);
    a.anim->Play("Hold", 1);
    a.RunSeconds(0.5);
    EXPECT_EQ(a.anim->CurrentState(0), "Wave");
    EXPECT_EQ(a.anim->CurrentState(1), "Hold");
    EXPECT_NEAR(a.ShoulderDegrees(), 90, 1.5f);  // layer 1 leaves the shoulder to layer 0
    EXPECT_NEAR(Angle(Quat::Identity(), a.elbow->transform.localRotation), 30, 1e-3f);

    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    a.anim->Play("Dance9");
    a.anim->Play("Wave", Animator::kLayers);
    a.anim->AddState({"Empty", 0, {}});
    Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(a.anim->CurrentState(0), "Wave");
    EXPECT_FALSE(a.anim->HasState("Empty"));
    EXPECT_EQ(a.anim->CurrentState(2), "");
}

TEST(Animator, AHiddenFigureAnnouncesNothing) {
    Arm a;
    a.anim->Play("Wave");
    a.root->SetActive(false);
    a.RunSeconds(0.1);
    EXPECT_EQ(a.s.rt.ExpectedChange(), std::numeric_limits<double>::infinity());
}
