// The script driver's tap, press, release, drag, set and screenshot on a demo panel of a
// headless App: they go through the same input path as a finger.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(QS_TEST_BINARY_DIR) / "script-panel" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct DemoApp {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    std::vector<std::string> log;
    Button* play = nullptr;
    Slider* level = nullptr;
    Toggle* mode = nullptr;
    Dropdown* menu = nullptr;
    InputField* name = nullptr;

    explicit DemoApp(const std::string& test) : dir(Scratch(test)) {
        AppOptions o;
        o.headless = true;
        o.dataDir = dir / "data";
        app = std::make_unique<App>(o);
        Runtime& rt = app->GetRuntime();
        Canvas& canvas = MakeCanvas(rt, "UI");
        Image& panel = MakeImage(canvas.GetObject(), "Panel", {100, 100, 800, 500}, {0.2f, 0.2f, 0.25f, 1});
        Object& p = panel.GetObject();
        play = &MakeButton(p, "Play", {20, 420, 200, 60}, "Play");
        level = &MakeSlider(p, "Level", {20, 340, 400, 40}, 0, 1, 0);
        mode = &MakeToggle(p, "Mode", {20, 280, 300, 40}, "Create");
        menu = &MakeDropdown(p, "Menu", {20, 200, 300, 50}, {"File", "Save Project", "Open project"});
        name = &MakeInputField(p, "Name", {20, 120, 400, 50}, "Name");
        MakeImage(p, "Hidden", {500, 420, 100, 60}).GetObject().SetActive(false);

        play->OnClick().AddListener([this] { log.push_back("play"); });
        level->OnValueChanged().AddListener([this](float v) { log.push_back("level " + std::to_string(std::lround(v * 100))); });
        level->OnRelease().AddListener([this](float) { log.push_back("level released"); });
        mode->OnValueChanged().AddListener([this](bool on) { log.push_back(on ? "mode on" : "mode off"); });
        mode->OnUserChange().AddListener([this](bool) { log.push_back("mode by user"); });
        menu->OnValueChanged().AddListener([this](int v) { log.push_back("menu " + menu->OptionText(v)); });
        menu->OnUserChange().AddListener([this](int) { log.push_back("menu by user"); });
        name->OnEndEdit().AddListener([this](const std::string& t) {
            log.push_back("name " + t + (app->GetInput().SubmitPressedThisFrame() ? " submitted" : ""));
        });
    }
    int Run(const std::string& script) {
        ScriptDriver driver(*app);
        return driver.RunText(script);
    }
};

}  // namespace

TEST(ScriptPanel, TapAndSetChangeControlsAsAUserDoesAndTheScreenshotShowsThem) {
    DemoApp d("tap-set");
    auto shot = d.dir / "panel.png";
    int code = d.Run("tap Panel/Play\n"
                     "set Panel/Level 0.25\n"
                     "set Panel/Mode on\n"
                     "set Panel/Menu Save Project\n"
                     "set Panel/Name My Song\n"
                     "screenshot " + shot.string() + "\n");
    ASSERT_EQ(code, 0);
    EXPECT_EQ(d.log, (std::vector<std::string>{"play", "level 25", "level released", "mode on", "mode by user",
                                               "menu Save Project", "menu by user", "name My Song submitted"}));
    EXPECT_EQ(d.menu->CaptionText()->GetText(), "Save Project");

    std::string err;
    auto pic = LoadPicture(shot, err);
    ASSERT_TRUE(pic) << err;
    const Texture& t = *pic->GetTexture();
    ASSERT_EQ(t.Width(), 1920);
    ASSERT_EQ(t.Height(), 1080);
    // The panel's colour, and the check mark of the toggle that the script switched on.
    EXPECT_EQ(t.GetPixel32(700, 300), ToColor32({0.2f, 0.2f, 0.25f, 1}));
    Rect check = d.mode->CheckGraphic()->GetObject().WorldRect();
    Color32 c = t.GetPixel32(static_cast<int>(check.Center().x), static_cast<int>(check.Center().y));
    EXPECT_GT(c.b, 200);
    EXPECT_LT(c.r, 100);
}

TEST(ScriptPanel, PressAndReleaseSplitATapAndDragMovesTheSlider) {
    DemoApp d("press-drag");
    ASSERT_EQ(d.Run("press Panel/Play\n"), 0);
    EXPECT_TRUE(d.log.empty()) << "a press alone clicks nothing";
    ASSERT_EQ(d.Run("release Panel/Play\n"), 0);
    EXPECT_EQ(d.log, std::vector<std::string>{"play"});

    d.log.clear();
    d.level->SetValueWithoutNotify(0.5f);
    // The handle sits at the slider's centre; its slide area is 368 units long.
    ASSERT_EQ(d.Run("drag Panel/Level 92 0\n"), 0);
    EXPECT_NEAR(d.level->Value(), 0.75f, 1e-3f);
    ASSERT_FALSE(d.log.empty());
    EXPECT_EQ(d.log.back(), "level released");
}

TEST(ScriptPanel, ValuesThatDoNotFitAreRefusedWithAClearMessage) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"set Panel/Level loud", "\"Level\" is a slider and needs a number, got \"loud\""},
        {"set Panel/Level 1.5", "\"Level\" takes values from 0 to 1, got 1.5"},
        {"set Panel/Mode yes", "\"Mode\" is a toggle and takes on or off, got \"yes\""},
        {"set Panel/Menu Export", "\"Menu\" has no option \"Export\" (options: \"File\", \"Save Project\", \"Open project\")"},
        {"set Panel 3", "\"Panel\" has no control to set"},
        {"tap Panel/Hidden", "\"Hidden\" is not shown"},
        {"release Panel/Play", "\"Play\" was not pressed"},
    };
    for (const Case& c : cases) {
        DemoApp d("refused");
        LogCapture capture;
        EXPECT_EQ(d.Run(std::string(c.line) + "\ntap Panel/Play\n"), 1) << c.line;
        EXPECT_TRUE(capture.ContainsPart(c.message)) << c.line;
        EXPECT_EQ(d.log, std::vector<std::string>{}) << c.line << ": nothing changes and the script stops";
        EXPECT_EQ(d.level->Value(), 0);
        EXPECT_FALSE(d.mode->IsOn());
        EXPECT_EQ(d.menu->Value(), 0);
    }
}

TEST(ScriptPanel, TapOnTheDropdownOpensItsListAndATapOnAnOptionChooses) {
    DemoApp d("dropdown");
    ASSERT_EQ(d.Run("tap Panel/Menu\n"), 0);
    ASSERT_TRUE(d.menu->IsExpanded());
    ASSERT_EQ(d.Run("tap DropdownList/2\n"), 0);
    EXPECT_FALSE(d.menu->IsExpanded());
    EXPECT_EQ(d.log, (std::vector<std::string>{"menu Open project", "menu by user"}));
}
