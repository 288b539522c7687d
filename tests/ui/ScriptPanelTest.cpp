// The script driver's tap, press, release, drag, set, key, type, pinch, seed, wait until and
// screenshot on a demo panel of a headless App: they go through the same input path as a
// finger and a keyboard.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Empties the folder first, so files from an earlier run cannot make a test pass. Each test needs
// a name of its own, or it would wipe another's files.
std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(QS_TEST_BINARY_DIR) / "script-panel" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A headless app with one control of each kind, whose events are written to one log in the order
// they happen. The control pointers refer to objects in the app's runtime, and the listeners
// capture this, so a DemoApp must not be moved.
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
        // The app's data goes inside the emptied scratch folder, so each one starts without saved
        // state.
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
        // Logged as rounded hundredths, so 0.25 reads "level 25" and small errors from the pointer
        // position do not change the text.
        level->OnValueChanged().AddListener([this](float v) { log.push_back("level " + std::to_string(std::lround(v * 100))); });
        level->OnRelease().AddListener([this](float) { log.push_back("level released"); });
        mode->OnValueChanged().AddListener([this](bool on) { log.push_back(on ? "mode on" : "mode off"); });
        // The user event is logged apart from the value event, so a test can tell a change made
        // through the input path from one set by code.
        mode->OnUserChange().AddListener([this](bool) { log.push_back("mode by user"); });
        menu->OnValueChanged().AddListener([this](int v) { log.push_back("menu " + menu->OptionText(v)); });
        menu->OnUserChange().AddListener([this](int) { log.push_back("menu by user"); });
        name->OnEndEdit().AddListener([this](const std::string& t) {
            // Tells an edit ended by the submit key from one ended by losing focus, by asking the
            // input during the frame in which the edit ends.
            log.push_back("name " + t + (app->GetInput().SubmitPressedThisFrame() ? " submitted" : ""));
        });
    }
    // Uses a new driver for each call while the app keeps its state, so a test can check the
    // controls between two parts of a script. Returns 0 when every line ran and 1 when a line was
    // refused.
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
    // The release, "by user" and "submitted" entries show that set works the controls as a finger
    // and keyboard would. Setting the values directly would leave them out.
    EXPECT_EQ(d.log, (std::vector<std::string>{"play", "level 25", "level released", "mode on", "mode by user",
                                               "menu Save Project", "menu by user", "name My Song submitted"}));
    EXPECT_EQ(d.menu->CaptionText()->GetText(), "Save Project");

    std::string err;
    auto pic = LoadPicture(shot, err);
    ASSERT_TRUE(pic) << err;
    const Texture& t = *pic->GetTexture();
    ASSERT_EQ(t.Width(), 1920);
    // This point is (600, 200) inside the panel, right of every visible control, so only the
    // background is there.
    ASSERT_EQ(t.Height(), 1080);
    // The panel's colour, and the check mark of the toggle that the script switched on.
    EXPECT_EQ(t.GetPixel32(700, 300), ToColor32({0.2f, 0.2f, 0.25f, 1}));
    Rect check = d.mode->CheckGraphic()->GetObject().WorldRect();
    Color32 c = t.GetPixel32(static_cast<int>(check.Center().x), static_cast<int>(check.Center().y));
    // The check mark is a strong blue with little red. The panel behind it has a blue of only 64,
    // so a missing mark would fail here.
    EXPECT_GT(c.b, 200);
    EXPECT_LT(c.r, 100);
}

TEST(ScriptPanel, PressAndReleaseSplitATapAndDragMovesTheSlider) {
    DemoApp d("press-drag");
    ASSERT_EQ(d.Run("press Panel/Play\n"), 0);
    EXPECT_TRUE(d.log.empty()) << "a press alone clicks nothing";
    // The press was made by an earlier driver, so this works only because the held finger is
    // remembered outside it.
    ASSERT_EQ(d.Run("release Panel/Play\n"), 0);
    EXPECT_EQ(d.log, std::vector<std::string>{"play"});

    d.log.clear();
    // Set silently so the log stays empty, and all later entries come from the drag.
    d.level->SetValueWithoutNotify(0.5f);
    // The handle sits at the slider's centre; its slide area is 368 units long.
    ASSERT_EQ(d.Run("drag Panel/Level 92 0\n"), 0);
    // 92 of 368 units is a quarter of the range, so 0.5 becomes 0.75.
    EXPECT_NEAR(d.level->Value(), 0.75f, 1e-3f);
    ASSERT_FALSE(d.log.empty());
    EXPECT_EQ(d.log.back(), "level released");
}

