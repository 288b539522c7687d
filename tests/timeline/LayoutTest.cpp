// The timeline window as a musician sees it with clips on every lane: every text whole, every
// clip inside its lane and clear of its neighbours, the lanes inside the window.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

}  // namespace

TEST(TimelineWindow, ClipsLieInsideTheirLanesAndEveryTextIsWhole) {
    TimelineApp t;
    t.OpenWindow();
    const int second = 44'100;
    for (int k = 1; k <= 4; ++k) {
        // One at each end of the lane and two touching in the middle, one of them at 48 kHz.
        t.Place(k, 0, 3 * second);
        t.Place(k, 10 * second, 2 * second);
        t.Place(k, 12 * second, 2 * 48'000, 48'000);
        t.Place(k, t.T() - 4 * second, 4 * second);
    }
    t.f.Frames(2);
    const std::filesystem::path shot = std::filesystem::path(QS_TEST_BINARY_DIR) / "timeline-window.png";
    ASSERT_EQ(t.f.app().Screenshot(shot.string()), "");  // drawing fits the texts

    engine::Runtime& rt = t.f.app().GetRuntime();
    engine::Object& window = *rt.Find("Timeline Window");
    for (engine::Text* text : window.GetComponentsInChildren<engine::Text>())
        if (text->IsActiveAndEnabled()) {
            EXPECT_EQ(text->ShownText(), text->GetText()) << text->GetObject().Name();
        }
    const engine::Rect shown = window.WorldRect();
    for (int k = 1; k <= 4; ++k) {
        const engine::Rect lane = rt.Find("Lane " + std::to_string(k))->WorldRect();
        EXPECT_TRUE(Inside(lane, shown)) << k;
        float lastEnd = lane.x;
        ASSERT_EQ(t.Channel(k).clips.size(), 4u);
        for (auto& w : t.Channel(k).clips) {
            const engine::Rect body = timeline::ClipOf(w)->Body()->GetObject().WorldRect();
            EXPECT_TRUE(Inside(body, lane)) << k << " " << body.x << "," << body.y << " " << body.w << "x" << body.h;
            EXPECT_GE(body.x, lastEnd - 0.01f) << k;
            lastEnd = body.x + body.w;
        }
    }
}
