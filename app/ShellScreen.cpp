// The application controller's part of the screen: the file menu, the save window with its
// name field and confirm, the new-project dialog, the question of a close with unsaved changes, the file browser's window for opening a
// project, and the busy overlay brought to the top. The windows are work-area windows that
// slide between a hide pose below the canvas and a show pose in its middle.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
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

void BuildShell(WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    GlobalControls& gc = *s.gc;
    gc.dataFolder = dataFolder;
    gc.kv = s.kv;
    gc.fx = s.fx;
    gc.overlay = s.kv->overlay;

    // The file menu; option 0 is its title.
    engine::Object* place = area.TopBar().FindChild("File Menu Place");
    gc.fileDrop = &engine::MakeDropdown(place ? *place : area.TopBar(), "File Menu", {0, 0, 200, 44},
                                        {"File", "Save Project", "Save Project As", "Export (.wav)", "Open Project", "New Project"});
    gc.fileDrop->SetItemHeight(36);  // the longest option fits the menu's width
    gc.fileDrop->OnValueChanged().AddListener([&gc](int x) { gc.FileOptions(x); });

    // --- save window ---
    auto saveWindow = area.AddWindow({"Save Window", "Save project", {600, 520, 720, 250 + kTitleBarHeight},
                                      "Type a name, then Save, or Cancel to close the window. Saving writes "
                                      "the project (its patterns, every effects channel and the tempo) into "
                                      "the Projects folder, over a project of the same name. An export plays "
                                      "the song once from its first pattern into the Recordings folder as a "
                                      "WAV file of that name. A name that cannot be a file name blinks red.",
                                      false});
    WindowController& save = saveWindow.controller;
    engine::Object& saveObject = saveWindow.content;
    gc.saveTitle = &Label(saveObject, "Save Title", {24, 196, 672, 44}, "Save project as", 28);
    gc.saveStatus = &Label(saveObject, "Save Status", {24, 160, 672, 24}, "", 18, {1, 0.55f, 0.5f, 1});
    gc.saveInput = &engine::MakeInputField(saveObject, "Save Name", {24, 104, 672, 56}, "Project name");
    gc.saveInput->SetCharacterLimit(static_cast<int>(engine::kTypedNameMaxBytes));
    gc.namedSaveButton = &engine::MakeButton(saveObject, "Save Confirm", {24, 24, 320, 60}, "Save");
    gc.saveConfirmText = gc.namedSaveButton->GetObject().GetComponentInChildren<engine::Text>();
    s.kv->exportAs = gc.saveInput;  // the export takes the name typed here
    engine::Button& cancel = engine::MakeButton(saveObject, "Save Cancel", {376, 24, 320, 60}, "Cancel");
    gc.namedSaveButton->OnClick().AddListener([&gc] { gc.OkayButton(); });
    cancel.OnClick().AddListener([&gc] { gc.CancelSave(); });
    gc.saveWindow = &save;
    area.DialogKeys(save, [&gc] { gc.OkayButton(); }, [&gc] { gc.CancelSave(); }, gc.saveInput);
    // The title bar says what the window does this time: a save or an export.
    if (engine::Object* title = save.GetObject().FindDescendant("Save Window Title"))
        if (auto* text = title->GetComponent<engine::Text>())
            gc.fileDrop->OnValueChanged().AddListener([&gc, text](int) { text->SetText(gc.ready2Export ? "Export" : "Save project"); });

    // --- new-project dialog ---
    auto dialogWindow = area.AddWindow({"New Project Dialog", "New project", {600, 540, 720, 200 + kTitleBarHeight},
                                        "A new project empties every pattern and sets the effects back. Save "
                                        "first saves this project (asking for a name if it has none) and then "
                                        "starts the new one; Don't save starts it at once.",
                                        false});
    WindowController& dialog = dialogWindow.controller;
    engine::Object& dialogObject = dialogWindow.content;
    Label(dialogObject, "New Project Question", {24, 130, 672, 50}, "New project: save this one first?", 28);
    engine::Button& yes = engine::MakeButton(dialogObject, "New Project Yes", {24, 24, 208, 70}, "Save first");
    engine::Button& no = engine::MakeButton(dialogObject, "New Project No", {256, 24, 208, 70}, "Don't save");
    engine::Button& keep = engine::MakeButton(dialogObject, "New Project Cancel", {488, 24, 208, 70}, "Cancel");
    yes.OnClick().AddListener([&gc] { gc.SaveProjectFirst(true); });
    no.OnClick().AddListener([&gc] { gc.SaveProjectFirst(false); });
    keep.OnClick().AddListener([&gc] { gc.CancelNewProject(); });
    gc.newProjectDialog = &dialog;
    area.DialogKeys(dialog, [&gc] { gc.SaveProjectFirst(true); }, [&gc] { gc.CancelNewProject(); });

    // --- the question of a window closed with unsaved changes ---
    auto closeWindow = area.AddWindow({"Close Dialog", "Unsaved changes", {600, 540, 720, 200 + kTitleBarHeight},
                                       "Save the project before the app closes, close it without saving, or keep working.",
                                       false});
    WindowController& closing = closeWindow.controller;
    engine::Object& closeObject = closeWindow.content;
    gc.closeQuestion = &Label(closeObject, "Close Question", {24, 130, 672, 50}, "Save changes?", 28);
    engine::Button& closeSave = engine::MakeButton(closeObject, "Close Save", {24, 24, 208, 70}, "Save");
    engine::Button& closeDiscard = engine::MakeButton(closeObject, "Close Dont Save", {256, 24, 208, 70}, "Don't save");
    engine::Button& closeCancel = engine::MakeButton(closeObject, "Close Cancel", {488, 24, 208, 70}, "Cancel");
    closeSave.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Save); });
    closeDiscard.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::DontSave); });
    closeCancel.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Cancel); });
    gc.closeDialog = &closing;
    area.DialogKeys(closing, [&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Save); },
                    [&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Cancel); });

    // --- the file browser's window ---
    auto browser = area.AddWindow({"File Browser", "Files", {510, 220, 900, 640 + kTitleBarHeight},
                                   "The list shows the folder named above it; folders are in [brackets], "
                                   "and a tap on one opens it. Tap a project to select it, then Open: it "
                                   "replaces the project you are working on. Close hides the window."});
    WindowController& browserWindow = browser.controller;
    engine::Object& browserObject = browser.content;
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

}

}  // namespace screen