TEST(ScriptPanel, ValuesThatDoNotFitAreRefusedWithAClearMessage) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Covers text where a number is needed, a number out of range, an unknown word or option, an
    // object without a value, a hidden target and a release without a press.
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
        // Created after the app, so messages from its start are not in the capture.
        LogCapture capture;
        // The valid tap on the second line would log "play" if the script went on after the
        // refused one.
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
    // The open list is found by its own path, not below the menu, and its rows are numbered from
    // 0, so 2 is "Open project".
    ASSERT_EQ(d.Run("tap DropdownList/2\n"), 0);
    EXPECT_FALSE(d.menu->IsExpanded());
    EXPECT_EQ(d.log, (std::vector<std::string>{"menu Open project", "menu by user"}));
}

TEST(ScriptPanel, KeysAndTypedTextEditAFieldAsOnAKeyboard) {
    DemoApp d("keys-text");
    int code = d.Run("tap Panel/Name\n"
                     "type Kick loop\n"
                     "key home\n"
                     "key shift+right\n"
                     "key shift+right\n"
                     "key shift+right\n"
                     "key shift+right\n"
                     "key ctrl+x\n"       // cuts "Kick"
                     "key delete\n"       // the blank
                     "key end\n"
                     "key space\n"        // a key with text types it, as in the window
                     "key ctrl+v\n"
                     "key left\n"
                     "key backspace\n"
                     "key shift+d\n"
                     "key return\n");
    ASSERT_EQ(code, 0);
    // Cutting and deleting leave "loop", then the space and paste make "loop Kick". Left puts the
    // caret before the k, backspace removes the c, and shift+d types a capital D in its place.
    EXPECT_EQ(d.name->GetText(), "loop KiDk");
    EXPECT_EQ(d.app->GetInput().ClipboardText(), "Kick");
    // One entry for the whole edit: none of the single keys ends it, only return does.
    EXPECT_EQ(d.log, std::vector<std::string>{"name loop KiDk submitted"});
    // Return also gives up the focus, which is what makes the next type line fail.
    EXPECT_FALSE(d.name->IsFocused());

    // Typing needs a field being edited; `set` still replaces the whole text.
    LogCapture capture;
    EXPECT_EQ(d.Run("type more\n"), 1);
    EXPECT_TRUE(capture.ContainsPart("no input field is being edited (tap one first)"));
    ASSERT_EQ(d.Run("set Panel/Name Snare\n"), 0);
    EXPECT_EQ(d.name->GetText(), "Snare");
}

TEST(ScriptPanel, KeysArePolledPressedThisFrameAndHeld) {
    DemoApp d("keys-polled");
    struct Poll : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override {
            UiInput& in = *GetObject().GetRuntime().Service<UiInput>();
            if (in.KeyPressedThisFrame(KeyCode::Digit5)) log->push_back("5 pressed");
            if (in.KeyHeld(KeyCode::Digit5)) log->push_back("5 held");
            if (in.KeyReleasedThisFrame(KeyCode::Digit5)) log->push_back("5 released");
        }
    };
    d.app->GetRuntime().CreateObject("Keyboard").AddComponent<Poll>().log = &d.log;
    ASSERT_EQ(d.Run("frames 1\nkey 5\nframes 1\n"), 0);
    // A key counts as held from the frame it is pressed and no longer in the frame it is released.
    // The frame before the key adds nothing, and the one after lets the release be seen.
    EXPECT_EQ(d.log, (std::vector<std::string>{"5 pressed", "5 held", "5 released"}));
}

TEST(ScriptPanel, SetKeepsASamplePositionPastAFloatsPrecision) {
    DemoApp d("precise");
    d.level->SetMaxValue(52'920'000);
    d.level->SetWholeNumbers(true);
    // As a float this number would round to 52,920,000, so the test fails if any step between the
    // script text and the slider narrows it.
    ASSERT_EQ(d.Run("set Panel/Level 52919999\n"), 0);
    EXPECT_EQ(d.level->PreciseValue(), 52'919'999);
    ASSERT_EQ(d.Run("set Panel/Level 52920000\n"), 0);
    EXPECT_EQ(d.level->PreciseValue(), 52'920'000);
    LogCapture capture;
    // One past the maximum. Rounded to a float it would equal the maximum and be accepted.
    EXPECT_EQ(d.Run("set Panel/Level 52920001\n"), 1);
    // The limits have to be printed with all their digits, since a shortened form would hide a
    // difference of one.
    EXPECT_TRUE(capture.ContainsPart("takes values from 0 to 52920000, got 52920001"));
}

