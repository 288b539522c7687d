// The window renderer on an X server without a screen (Xvfb, started here): pictures wider than
// any graphics card takes in one texture draw in the window as in the memory renderer, with no
// seams between their tiles.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <memory>
#include <string>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QS_HAVE_LSAN 1
#endif

#include "../support/Xvfb.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// 72,000 x 40: 24 colour bands of 3,000 pixels, green on in every other run of 50 columns, so
// a misplaced tile or a wrong source offset changes what a pixel shows.
std::shared_ptr<Texture> Waveform() {
    auto t = std::make_shared<Texture>(72'000, 40);
    for (int x = 0; x < t->Width(); ++x) {
        Color band = HsvToRgb(static_cast<float>(x / 3000) / 24.0f, 0.9f, 0.9f, 1);
        Color32 c = ToColor32(band);
        c.g = (x / 50) % 2 ? 255 : 0;
        for (int y = 0; y < t->Height(); ++y) t->SetPixel32(x, y, y < 20 ? c : Color32{0, 0, 255, 255});
    }
    return t;
}

void DrawScene(Renderer& r, const Texture& wave) {
    r.BeginFrame(Color::Black());
    r.DrawTexture(wave, {0, 0, 72'000, 40}, {0, 700, 1920, 300});          // the whole picture
    r.DrawTexture(wave, {4000, 0, 200, 40}, {0, 350, 1920, 300});          // across the first tile's end
    r.DrawTexture(wave, {70'000, 10, 2000, 20}, {100, 20, 1700, 300});     // the last, partial tile
}

double ShareDiffering(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        auto d = [](int x, int y) { return std::abs(x - y) > 8; };
        if (d(a[i].r, b[i].r) || d(a[i].g, b[i].g) || d(a[i].b, b[i].b)) ++n;
    }
    return static_cast<double>(n) / static_cast<double>(a.size());
}

// The X and GL client libraries keep allocations until the process ends (and some of those
// live in driver modules unloaded by then); they are not ours to free, so the leak checker
// skips what is allocated while a window is open.
struct IgnoreLibraryLeaks {
#ifdef QS_HAVE_LSAN
    IgnoreLibraryLeaks() { __lsan_disable(); }
    ~IgnoreLibraryLeaks() { __lsan_enable(); }
#endif
};

}  // namespace

// An X server of the test's own, SDL's video on it; windows are closed before TearDown. Each
// test runs with the renderer the window chooses (on an X server without a screen: software
// into the window's own pixels) and again with OpenGL asked for by name (the kept texture).
class WindowRenderer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!x.Absent().empty()) GTEST_SKIP() << "no X server for the window test: " << x.Absent();
        setenv("DISPLAY", x.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ignore = std::make_unique<IgnoreLibraryLeaks>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        started = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (started) SDL_Quit();
        ignore.reset();
    }
    // The window, or null with the test skipped when the renderer asked for is not there.
    std::unique_ptr<Renderer> Open(const char* title) {
        std::string err;
        auto w = Renderer::CreateWindowed(title, 1920, 1080, err);
        EXPECT_TRUE(w) << err;
        if (!w) return nullptr;
        SDL_RendererInfo info;
        EXPECT_EQ(SDL_GetRendererInfo(w->Sdl(), &info), 0) << SDL_GetError();
        const std::string asked = GetParam();
        if (asked.empty()) {
            EXPECT_STREQ(info.name, "software");
        } else if (asked != info.name) {
            return nullptr;
        }
        return w;
    }
    testsupport::Xvfb x;
    std::unique_ptr<IgnoreLibraryLeaks> ignore;
    bool started = false;
};

TEST_P(WindowRenderer, WidePictureDrawsAsInTheMemoryRenderer) {
    auto wave = Waveform();
    std::vector<Color32> window, memory;
    {
        std::string err;
        auto w = Open("wide picture");
        if (!w) GTEST_SKIP() << "no " << GetParam() << " renderer";
        ASSERT_EQ(w->OutputWidth(), 1920);
        ASSERT_EQ(w->OutputHeight(), 1080);
        DrawScene(*w, *wave);
        // Through the graphics card in tiles; in software straight from its pixels.
        if (*GetParam()) {
            EXPECT_GE(w->TileCount(*wave), 72'000 / w->TileSide());
        }
        window = w->ReadPixels();
        w->Present();
        auto m = Renderer::CreateHeadless(1920, 1080, err);
        ASSERT_TRUE(m) << err;
        DrawScene(*m, *wave);
        memory = m->ReadPixels();
    }
    ASSERT_EQ(window.size(), memory.size());
    // The two scale by nearest pixels, each rounding its own way at a band's edge: a few
    // columns may differ, a misplaced tile would differ over whole bands.
    EXPECT_LT(ShareDiffering(window, memory), 0.01);
    // And the window shows the picture at all (not a black screen): the first band's top half.
    Color32 first = window[static_cast<size_t>(1080 - 950) * 1920 + 10];
    EXPECT_EQ(first, memory[static_cast<size_t>(1080 - 950) * 1920 + 10]);
    EXPECT_NE(first, (Color32{0, 0, 0, 255}));
}

namespace {

// A panel, a clipped row of cells and a step marker at `step`; `extra` adds one more rectangle.
void MarkerScene(Renderer& r, int step, bool extra) {
    r.BeginFrame(Color::Black());
    r.FillRect({100, 100, 1700, 800}, {0.2f, 0.2f, 0.25f, 1});
    r.PushClip({150, 400, 1500, 200});
    for (int i = 0; i < 16; ++i) r.FillRect({120 + 100 * static_cast<float>(i), 420, 90, 160}, {0.8f, 0.4f, 0.1f, 0.8f});
    r.PopClip();
    r.FillRect({150 + 90 * static_cast<float>(step), 620, 80, 20}, {1, 1, 1, 0.7f});
    if (extra) r.FillRect({1500, 200, 100, 100}, {0, 1, 0, 1});
}

void Show(Renderer& r, int step, bool extra, bool limit) {
    r.BeginFingerprint();
    MarkerScene(r, step, extra);
    r.EndFingerprint();
    if (limit) r.LimitNextFrameToChanges();
    MarkerScene(r, step, extra);
    r.Present();
}

}  // namespace

// The window keeps its picture between frames: a frame that changed only the marker redraws the
// marker's old and new places, and the window then shows what a whole redraw would.
TEST_P(WindowRenderer, AFrameRedrawsOnlyWhatChanged) {
    {
        auto w = Open("changes");
        if (!w) GTEST_SKIP() << "no " << GetParam() << " renderer";
        const float whole = static_cast<float>(w->OutputWidth() * w->OutputHeight());
        Show(*w, 0, false, true);  // nothing on the screen yet: all of it
        EXPECT_EQ(w->LastFrameArea().w * w->LastFrameArea().h, whole);
        Show(*w, 1, false, true);
        const Rect area = w->LastFrameArea();
        // The marker's two places (150..320 x 440..460 from the top), and a pixel around.
        EXPECT_LE(area.x, 150);
        EXPECT_GE(area.x + area.w, 320);
        EXPECT_LE(area.y, 440);
        EXPECT_GE(area.y + area.h, 460);
        EXPECT_LT(area.w * area.h, whole / 100);
        std::vector<Color32> limited = w->ReadPixels();
        Show(*w, 1, false, false);
        EXPECT_EQ(w->LastFrameArea().w * w->LastFrameArea().h, whole);
        EXPECT_EQ(limited, w->ReadPixels());

        // A call more or less does not line up with the frame shown: all of it again.
        Show(*w, 1, true, true);
        EXPECT_EQ(w->LastFrameArea().w * w->LastFrameArea().h, whole);
        // From there the next step is limited again, and still shows the whole frame.
        Show(*w, 5, true, true);
        EXPECT_LT(w->LastFrameArea().w * w->LastFrameArea().h, whole / 20);
        limited = w->ReadPixels();
        Show(*w, 5, true, false);
        EXPECT_EQ(limited, w->ReadPixels());
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowRenderer, ::testing::Values("", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "chosen");
                         });
