// The application controller's part of the screen: the file menu, the save window with its
// name field and confirm, the new-project dialog, the question of a close with unsaved changes, the file browser's window for opening a
// project, and the busy overlay brought to the top. The windows are work-area windows that
// slide between a hide pose below the canvas and a show pose in its middle.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/platform/FileOps.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {

// Fills the controller s.gc with pointers to the menu, windows and fields it works on, and routes
// menu choices, button presses and dialog keys to its methods. Apart from the one that words the
// save window's title, the listeners hold no logic and forward to a single controller method. The
// dialogs share one pattern: add the window, fill its content, attach the buttons, store the
// window's controller in gc, then bind the keys through DialogKeys. s.gc and s.kv must be set
// beforehand, because both are dereferenced without a check.
void BuildShell(WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    GlobalControls& gc = *s.gc;
    gc.dataFolder = dataFolder;
    gc.kv = s.kv;
    gc.fx = s.fx;
    // The overlay pointer is copied at this moment, so s.kv->overlay has to be in place before
    // this function runs; a later change there does not reach gc.
    gc.overlay = s.kv->overlay;

    // The file menu; option 0 is its title.
    engine::Object* place = area.TopBar().FindChild("File Menu Place");
    // Without a "File Menu Place" in the top bar the menu hangs on the bar itself. The order of
    // the options is part of the contract with FileOptions, which gets the bare index: "Save
    // Project" is 1 and "Open Project" is 4.
    gc.fileDrop = &engine::MakeDropdown(place ? *place : area.TopBar(), "File Menu", {0, 0, 200, 44},
                                        {"File", "Save Project", "Save Project As", "Export (.wav)", "Open Project", "New Project"});
    gc.fileDrop->SetItemHeight(36);  // the longest option fits the menu's width
    // The capture refers to the GlobalControls object behind s.gc, not to a local of this
    // function, so the listener stays valid after the return for as long as that object lives.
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
    // Positions count upwards from the bottom of the 250 unit content: buttons at 24 to 84, name
    // field at 104 to 160, status line from 160, title at 196 to 240.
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
    // The first action confirms and the second cancels. They repeat what the two buttons call, so
    // a change to a button's action has to be made here as well.
    area.DialogKeys(save, [&gc] { gc.OkayButton(); }, [&gc] { gc.CancelSave(); }, gc.saveInput);
    // The title bar says what the window does this time: a save or an export.
    if (engine::Object* title = save.GetObject().FindDescendant("Save Window Title"))
        if (auto* text = title->GetComponent<engine::Text>())
            gc.fileDrop->OnValueChanged().AddListener([&gc, text](int) { text->SetText(gc.ready2Export ? "Export" : "Save project"); });

    // --- new-project dialog ---
    auto dialogWindow = area.AddWindow({"New Project Dialog", "New project", {600, 540, 720, 200 + kTitleBarHeight},
                                        "A new project empties every pattern and sets the effects back. Save "
                                        "first saves this project (asking for a name if it has none) and then "
                                        "starts the new one; Don't save starts it at once; Cancel (or Escape) keeps "
                                        "this project as it is. Return answers Save first.",
                                        false});
    WindowController& dialog = dialogWindow.controller;
    engine::Object& dialogObject = dialogWindow.content;
    Label(dialogObject, "New Project Question", {24, 130, 672, 50}, "New project: save this one first?", 28);
    // Three buttons of 208 with gaps and margins of 24 fill the 720 width: 24 + 208 + 24 = 256,
    // 256 + 208 + 24 = 488, and 488 + 208 = 696 leaves 24 on the right.
    engine::Button& yes = engine::MakeButton(dialogObject, "New Project Yes", {24, 24, 208, 70}, "Save first");
    engine::Button& no = engine::MakeButton(dialogObject, "New Project No", {256, 24, 208, 70}, "Don't save");
    engine::Button& keep = engine::MakeButton(dialogObject, "New Project Cancel", {488, 24, 208, 70}, "Cancel");
    // Both answers go through one method; the flag says whether a save comes before the new
    // project.
    yes.OnClick().AddListener([&gc] { gc.SaveProjectFirst(true); });
    no.OnClick().AddListener([&gc] { gc.SaveProjectFirst(false); });
    keep.OnClick().AddListener([&gc] { gc.CancelNewProject(); });
    gc.newProjectDialog = &dialog;
    area.DialogKeys(dialog, [&gc] { gc.SaveProjectFirst(true); }, [&gc] { gc.CancelNewProject(); });

    // --- the question of a window closed with unsaved changes ---
    auto closeWindow = area.AddWindow({"Close Dialog", "Unsaved changes", {600, 540, 720, 200 + kTitleBarHeight},
                                       "Save the project before the app closes, close it without saving, or keep "
                                       "working with Cancel (or Escape). Return answers Save.",
                                       false});
    WindowController& closing = closeWindow.controller;
    engine::Object& closeObject = closeWindow.content;
    // Unlike the question in the new-project dialog, this label is kept in gc, so its text can be
    // changed after the window is built.
    gc.closeQuestion = &Label(closeObject, "Close Question", {24, 130, 672, 50}, "Save changes?", 28);
    engine::Button& closeSave = engine::MakeButton(closeObject, "Close Save", {24, 24, 208, 70}, "Save");
    engine::Button& closeDiscard = engine::MakeButton(closeObject, "Close Dont Save", {256, 24, 208, 70}, "Don't save");
    engine::Button& closeCancel = engine::MakeButton(closeObject, "Close Cancel", {488, 24, 208, 70}, "Cancel");
    closeSave.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Save); });
    closeDiscard.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::DontSave); });
    closeCancel.OnClick().AddListener([&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Cancel); });
    gc.closeDialog = &closing;
    // Return saves and Escape cancels. Neither key gives DontSave, so closing without saving takes
    // a press on its button.
    area.DialogKeys(closing, [&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Save); },
                    [&gc] { gc.CloseAnswer(GlobalControls::CloseChoice::Cancel); });

    // --- the file browser's window ---
    BuildFileBrowser(area, s, dataFolder);

}

}  // namespace screen