TEST(ScriptPanel, PinchMovesTwoFingersApartByTheFactor) {
    DemoApp d("pinch");
    struct Watch : Component {
        float first = 0, last = 0;
        void Update() override {
            if (auto p = GetObject().GetRuntime().Service<UiInput>()->GetPinch()) {
                // Zero means no pinch seen yet, so first keeps the distance of the first frame
                // while last follows each later one.
                if (first == 0) first = p->distance;
                last = p->distance;
            }
        }
    };
    Watch& w = d.app->GetRuntime().CreateObject("Watch").AddComponent<Watch>();
    ASSERT_EQ(d.Run("pinch Panel 1.5\nframes 1\n"), 0);
    EXPECT_FLOAT_EQ(w.first, 200);
    // The fingers start 200 units apart, and 200 * 1.5 is 300.
    EXPECT_FLOAT_EQ(w.last, 300);
    EXPECT_EQ(d.app->GetInput().TouchCount(), 0) << "both fingers are up again";
    LogCapture capture;
    EXPECT_EQ(d.Run("pinch Panel/Hidden 2\n"), 1);
    EXPECT_TRUE(capture.ContainsPart("\"Hidden\" is not shown"));
}

TEST(ScriptPanel, SeedMakesTheRandomDrawsRepeatAndWaitUntilSeesAnObjectShown) {
    DemoApp d("seed-wait");
    auto draws = [] {
        std::vector<int> out;
        // Draws from the shared generator that the seed line resets. Eight numbers make it very
        // unlikely that two different seeds agree by chance.
        for (int i = 0; i < 8; ++i) out.push_back(Random::Shared().Range(0, 1000));
        return out;
    };
    ASSERT_EQ(d.Run("seed 7\n"), 0);
    auto first = draws();
    ASSERT_EQ(d.Run("seed 7\n"), 0);
    EXPECT_EQ(draws(), first);
    ASSERT_EQ(d.Run("seed 8\n"), 0);
    EXPECT_NE(draws(), first);

    // A routine shows the hidden object after half a second of virtual time.
    Object* hidden = d.app->GetRuntime().FindPath("Panel/Hidden");
    struct Show : Component {
        Object* target = nullptr;
        int frames = 0;
        void Update() override {
            // Counts frames and acts exactly once, on the 30th, which is half a second at 60
            // frames per second.
            if (++frames == 30) target->SetActive(true);
        }
    };
    d.app->GetRuntime().CreateObject("Shower").AddComponent<Show>().target = hidden;
    // Without the wait the tap would be refused, because the object is still hidden when the
    // script starts.
    ASSERT_EQ(d.Run("wait until Panel/Hidden\ntap Panel/Hidden\n"), 0);
    EXPECT_TRUE(hidden->ActiveInHierarchy());
}

TEST(ScriptPanel, ATapThatAnotherObjectTakesFailsTheLineWithThatObjectsName) {
    DemoApp d("covered");
    Object& panel = *d.app->GetRuntime().FindPath("Panel");
    Button& covered = MakeButton(panel, "Covered", {500, 20, 200, 60}, "Covered");
    int clicks = 0;
    covered.OnClick().AddListener([&] { ++clicks; });
    // Drawn after it, so on top: a finger at the button's centre lands on the cover.
    MakeImage(panel, "Cover", {480, 0, 240, 100}, {0, 0, 0, 1});
    LogCapture capture;
    EXPECT_EQ(d.Run("tap Panel/Covered\n"), 1);
    EXPECT_TRUE(capture.ContainsPart("script line 1: the touch on \"Covered\" lands on \"Cover\"")) << capture.Lines().size();
    // The line fails before any click is delivered, so a script cannot go on as if the covered
    // button had worked.
    EXPECT_EQ(clicks, 0);
    // A tap on the button's own label is a tap on the button.
    EXPECT_EQ(d.Run("tap Panel/Play\n"), 0);
}
