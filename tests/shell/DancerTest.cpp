// The dancer: switched on it stands at its place, dancing while the transport plays and idle
// otherwise; its turn is absolute; a finger drags it at its depth; it stands in front of the
// windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiInput.h"
#include "shell/Dance.h"
#include "shell/Dancer.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"

using shell_testing::ShellFixture;

namespace {

struct DancerFixture : ShellFixture {
    Dance& dance = *app().GetScreen().dance;
    Dancer& figure = *dance.dancer.at(0);
    DancerFixture() {
        Tap("Dock Help");
        Seconds(1);
    }
    engine::Object& Body() { return figure.GetObject(); }
    std::string State() { return figure.anim->CurrentState(0); }
    const engine::Camera& Cam() { return *engine::Camera::Main(app().GetRuntime()); }
    engine::Vec3 OnScreen() { return Cam().WorldToScreenPoint(Body().WorldPosition()); }
};

}  // namespace

TEST(Dancer, SwitchedOnItDancesWhilePlayingIdlesWhenStoppedAndStandsAtItsPlace) {
    DancerFixture f;
    EXPECT_FALSE(f.Body().ActiveInHierarchy()) << "off at the start";
    f.gc().Play();
    ASSERT_TRUE(f.gc().isPlaying);
    f.Set("Dancer Switch", "on");
    EXPECT_TRUE(f.Body().ActiveInHierarchy());
    EXPECT_EQ(f.State(), "Dance1");

    // Moved away, switched off, the transport stopped: on again, it is back at its place, idle.
    f.Body().SetWorldPosition(f.dance.initPos + engine::Vec3{1.5f, -0.5f, 2});
    f.Set("Dancer Switch", "off");
    EXPECT_FALSE(f.Body().ActiveInHierarchy());
    f.gc().Stop();
    f.Set("Dancer Switch", "on");
    EXPECT_EQ(f.State(), "Idle");
    const engine::Vec3 at = f.Body().WorldPosition();
    EXPECT_NEAR(at.x, f.dance.initPos.x, 1e-5f);
    EXPECT_NEAR(at.y, f.dance.initPos.y, 1e-5f);
    EXPECT_NEAR(at.z, f.dance.initPos.z, 1e-5f);

    // The buttons choose the state whatever the transport does.
    f.Tap("Dancer Dance");
    EXPECT_EQ(f.State(), "Dance1");
    f.Tap("Dancer Idle");
    EXPECT_EQ(f.State(), "Idle");
}

TEST(Dancer, TheTurnIsAbsoluteAboutTheUpAxis) {
    DancerFixture f;
    f.Set("Dancer Switch", "on");
    f.Set("Dancer Turn", "90");
    f.Set("Dancer Turn", "45");
    const engine::Quat q = f.Body().WorldRotation();
    EXPECT_NEAR(engine::Angle(q, engine::Quat::AngleAxis(45, {0, 1, 0})), 0, 0.01f);
    EXPECT_NEAR(q.EulerYaw(), 45, 0.01f);
    // The figure's own place is not touched by a turn.
    EXPECT_NEAR(f.Body().WorldPosition().x, f.dance.initPos.x, 1e-5f);
}

TEST(Dancer, AScriptsDragLogsDownAndDragAndKeepsTheDepthAndTheGrabPoint) {
    DancerFixture f;
    f.Set("Dancer Switch", "on");
    f.Frames(2);
    const engine::Vec3 before = f.OnScreen();
    const auto log = f.app().DataFolder() / "dancer-log.txt";
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("drag Dancer -400 150\nlog " + log.string() + "\n"), 0);
    const engine::Vec3 after = f.OnScreen();
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    // The point under the finger stays under it: the figure moved as far as the finger did.
    EXPECT_NEAR(after.x - before.x, -400, 0.5f);
    EXPECT_NEAR(after.y - before.y, 150, 0.5f);

    const std::string text = engine::ReadWholeFile(log).value_or("");
    const size_t down = text.find("down\n");
    ASSERT_NE(down, std::string::npos) << text;
    EXPECT_NE(text.find("drag\n", down), std::string::npos) << text;
}

TEST(Dancer, SwitchedOnItStandsInFrontOfTheWindowsAndTakesTheirTouches) {
    DancerFixture f;
    f.gc().Stop();  // idle and facing the camera: its shirt shows in its own colour
    const engine::Vec3 p = f.Cam().WorldToScreenPoint(f.dance.initPos);
    const engine::Vec2 point{p.x, p.y};
    // Switched off, a window lies there.
    engine::UiInput& input = *f.app().GetRuntime().Service<engine::UiInput>();
    engine::Object* below = input.HitTest(point).object;
    ASSERT_NE(below, nullptr);
    f.Set("Dancer Switch", "on");
    f.Frames(1);
    engine::Object* hit = input.HitTest(point).object;
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsDescendantOf(&f.Body())) << hit->Name();

    const auto shot = f.app().DataFolder() / "dancer.png";
    ASSERT_EQ(f.app().Screenshot(shot.string()), "");
    std::string err;
    auto picture = engine::Texture::Load(shot, err);
    ASSERT_TRUE(picture) << err;
    // The screenshot is the canvas at 1920 x 1080, bottom row first.
    const engine::Color32 c = picture->GetPixel32(static_cast<int>(point.x), static_cast<int>(point.y));
    EXPECT_GT(c.r, 200) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_LT(c.g, 150);
    EXPECT_LT(c.b, 110);
}
