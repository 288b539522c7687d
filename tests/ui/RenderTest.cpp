// The renderer: the headless surface, textures and pictures, text, clipping and drawing order,
// the camera and 3D drawing, and one golden image of a small panel.
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// Reports a failure with EXPECT because ASSERT needs a function that returns void. The renderer's
// reason goes into the test output.
std::unique_ptr<Renderer> Headless(int w = 1920, int h = 1080) {
    std::string err;
    auto r = Renderer::CreateHeadless(w, h, err);
    EXPECT_TRUE(r) << err;
    return r;
}

// The output pixel under a canvas point (1:1 surface).
Color32 At(const std::vector<Color32>& px, float x, float y, int width = 1920, int height = 1080) {
    // Canvas y counts up from the bottom while the pixels are stored top row first, so y = 50 on a
    // 1080 high surface is row 1029.
    int col = static_cast<int>(x), row = height - 1 - static_cast<int>(y);
    return px[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
}

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color32 kBlack32{0, 0, 0, 255};
constexpr Color32 kRed32{255, 0, 0, 255};
constexpr Color32 kGreen32{0, 255, 0, 255};
constexpr Color32 kBlue32{0, 0, 255, 255};

// The folder is kept between runs, so each test uses its own file names and writes over its
// earlier output.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::path(QS_TEST_BINARY_DIR) / "render-tmp";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Texture, PixelsReadBackAsWrittenAndOutsideIsIgnored) {
    Texture t(4, 3);
    t.SetPixel(1, 2, {1, 0.5f, 0, 1});
    t.SetPixel(9, 9, Color::Red());  // ignored
    // 0.5 * 255 is 127.5, which is rounded up to 128 rather than cut to 127.
    EXPECT_EQ(t.GetPixel32(1, 2), (Color32{255, 128, 0, 255}));
    // Reading outside the 4 x 3 pixels gives a default colour instead of touching memory past the
    // array.
    EXPECT_EQ(t.GetPixel32(-1, 0), (Color32{}));
    auto all = t.GetPixels();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(ToColor32(all[2 * 4 + 1]), (Color32{255, 128, 0, 255}));  // element y * width + x
    // Five colours fit neither the 12 pixels of t nor a 2 x 2 texture, so both calls have to
    // refuse them.
    std::vector<Color> wrong(5);
    EXPECT_FALSE(t.SetPixels(wrong));
    std::string err;
    EXPECT_EQ(Texture::FromPixels(2, 2, wrong, err), nullptr);
    EXPECT_NE(err.find("2 x 2"), std::string::npos) << err;
}

TEST(Texture, PixelZeroIsTheBottomLeftCornerOnScreen) {
    auto r = Headless();
    auto tex = std::make_shared<Texture>(2, 2);
    tex->SetPixel(0, 0, Color::Red());
    tex->SetPixel(1, 0, Color::Green());
    tex->SetPixel(0, 1, kBlue);
    tex->SetPixel(1, 1, Color::White());
    r->BeginFrame();
    // Each of the four pixels is stretched to 100 x 100 units. The checks read at 50 and 150, the
    // middle of those blocks, well away from the seams.
    r->DrawPicture(Picture(tex), {0, 0, 200, 200});
    auto px = r->ReadPixels();
    EXPECT_EQ(At(px, 50, 50), kRed32);
    EXPECT_EQ(At(px, 150, 50), kGreen32);
    EXPECT_EQ(At(px, 50, 150), kBlue32);
    // A later write shows at the next draw.
    tex->SetPixel(0, 0, Color::Green());
    // The Picture shares the texture, so the renderer has to notice the changed pixels and not go
    // on drawing what it uploaded for the first frame.
    r->BeginFrame();
    r->DrawPicture(Picture(tex), {0, 0, 200, 200});
    EXPECT_EQ(At(r->ReadPixels(), 50, 50), kGreen32);
    // Tinted at half alpha over black, and cut by a clip that keeps the left half.
    r->BeginFrame();
    r->PushClip({0, 0, 100, 200});
    r->DrawPicture(Picture(tex), {0, 0, 200, 200}, {1, 1, 1, 0.5f});
    r->PopClip();
    px = r->ReadPixels();
    // Full blue at half alpha over black is 127.5, rounded to 128. The point at x = 150 lies past
    // the clip's edge at 100 and keeps the cleared black.
    EXPECT_EQ(At(px, 50, 150), (Color32{0, 0, 128, 255}));
    EXPECT_EQ(At(px, 150, 150), kBlack32);
}

