// The real screen in a window on a small display (an X server without a screen, 900 x 700): the
// window takes the whole usable area, and every label of the windows open at start reads whole,
// drawn at a size that reads on that display.
#include <gtest/gtest.h>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QS_HAVE_LSAN 1
#endif

#include "../support/AppFixture.h"
#include "../support/Xvfb.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"

namespace {

// The X and GL client libraries keep allocations until the process ends; they are not ours.
struct IgnoreLibraryLeaks {
#ifdef QS_HAVE_LSAN
    IgnoreLibraryLeaks() { __lsan_disable(); }
    ~IgnoreLibraryLeaks() { __lsan_enable(); }
#endif
};

void CollectTexts(engine::Object& o, std::vector<engine::Text*>& out) {
    if (!o.ActiveSelf()) return;
    if (auto* t = o.GetComponent<engine::Text>()) out.push_back(t);
    for (int i = 0; i < o.ChildCount(); ++i) CollectTexts(*o.Child(i), out);
}

}  // namespace

TEST(SmallDisplay, EveryLabelOfTheStartWindowsReadsWholeAt900x700) {
    testing_support::AppFixture f;
    testsupport::Xvfb x("900x700");
    if (!x.Absent().empty()) GTEST_SKIP() << "no X server for the window test: " << x.Absent();
    std::vector<engine::Color32> pixels;
    std::vector<engine::Text*> texts;
    float scale = 0;
    {
        [[maybe_unused]] IgnoreLibraryLeaks ignore;
        setenv("DISPLAY", x.Display().c_str(), 1);
        ASSERT_EQ(SDL_VideoInit("x11"), 0) << SDL_GetError();
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
        const App::WindowSize size = App::StartWindowSize(usable.w, usable.h);
        EXPECT_EQ(size.width, usable.w);
        EXPECT_EQ(size.height, usable.h);
        std::string err;
        {
            auto screenWindow = engine::Renderer::CreateWindowed("Quorlan Sorvane", size.width, size.height, err);
            ASSERT_TRUE(screenWindow) << err;
            scale = screenWindow->Scale();
            engine::DrawScreen(f.app().GetRuntime(), *screenWindow, {0.11f, 0.12f, 0.14f, 1});
            pixels = screenWindow->ReadPixels();
            screenWindow->Present();
            const char* out = std::getenv("QS_SCREENSHOT_DIR");
            if (out) screenWindow->SavePng(std::filesystem::path(out) / "small-display.png");
            for (const char* name : {"Sequencer Window", "Note Window", "Tools Window", "Effects Window"}) {
                texts.clear();
                engine::Object* window = f.app().Resolve(name);
                ASSERT_TRUE(window) << name;
                CollectTexts(*window, texts);
                ASSERT_FALSE(texts.empty()) << name;
                for (engine::Text* t : texts) {
                    if (t->GetText().empty() || !t->GetObject().ActiveInHierarchy()) continue;
                    SCOPED_TRACE(std::string(name) + ": " + t->GetObject().Name());
                    // Drawn whole: not shortened to fit its place at this size.
                    EXPECT_EQ(t->ShownText(), t->GetText());
                }
            }
        }
        SDL_VideoQuit();
    }
    // A 22-unit label stands at least 9 pixels high.
    EXPECT_GE(22 * scale, 9.0f);
    ASSERT_FALSE(pixels.empty());
}
