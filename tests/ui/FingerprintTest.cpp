// The screen's fingerprint: the same for an unchanged screen, different after any change that
// shows, and drawing nothing itself.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Checks that ScreenFingerprint gives a stable number for an unchanged screen, gives another one
// after each edit in a table of visible changes, and leaves the renderer's pixels as they were.
// Each test builds its own Scene: a red box, a textured picture and a label, laid out by one
// Frame, with a small headless renderer. Print can then be called before and after an edit, with a
// Frame in between wherever two numbers are compared.
struct Scene {
    uitest::Screen s;
    std::unique_ptr<Renderer> r;
    Image* box = nullptr;
    Image* pic = nullptr;
    Text* label = nullptr;
    std::shared_ptr<Texture> tex = std::make_shared<Texture>(8, 8, Color32{10, 20, 30, 255});

    Scene() {
        std::string err;
        r = Renderer::CreateHeadless(192, 108, err);
        box = &MakeImage(s.Root(), "Box", {100, 100, 200, 100}, Color::Red());
        pic = &MakeImage(s.Root(), "Pic", {400, 100, 200, 100});
        pic->SetPicture(std::make_shared<Picture>(tex));
        label = &MakeText(s.Root(), "Label", {700, 100, 400, 100}, "0:00", 40, Color::White());
        s.Frame();
    }
    std::uint64_t Print() { return ScreenFingerprint(s.rt, *r); }
};

}  // namespace

TEST(Fingerprint, SameScreenSameNumberAndNothingDrawn) {
    Scene sc;
    // Puts a known picture in the renderer first, so that a fingerprint pass that drew anything
    // would show up against it.
    DrawScreen(sc.s.rt, *sc.r, Color::Black());
    auto before = sc.r->ReadPixels();
    std::uint64_t a = sc.Print();
    sc.s.Frame();
    EXPECT_EQ(sc.Print(), a);
    sc.box->SetColor(Color{0, 0, 1, 1});  // a change the fingerprint pass must not draw
    sc.Print();
    EXPECT_EQ(sc.r->ReadPixels(), before);
}

TEST(Fingerprint, EveryVisibleChangeChangesIt) {
    const std::pair<const char*, std::function<void(Scene&)>> changes[] = {
        {"colour", [](Scene& sc) { sc.box->SetColor({1, 0, 0, 0.5f}); }},
        {"moved", [](Scene& sc) { sc.box->GetObject().rect.anchoredPosition.x += 1; }},
        {"hidden", [](Scene& sc) { sc.box->GetObject().SetActive(false); }},
        {"disabled graphic", [](Scene& sc) { sc.box->SetEnabled(false); }},
        {"order", [](Scene& sc) { sc.box->GetObject().SetAsLastSibling(); }},
        {"text", [](Scene& sc) { sc.label->SetText("0:01"); }},
        {"pixel", [](Scene& sc) { sc.tex->SetPixel32(3, 3, {255, 255, 255, 255}); }},
        {"picture", [](Scene& sc) { sc.pic->SetPicture(std::make_shared<Picture>(std::make_shared<Texture>(8, 8))); }},
        {"mask", [](Scene& sc) { sc.box->GetObject().AddComponent<RectMask>(); MakeImage(sc.box->GetObject(), "In", {0, 0, 10, 10}); }},
    };
    for (const auto& [what, change] : changes) {
        // A new Scene for each case keeps the edits apart: a failure belongs to the one change
        // named in the message, and no earlier edit can account for the difference.
        Scene sc;
        std::uint64_t before = sc.Print();
        change(sc);
        sc.s.Frame();
        EXPECT_NE(sc.Print(), before) << what;
    }
}