TEST(Texture, ScreenshotLoadsBackAsTheSamePicture) {
    // 64 x 36 has the canvas's own 16:9 shape, so there are no bars and one pixel covers 30 units.
    // The 960 x 540 rectangle becomes 32 x 18 pixels.
    auto r = Headless(64, 36);
    r->BeginFrame(kBlue);
    r->FillRect({0, 0, 960, 540}, Color::Red());  // the lower-left quarter
    auto file = TempDir() / "shot.png";
    ASSERT_EQ(r->SavePng(file), "");
    std::string err;
    auto pic = LoadPicture(file, err);
    ASSERT_TRUE(pic) << err;
    // The picture is named after its file, without folder or extension.
    EXPECT_EQ(pic->Name(), "shot");
    const Texture& t = *pic->GetTexture();
    ASSERT_EQ(t.Width(), 64);
    ASSERT_EQ(t.Height(), 36);
    // Texture rows count from the bottom, so (5, 5) lies in the red lower-left quarter. If saving
    // or loading turned the picture upside down, it would read blue.
    EXPECT_EQ(t.GetPixel32(5, 5), kRed32);
    EXPECT_EQ(t.GetPixel32(60, 30), kBlue32);
}

TEST(Texture, UnreadableFilesGiveAnErrorAndNoPicture) {
    auto notPicture = TempDir() / "not-a-picture.png";
    {
        // The file exists but holds plain text, so the failure comes from decoding it and not from
        // opening it. It is closed at the end of the block, before LoadPicture reads it.
        std::FILE* f = std::fopen(notPicture.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("hello", f);
        std::fclose(f);
    }
    for (const auto& path : {TempDir() / "missing.png", notPicture}) {
        std::string err;
        EXPECT_EQ(LoadPicture(path, err), nullptr);
        // Either message has to name the path, so that a reader of the log can tell which file
        // failed.
        EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    }
    auto r = Headless(64, 36);
    // SavePng returns its error as text, empty on success, and does not create a missing folder.
    EXPECT_NE(r->SavePng(TempDir() / "no-such-folder" / "x.png"), "");
}

TEST(Renderer, CanvasIsLetterboxedIntoTheOutput) {
    auto r = Headless(1000, 1000);
    // The smaller of 1000 / 1920 and 1000 / 1080 wins, so the full width fits. The canvas is then
    // 562.5 pixels high, which leaves (1000 - 562.5) / 2 for each bar.
    EXPECT_FLOAT_EQ(r->Scale(), 1000.0f / 1920.0f);
    // Bars above and below: the canvas's top-left corner sits 218.75 pixels down.
    Vec2 topLeft = r->WindowToCanvas({0, 218.75f});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1080, 1e-3f);
    Vec2 back = r->CanvasToWindow({960, 540});
    EXPECT_NEAR(back.x, 500, 1e-3f);
    EXPECT_NEAR(back.y, 500, 1e-3f);
    r->BeginFrame();
    r->FillRect({0, 0, 1920, 1080}, Color::Red());
    auto px = r->ReadPixels();
    // Pixels are indexed row * width + column. Row 100 is above the canvas, which starts at
    // 218.75, and row 500 is its middle.
    EXPECT_EQ(px[100 * 1000 + 500], kBlack32);  // in the bar
    EXPECT_EQ(px[500 * 1000 + 500], kRed32);
}

