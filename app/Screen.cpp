/*
 * Assembles the whole screen and supplies the small building blocks its parts share: panels,
 * labels, sliders with a value beside them, and icons. AssembleScreen runs the builders one after
 * another over a single Screen, which each can read and fill, so their order decides which
 * pointers a later one finds set. Links between parts from different builders are made once both
 * exist. The loading screen is added last.
 */
#include "app/Screen.h"

#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "effects/Effects.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_UI.h"
#include "library/Files.h"
#include "recording/Record.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

// Does not return null for a missing or unreadable icon: the reason is logged and a 4 x 4 light
// grey picture takes its place, carrying the requested name like the real one.
std::shared_ptr<engine::Picture> LoadIcon(const std::string& name) {
    std::string error;
    auto file = engine::ResourcesFolder() / "Icons" / (name + ".png");
    if (auto picture = engine::LoadPicture(file, error, name)) return picture;
    engine::Log::Error("No icon \"" + name + "\": " + error);
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color32{200, 200, 210, 255});
    return std::make_shared<engine::Picture>(texture, name);
}

namespace screen {

// A panel is an image whose object serves as the parent for other controls.
engine::Object& Panel(engine::Object& parent, const std::string& name, const engine::Rect& rect, engine::Color color) {
    return engine::MakeImage(parent, name, rect, color).GetObject();
}

engine::Text& Label(engine::Object& parent, const std::string& name, const engine::Rect& rect, const std::string& text,
                    float size, engine::Color color) {
    engine::Text& t = engine::MakeText(parent, name, rect, text, size, color);
    t.SetAlignment(engine::TextAnchor::MiddleLeft);
    t.SetWrap(false);
    return t;
}

// Lays out label, slider and value text within rect. For a rect at x = 20 and 960 wide, the label
// takes 20 to 150, the slider 160 to 890 and the value 900 to 980. A rect of 230 or less leaves
// the slider no width.
engine::Slider& ValueSlider(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                            const std::string& label, float min, float max, float value, bool whole, int decimals) {
    // A gap between the label and the slider, so that a label that fills its width does not
    // touch the handle.
    const float labelWidth = 130, gap = 10, valueWidth = 90;
    Label(parent, name + " Label", {rect.x, rect.y, labelWidth, rect.h}, label);
    engine::Slider& s = engine::MakeSlider(parent, name,
                                           {rect.x + labelWidth + gap, rect.y, rect.w - labelWidth - gap - valueWidth, rect.h},
                                           min, max, value, whole);
    // The starting value is written here, with the same number of decimals that the listener uses
    // for later changes.
    engine::Text& shown = Label(parent, name + " Value", {rect.x + rect.w - valueWidth + 10, rect.y, valueWidth - 10, rect.h},
                                engine::FormatFixed(value, decimals), 20, kDim);
    // Held weakly, so that a slider that outlives its value text changes nothing instead of
    // reaching a dead object.
    engine::Weak<engine::Text> weak = &shown;
    s.OnValueChanged().AddListener([weak, decimals](float v) {
        if (weak) weak->SetText(engine::FormatFixed(v, decimals));
    });
    return s;
}

}  // namespace screen

// Returns plain pointers to the objects it made; the Screen does not own them, so they are good
// only while those objects exist.
Screen AssembleScreen(engine::Runtime& rt, engine::AudioEngine& audio, const std::filesystem::path& dataFolder) {
    Screen s;
    engine::Canvas& canvas = engine::MakeCanvas(rt, "Canvas");
    s.canvas = &canvas.GetObject();

    engine::Object& controller = rt.CreateObject("GlobalControls");
    s.gc = &controller.AddComponent<GlobalControls>();
    engine::Object& library = rt.CreateObject("Files");
    s.files = &library.AddComponent<Files>();

    // The builders that open windows share this one work area, and Finish is called on it after
    // the last of them.
    screen::WorkArea area(rt, *s.canvas, *s.gc);
    screen::BuildEffects(rt, audio, area, s);
    screen::BuildAutotune(rt, audio, s);
    screen::BuildSequencer(rt, area, s);
    screen::BuildShell(area, s, dataFolder);
    // Needs s.gc, and s.kv if the sequencer is to know the recorder: BuildRecord skips that link
    // without a word when s.kv is still null.
    screen::BuildRecord(rt, area, s, dataFolder);
    // A new recording shows in the file browser at once.
    if (s.rec && s.browserUI) s.rec->filesChanged = [ui = s.browserUI] { ui->Refresh(); };
    screen::BuildAutotuneWindow(rt, area, s);
    screen::BuildGenre(area, s);
    screen::BuildTimeline(rt, area, s);
    // Copies s.kv and s.fx into its own component, so it must come after the steps that set them.
    screen::BuildLive(area, s);
    screen::BuildHelp(rt, area, *s.canvas, s);
    // Every window opens behind the loading screen; the sequencer last, so that it is in front
    // when the start-up hands over to playback.
    area.Finish({"Effects Window", "Tools Window", "Note Window", "Sequencer Window"});
    // The busy overlay covers the windows too.
    if (s.gc->overlay) s.gc->overlay->SetSiblingIndex(99);
    // GlobalControls and Files were created before the builders ran, when s.kv was still null, so
    // they receive it here.
    s.gc->kv = s.kv;
    s.files->kv = s.kv;
    s.files->dataFolder = dataFolder;
    s.files->resourcesFolder = engine::ResourcesFolder();

    // The loading screen covers everything while the packs load.
    engine::Object& loading = screen::Panel(*s.canvas, "Loading Screen", {0, 0, 1920, 1080}, screen::kBackground);
    // Both texts are children of the loading panel, so they belong to it and need no handling of
    // their own.
    screen::Label(loading, "Loading Title", {0, 560, 1920, 120}, "Quorlan Sorvane", 72)
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    screen::Label(loading, "Loading Text", {0, 460, 1920, 60}, "Loading sounds...", 32, screen::kDim)
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    // Files, the work area's status and GlobalControls are all given this same object. It is still
    // showing when this function returns; nothing here hides it.
    s.files->loadingScreen = &loading;
    area.StatusWaitsFor(loading);
    s.gc->loadingScreen = &loading;
    return s;
}
