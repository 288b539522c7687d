// The application controller's part of the screen: the file menu, the save window with its
// name field and confirm, the new-project dialog, the file browser's window for opening a
// project, and the busy overlay brought to the top. The windows are work-area windows that
// slide between a hide pose below the canvas and a show pose in its middle.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_FolderManagement.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {

WindowController& MakeWindow(engine::Runtime& rt, engine::Object& parent, const std::string& name, float w, float h,
                             float y, GlobalControls& gc) {
    const engine::Rect area{(1920 - w) / 2, y, w, h};
    engine::Object& holder = rt.CreateObject(name + " Area", &parent);
    engine::PlaceAt(holder, area);
    engine::Object& show = rt.CreateObject(name + " Show", &holder);
    engine::PlaceAt(show, {0, 0, w, h});
    engine::Object& hide = rt.CreateObject(name + " Hide", &holder);
    engine::PlaceAt(hide, {0, -(y + h + 100), w, h});
    // A frame of the accent colour around the window's face sets it apart from the panels below.
    engine::Object& window = Panel(holder, name, {0, -(y + h + 100), w, h}, kWindowFrame);
    Panel(window, name + " Face", {3, 3, w - 6, h - 6}, kWindowFace).GetComponent<engine::Image>()->SetRaycastTarget(false);
    WindowController& wc = window.AddComponent<WindowController>();
    wc.gc = &gc;
    wc.show = &show;
    wc.hide = &hide;
    return wc;
}

void BuildShell(engine::Runtime& rt, engine::Object& canvas, Screen& s, const std::filesystem::path& dataFolder) {
    GlobalControls& gc = *s.gc;
    gc.dataFolder = dataFolder;
    gc.kv = s.kv;
    gc.fx = s.fx;
    gc.tempoSli = s.kv->tempoSli;
    gc.overlay = s.kv->overlay;

    // The file menu; option 0 is its title. Export joins it when the song export exists.
    gc.fileDrop = &engine::MakeDropdown(canvas, "File Menu", {1690, 1016, 200, 44},
                                        {"File", "Save Project", "Save Project As", "Open Project", "New Project"});
    gc.fileDrop->SetItemHeight(36);  // the longest option fits the menu's width
    gc.fileDrop->OnValueChanged().AddListener([&gc](int x) { gc.FileOptions(x); });

    engine::Object& windows = rt.CreateObject("Shell Windows", &canvas);
    engine::PlaceAt(windows, {0, 0, 1920, 1080});

    // --- save window ---
    WindowController& save = MakeWindow(rt, windows, "Save Window", 720, 250, 520, gc);
    engine::Object& saveObject = save.GetObject();
    Label(saveObject, "Save Title", {24, 196, 672, 44}, "Save project as", 28);
    gc.saveStatus = &Label(saveObject, "Save Status", {24, 160, 672, 24}, "", 18, {1, 0.55f, 0.5f, 1});
    gc.saveInput = &engine::MakeInputField(saveObject, "Save Name", {24, 104, 672, 56}, "Project name");
    gc.saveInput->SetCharacterLimit(static_cast<int>(engine::kTypedNameMaxBytes));
    gc.namedSaveButton = &engine::MakeButton(saveObject, "Save Confirm", {24, 24, 320, 60}, "Save");
    engine::Button& cancel = engine::MakeButton(saveObject, "Save Cancel", {376, 24, 320, 60}, "Cancel");
    gc.namedSaveButton->OnClick().AddListener([&gc] { gc.OkayButton(); });
    // Closing without a save drops a new project that was waiting for it: the work that the
    // user wanted kept is not cleared unsaved.
    cancel.OnClick().AddListener([&gc, &save] {
        gc.needsNewProject = false;
        if (save.active) save.WorkAreaButton();
    });
    gc.saveWindow = &save;

    // --- new-project dialog ---
    WindowController& dialog = MakeWindow(rt, windows, "New Project Dialog", 720, 200, 540, gc);
    engine::Object& dialogObject = dialog.GetObject();
    Label(dialogObject, "New Project Question", {24, 130, 672, 50}, "New project: save this one first?", 28);
    engine::Button& yes = engine::MakeButton(dialogObject, "New Project Yes", {24, 24, 320, 70}, "Save first");
    engine::Button& no = engine::MakeButton(dialogObject, "New Project No", {376, 24, 320, 70}, "Don't save");
    yes.OnClick().AddListener([&gc] { gc.SaveProjectFirst(true); });
    no.OnClick().AddListener([&gc] { gc.SaveProjectFirst(false); });
    gc.newProjectDialog = &dialog;

    // --- the file browser's window ---
    WindowController& browserWindow = MakeWindow(rt, windows, "File Browser", 900, 640, 220, gc);
    engine::Object& browserObject = browserWindow.GetObject();
    Label(browserObject, "File Browser Title", {24, 584, 500, 44}, "Open project", 28);
    engine::Button& close = engine::MakeButton(browserObject, "File Browser Close", {776, 584, 100, 44}, "Close");
    close.OnClick().AddListener([&browserWindow] { browserWindow.DockButton(); });
    engine::Text& path = Label(browserObject, "File Browser Path", {24, 540, 852, 36}, "", 20, kDim);
    engine::ScrollRect& list = engine::MakeScrollView(browserObject, "File List", {24, 96, 852, 436}, 0);
    FileBrowser_Core& core = browserObject.AddComponent<FileBrowser_Core>();
    core.content = list.Content();
    core.pathText = &path;
    core.dataFolder = dataFolder;
    FileBrowser_FolderManagement& actions = browserObject.AddComponent<FileBrowser_FolderManagement>();
    actions.globCon = &gc;
    actions.core = &core;
    // The actions that exist so far; moving, importing and deleting join them with the full browser.
    actions.actionDropdown = &engine::MakeDropdown(browserObject, "File Action", {24, 24, 420, 56}, {"Open project"});
    engine::Button& okay = engine::MakeButton(browserObject, "File Okay", {476, 24, 400, 56}, "Open");
    okay.OnClick().AddListener([&actions] { actions.Okay(); });
    gc.f = &core;
    gc.importWindow = &browserWindow;
    gc.importDrop = actions.actionDropdown;
    s.browser = &core;

    // The busy overlay covers the windows too.
    if (gc.overlay) gc.overlay->SetSiblingIndex(99);
}

}  // namespace screen