TEST(Renderer, NothingIsDrawnIntoTheLetterboxBars) {
    auto r = Headless(1000, 1000);
    // The background fills the canvas only; a panel parked below the canvas (a closed window)
    // and one that reaches past its edges stay out of the bars, also inside a clip.
    r->BeginFrame(Color::Red());
    r->FillRect({0, -400, 1920, 300}, kBlue);
    // Only y 1000 to 1080 of this panel lies on the canvas. Those 80 units are about 41.7 pixels,
    // rows 218.75 to 260.4, which is why row 225 is blue below.
    r->FillRect({-200, 1000, 2320, 400}, kBlue);
    // A clip larger than the canvas must narrow the drawing area and never widen it into the bars.
    r->PushClip({-500, -500, 3000, 3000});
    r->FillRect({0, -400, 1920, 300}, kBlue);
    r->PopClip();
    auto px = r->ReadPixels();
    // The canvas covers rows 218.75 to 781.25, so 217 and 782 are the rows just outside its edges,
    // where an error of one pixel would show first.
    for (int row : {0, 100, 217, 782, 900, 999}) EXPECT_EQ(px[static_cast<size_t>(row) * 1000 + 500], kBlack32) << row;
    EXPECT_EQ(px[500 * 1000 + 500], kRed32);
    EXPECT_EQ(px[225 * 1000 + 500], (Color32{0, 0, 255, 255}));  // the panel's part inside the canvas
}

TEST(Renderer, UnchangedTextIsLaidOutOnce) {
    auto r = Headless();
    ASSERT_TRUE(r->HasFont());
    uitest::Screen s;
    Text& t = MakeText(s.Root(), "Label", {100, 100, 600, 60}, "Tempo <color=red>120</color>");
    for (int i = 0; i < 3; ++i) DrawScreen(s.rt, *r);
    // Three draws of the same text share one layout, and the colour tag does not split it into
    // several.
    EXPECT_EQ(r->CachedTextCount(), 1u);
    t.SetText("Tempo 121");
    DrawScreen(s.rt, *r);
    // The new text gets its own entry while the old one is still kept, hence two.
    EXPECT_EQ(r->CachedTextCount(), 2u);
    // The old layout goes once it has not been drawn for a while.
    for (int i = 0; i < 200; ++i) DrawScreen(s.rt, *r);
    EXPECT_EQ(r->CachedTextCount(), 1u);
}

TEST(Renderer, TextWrapsAtItsRectangleWidthAndMarkupColoursItsGlyphs) {
    auto r = Headless();
    TextRequest one{"kick snare hat", 28, Color::Black(), true, 0, TextAlign::Left};
    TextRequest wrapped = one;
    // Just wide enough for the first two words, so "hat" has to move to a second line. The extra
    // unit keeps rounding from breaking the first line early.
    wrapped.wrapWidth = r->MeasureText(TextRequest{"kick snare", 28}).x + 1;
    auto a = r->LayoutText(one), b = r->LayoutText(wrapped);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->LineCount(), 1);
    EXPECT_EQ(b->LineCount(), 2);
    EXPECT_LE(b->Size().x, wrapped.wrapWidth);

    uitest::Screen s;
    // Full blocks leave solid areas to sample. The base colour is black, so a glyph that missed
    // its markup would show up as black on the white background.
    Text& t = MakeText(s.Root(), "Hit", {0, 0, 1920, 200}, "<color=red>███</color>", 60, Color::Black());
    t.SetAlignment(TextAnchor::LowerLeft);
    DrawScreen(s.rt, *r, Color::White());
    auto px = r->ReadPixels();
    int red = 0, black = 0;
    for (int x = 0; x < 200; ++x) {
        Color32 c = At(px, static_cast<float>(x), 30);
        // Counts the pixels of one row. Blended edges between red and white keep a high red value,
        // so they can never be counted as black.
        red += c.r > 200 && c.g < 60;
        black += c.r < 60 && c.g < 60;
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(black, 0);
}

