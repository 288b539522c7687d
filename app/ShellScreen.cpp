// The application controller's part of the screen: the file menu, the save window with its
// name field and confirm, the new-project dialog, the file browser's window for opening a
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

void BuildShell(WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    GlobalControls& gc = *s.gc;
    gc.dataFolder = dataFolder;
    gc.kv = s.kv;
    gc.fx = s.fx;
    gc.tempoSli = s.kv->tempoSli;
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
    // Closing without a save drops a new project that was waiting for it: the work that the
    // user wanted kept is not cleared unsaved.
    cancel.OnClick().AddListener([&gc, &save] {
        gc.needsNewProject = false;
        if (save.active) save.WorkAreaButton();
    });
    gc.saveWindow = &save;

    // --- new-project dialog ---
    auto dialogWindow = area.AddWindow({"New Project Dialog", "New project", {600, 540, 720, 200 + kTitleBarHeight},
                                        "A new project empties every pattern and sets the effects back. Save "
                                        "first saves this project (asking for a name if it has none) and then "
                                        "starts the new one; Don't save starts it at once.",
                                        false});
    WindowController& dialog = dialogWindow.controller;
    engine::Object& dialogObject = dialogWindow.content;
    Label(dialogObject, "New Project Question", {24, 130, 672, 50}, "New project: save this one first?", 28);
    engine::Button& yes = engine::MakeButton(dialogObject, "New Project Yes", {24, 24, 320, 70}, "Save first");
    engine::Button& no = engine::MakeButton(dialogObject, "New Project No", {376, 24, 320, 70}, "Don't save");
    yes.OnClick().AddListener([&gc] { gc.SaveProjectFirst(true); });
    no.OnClick().AddListener([&gc] { gc.SaveProjectFirst(false); });
    gc.newProjectDialog = &dialog;

    // --- the file browser's window ---
    BuildFileBrowser(area, s, dataFolder);

}

}  // namespace screen