TEST(Renderer, LastSiblingIsDrawnOnTopAndInactiveOrMaskedPartsAreNot) {
    auto r = Headless();
    uitest::Screen s;
    // A and B overlap from 150 to 300 on both axes, so the pixel at (200, 200) shows whichever was
    // drawn last.
    Image& a = MakeImage(s.Root(), "A", {100, 100, 200, 200}, Color::Red());
    Image& b = MakeImage(s.Root(), "B", {150, 150, 200, 200}, Color::Green());
    Image& masked = MakeImage(s.Root(), "Masked", {1000, 100, 100, 100}, kBlue);
    masked.GetObject().AddComponent<RectMask>();
    // The spill runs from x 1050 to 1250 while its masked parent ends at 1100. The checks at 1080
    // and 1150 fall on either side of that edge.
    MakeImage(masked.GetObject(), "Spill", {50, 0, 200, 50}, Color::Green());
    DrawScreen(s.rt, *r);
    auto px = r->ReadPixels();
    EXPECT_EQ(At(px, 200, 200), kGreen32);
    EXPECT_EQ(At(px, 1080, 120), kGreen32);  // inside the mask
    EXPECT_EQ(At(px, 1150, 120), kBlack32);  // the spill past the mask's edge
    // As first sibling B is drawn before A, so A now covers the shared area. Hiding A afterwards
    // uncovers B again.
    b.GetObject().SetAsFirstSibling();
    DrawScreen(s.rt, *r);
    EXPECT_EQ(At(r->ReadPixels(), 200, 200), kRed32);
    a.GetObject().SetActive(false);
    DrawScreen(s.rt, *r);
    EXPECT_EQ(At(r->ReadPixels(), 200, 200), kGreen32);
}

TEST(Camera, WorldAndScreenPointsConvertBothWays) {
    Runtime rt;
    Object& o = rt.CreateObject("Camera");
    Camera& cam = o.AddComponent<Camera>();
    // The camera is found from the runtime as soon as the component is added, with no frame run
    // first.
    EXPECT_EQ(Camera::Main(rt), &cam);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.0f / 1080.0f);
    Vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    // The z of a screen point is its depth in world units, which ScreenToWorldPoint needs to get
    // back to the same point.
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    // A 60 degree view: at depth 10 the top edge is 10 * tan(30) above the axis.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 10 * std::tan(30 * kDegToRad), 10}).y, 1080, 1e-2f);
    o.transform.localPosition = {1, 2, 3};
    // A moved and turned camera puts the whole view transform through the round trip. At the
    // origin, unturned, a missing inverse would go unnoticed.
    o.transform.localRotation = Quat::Euler(10, 90, 0);
    Vec3 world{12, -1, 4};
    Vec3 screen = cam.WorldToScreenPoint(world);
    Vec3 back = cam.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // A ray takes no depth, so only its direction can be compared: the dot product of two unit
    // vectors is 1 when they point the same way.
    Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
    Vec3 towards = Normalized(world - o.WorldPosition());
    EXPECT_NEAR(Dot(ray.direction, towards), 1, 1e-5f);
}

TEST(Camera, MeshesAndWorldCanvasesAreDrawnWhereTheCameraSeesThem) {
    auto r = Headless();
    uitest::Screen s;
    s.rt.CreateObject("Camera").AddComponent<Camera>();
    Object& quad = s.rt.CreateObject("Quad");
    quad.transform.localPosition = {-2, 0, 10};
    auto& mr = quad.AddComponent<MeshRenderer>();
    mr.SetMesh(std::make_shared<Mesh>(Mesh::Quad(1, 1)));
    mr.SetColor(Color::Red());
    Object& behind = s.rt.CreateObject("Behind");
    behind.transform.localPosition = {0, 0, -10};
    auto& mb = behind.AddComponent<MeshRenderer>();
    // At distance 10 the 60 degree view is about 11.5 units high and 20.5 wide. A 30 unit box
    // would fill the picture if points behind the camera were projected as if in front.
    mb.SetMesh(std::make_shared<Mesh>(Mesh::Box({30, 30, 1})));
    mb.SetColor(Color::Green());

    Object& panel = s.rt.CreateObject("Panel3D");
    panel.AddComponent<Canvas>(RenderMode::WorldSpace);
    panel.rect.sizeDelta = {100, 100};
    panel.transform.localPosition = {2, 0, 10};
    // A world-space canvas measures in its own units, so 100 units at 0.01 make a panel one world
    // unit wide, the same size as the red quad.
    panel.transform.localScale = {0.01f, 0.01f, 0.01f};
    MakeImage(panel, "Face", {0, 0, 100, 100}, kBlue);

    DrawScreen(s.rt, *r);
    auto px = r->ReadPixels();
    Camera& cam = *Camera::Main(s.rt);
    // The expected pixels come from the camera's own projection, so this also checks that drawing
    // and WorldToScreenPoint agree.
    Vec3 q = cam.WorldToScreenPoint({-2, 0, 10}), p = cam.WorldToScreenPoint({2, 0, 10});
    EXPECT_EQ(At(px, q.x, q.y), kRed32);
    EXPECT_EQ(At(px, p.x, p.y), kBlue32);
    EXPECT_EQ(At(px, 960, 540), kBlack32);  // nothing from behind the camera
}

// Meshes at one depth are drawn in the order of the tree (the later one on top), whatever the
// order their renderers were added in; a destroyed one is drawn no more.
TEST(Camera, MeshesAtOneDepthDrawInTreeOrder) {
    auto r = Headless();
    uitest::Screen s;
    s.rt.CreateObject("Camera").AddComponent<Camera>();
    Object& first = s.rt.CreateObject("First");
    Object& second = s.rt.CreateObject("Second");
    for (Object* o : {&first, &second}) o->transform.localPosition = {0, 0, 10};
    auto add = [](Object& o, Color c) {
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.SetMesh(std::make_shared<Mesh>(Mesh::Quad(2, 2)));
        mr.SetColor(c);
    };
    // Added in the reverse of the tree order, so drawing in order of creation of the renderers
    // would put red on top and fail.
    add(second, Color::Green());
    add(first, Color::Red());
    DrawScreen(s.rt, *r);
    EXPECT_EQ(At(r->ReadPixels(), 960, 540), kGreen32);
    // Moves Second ahead of First in the tree, so First is now drawn later and covers it.
    second.SetSiblingIndex(0);
    DrawScreen(s.rt, *r);
    EXPECT_EQ(At(r->ReadPixels(), 960, 540), kRed32);
    s.rt.Destroy(&first);
    // Destroy is followed by an explicit flush because no frame runs between it and the next draw.
    s.rt.FlushDestroys();
    DrawScreen(s.rt, *r);
    EXPECT_EQ(At(r->ReadPixels(), 960, 540), kGreen32);
}

// --- the golden image ----------------------------------------------------------------------------

namespace {

constexpr int kPanelW = 640, kPanelH = 360;

// One of each control, with markup, a symbol and a translucent swatch. Any change to a text,
// colour or position here changes the picture, and the golden image must then be recorded again.
void BuildPanel(Object& root) {
    Image& bg = MakeImage(root, "Panel", {0, 0, kPanelW, kPanelH}, {0.16f, 0.17f, 0.2f, 1});
    Object& p = bg.GetObject();
    MakeText(p, "Title", {20, 300, 600, 44}, "Pattern <color=#FFC000>2</color> of <color=lime>4</color> ▶", 30,
             Color::White());
    MakeButton(p, "Play", {20, 230, 180, 56}, "Play ▶");
    MakeToggle(p, "Loop", {230, 238, 200, 40}, "Loop", true).GetObject().FindChild("Label")->GetComponent<Text>()->SetColor(
        Color::White());
    MakeSlider(p, "Tempo", {20, 160, 400, 40}, 60, 200, 120, true);
    MakeDropdown(p, "Scale", {20, 90, 260, 50}, {"Major", "Minor", "Whole Tone"}).SetValue(2);
    MakeInputField(p, "Name", {300, 90, 320, 50}, "Song name");
    Image& swatch = MakeImage(p, "Swatch", {20, 20, 600, 50}, HsvToRgb(0.25f * 1.5f, 0.18f, 1, 0.6f));
    swatch.SetRaycastTarget(false);
    MakeText(swatch.GetObject(), "Note", {10, 0, 580, 50}, "Kick <color=red>loud</color> <color=#2050FF>soft</color>", 26)
        .SetAlignment(TextAnchor::MiddleLeft);
}

// Builds a new renderer and screen on each call, so two calls share no cached layouts or textures
// and can be compared for repeatability.
std::vector<Color32> RenderPanel() {
    auto r = Headless();
    uitest::Screen s;
    BuildPanel(s.Root());
    DrawScreen(s.rt, *r, Color::Black());
    auto px = r->ReadPixels();
    // The panel's corner of the screen, top row first.
    std::vector<Color32> out;
    // The panel sits at the canvas's bottom left, which is the last 360 rows of the output, 720 to
    // 1079.
    for (int row = 1080 - kPanelH; row < 1080; ++row)
        for (int x = 0; x < kPanelW; ++x) out.push_back(px[static_cast<size_t>(row) * 1920 + static_cast<size_t>(x)]);
    return out;
}

}  // namespace

TEST(Golden, SmallPanelRendersExactlyAsRecorded) {
    auto golden = std::filesystem::path(QS_TEST_SOURCE_DIR) / "ui" / "golden" / "panel.png";
    std::vector<Color32> got = RenderPanel();
    // Checked before recording or comparing: a picture that varies from run to run would be
    // useless as a reference.
    ASSERT_EQ(got, RenderPanel()) << "two renders of the same panel differ";
    // Only the presence of the variable counts, so even QS_UPDATE_GOLDEN=0 records.
    if (std::getenv("QS_UPDATE_GOLDEN")) {
        // The surface uses the memory of got without copying it, so got has to outlive it. The row
        // length of 640 * 4 bytes relies on Color32 being four bytes in the order r, g, b, a.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(got.data(), kPanelW, kPanelH, 32, kPanelW * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, golden.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        // Ends the test here as skipped, so a recording run is not mistaken for a passed
        // comparison.
        GTEST_SKIP() << "golden image written to " << golden;
    }
    std::string err;
    auto want = Texture::Load(golden, err);
    ASSERT_TRUE(want) << err << " (run with QS_UPDATE_GOLDEN=1 to record it)";
    // The sizes are asserted first because the loop below indexes both pictures with the same
    // width and height.
    ASSERT_EQ(want->Width(), kPanelW);
    ASSERT_EQ(want->Height(), kPanelH);
    int differing = 0;
    for (int y = 0; y < kPanelH; ++y)
        for (int x = 0; x < kPanelW; ++x)
            differing += !(want->GetPixel32(x, kPanelH - 1 - y) == got[static_cast<size_t>(y) * kPanelW + static_cast<size_t>(x)]);
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

TEST(Renderer, ChineseCharactersAreDrawnAsThemselvesNotAsBoxes) {
    auto r = Headless(400, 200);
    ASSERT_TRUE(r->HasFont());
    // Two characters the main font lacks: drawn as boxes they would look the same.
    std::vector<std::vector<Color32>> shots;
    // Both strings end in the same "_p.wav", so a difference between the shots can only come from
    // the first character. The underscore also ends the hex escape before it.
    for (const char* text : {"\xe9\xbc\x93_p.wav", "\xe9\x88\xb4_p.wav"}) {  // 鼓, 鈴
        uitest::Screen s;
        MakeText(s.Root(), "Name", {0, 0, 1920, 400}, text, 120, Color::Black()).SetAlignment(TextAnchor::LowerLeft);
        DrawScreen(s.rt, *r, Color::White());
        shots.push_back(r->ReadPixels());
    }
    EXPECT_NE(shots[0], shots[1]);
}
