#include "shell/GlobalControls.h"

#include <algorithm>

#include "effects/Effects.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileOps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Core.h"
#include "sequencer/Kovra.h"
#include "shell/ProjectFile.h"
#include "workspace/Blink.h"
#include "workspace/WindowController.h"

// --- transport ---------------------------------------------------------------------------------

void GlobalControls::Play() {
    if (kv) kv->PlayPause();
    // The button's picture, not the sequencer's state, decides which way it turns.
    const bool showingPause = playButtonImage && pauseSprite && playButtonImage->GetPicture() == pauseSprite;
    if (playButtonImage) playButtonImage->SetPicture(showingPause ? playSprite : pauseSprite);
    isPlaying = !showingPause;
}

void GlobalControls::Stop(bool) {
    if (kv) kv->Stop();
    if (playButtonImage) playButtonImage->SetPicture(playSprite);
    isPlaying = false;
}

// --- file menu -----------------------------------------------------------------------------------

void GlobalControls::ToggleWindow(WindowController* w) {
    if (w) w->WorkAreaButton();
}

void GlobalControls::FileOptions(int x) {
    if (x == 0 || !fileDrop) return;
    // Commands go by the option's text, never its position.
    const std::string option = fileDrop->OptionText(fileDrop->Value());
    if (option == "Save Project") {
        Save();
    } else if (option == "Save Project As") {
        SetSaveMode(false);
        ToggleWindow(saveWindow);
    } else if (option == "Export (.wav)") {
        SetSaveMode(true);
        ToggleWindow(saveWindow);
    } else if (option == "Open Project") {
        OpenButton();
    } else if (option == "New Project") {
        ToggleWindow(newProjectDialog);
    }
    fileDrop->SetValue(0);
}

void GlobalControls::SetSaveMode(bool exporting) {
    ready2Export = exporting;
    if (saveTitle) saveTitle->SetText(exporting ? "Export the song as" : "Save project as");
    if (saveConfirmText) saveConfirmText->SetText(exporting ? "Export" : "Save");
}

void GlobalControls::Save() {
    if (currentProjectName.empty()) {
        SetSaveMode(false);
        ToggleWindow(saveWindow);
        return;
    }
    engine::Object* menu = fileDrop ? &fileDrop->GetObject() : nullptr;
    if (!WriteProjectFile(currentProjectName)) {
        // The failure shows on the menu; a pending new project waits for a good save, and a
        // close waiting for it does not happen: the work is not saved.
        closeAfterSave_ = false;
        StartRoutine(ColorSignal(menu, kBlinkRed));
        return;
    }
    StartRoutine(ColorSignal(menu, kBlinkGreen));
    if (needsNewProject) {
        CreateNewProject();
        needsNewProject = false;
    }
    SavedBeforeClose();
}

void GlobalControls::OkayButton() {
    const std::string name = engine::TypedFileName(saveInput ? saveInput->GetText() : std::string());
    engine::Object* field = saveInput ? &saveInput->GetObject() : nullptr;
    if (name.empty()) {
        // Nothing typed, or nothing that can be a file name: the field asks for a name and the
        // line above it says why.
        if (saveStatus) saveStatus->SetText(WhyNotAName(saveInput ? saveInput->GetText() : std::string()));
        StartRoutine(ColorSignal(field, kBlinkRed));
        return;
    }
    if (ready2Export) {
        // The window closes and the export takes the typed name (the sequencer reads the field).
        ToggleWindow(saveWindow);
        if (kv) kv->Export(true);
        return;
    }
    engine::Object* confirm = namedSaveButton ? &namedSaveButton->GetObject() : nullptr;
    if (!WriteProjectFile(name)) {
        if (saveStatus) saveStatus->SetText("Could not save \"" + name + "\"; an earlier file of that name is kept.");
        StartRoutine(ColorSignal(confirm, kBlinkRed));
        return;
    }
    if (saveStatus) saveStatus->SetText("");
    currentProjectName = name;
    titleDue_ = true;
    StartRoutine(ColorSignalAndClose(confirm, kBlinkGreen));
    if (needsNewProject) {
        CreateNewProject();
        needsNewProject = false;
    }
    SavedBeforeClose();
}

std::string GlobalControls::WhyNotAName(const std::string& typed) {
    if (typed.find_first_not_of(" \t") == std::string::npos) return "Type a name first.";
    if (typed.find_first_of("/\\") != std::string::npos) return "A name cannot hold \"/\" or \"\\\".";
    if (typed[typed.find_first_not_of(" \t")] == '.') return "A name cannot start with \".\".";
    return "A name cannot hold control characters.";
}

void GlobalControls::CancelSave() {
    // Closing without a save drops a new project or a close that was waiting for it: the work
    // that the user wanted kept is neither cleared nor left unsaved.
    needsNewProject = false;
    closeAfterSave_ = false;
    if (saveWindow && saveWindow->active) saveWindow->WorkAreaButton();
}

void GlobalControls::CancelNewProject() {
    if (newProjectDialog && newProjectDialog->active) newProjectDialog->WorkAreaButton();
}

// --- unsaved work and closing ------------------------------------------------------------------

std::string GlobalControls::ProjectContents() {
    const std::vector<std::string> sequencer = kv ? kv->SaveProject() : std::vector<std::string>{"KV-0"};
    const std::vector<std::string> effects = fx ? fx->SaveProject() : std::vector<std::string>{"FX-0"};
    return project_file::Write(sequencer, effects, kv ? kv->CurrentTempo() : 120);
}

void GlobalControls::MarkSaved(std::string contents) {
    savedContents_ = std::move(contents);
    titleDue_ = true;
}

bool GlobalControls::HasUnsavedChanges() {
    // While the start-up still covers the screen there is nothing of the user's: what the
    // screen holds when it shows is the empty new project.
    if (!savedContents_ || (loadingScreen && loadingScreen->ActiveInHierarchy())) {
        savedContents_ = ProjectContents();
        return false;
    }
    return ProjectContents() != *savedContents_;
}

std::string GlobalControls::ProjectTitle() const {
    return currentProjectName.empty() ? std::string("Untitled") : currentProjectName;
}

void GlobalControls::RefreshTitle() {
    const bool unsaved = HasUnsavedChanges();
    std::string title = kAppTitle;
    if (unsaved) title = ProjectTitle() + " \u2022 \u2014 " + kAppTitle;
    else if (!currentProjectName.empty()) title = currentProjectName + " \u2014 " + kAppTitle;
    if (title == windowTitle) return;
    windowTitle = std::move(title);
    if (onTitle) onTitle(windowTitle);
}

engine::Routine GlobalControls::WatchTitle() {
    // Comparing with the saved state writes the whole project, a cost that grows with the song.
    // The title is checked at once after every move of the history (each edit goes through it),
    // and otherwise, for the few changes that do not, at a pace that slows with the song's
    // length so that the watch costs a long song no more a second than a short one. An export
    // changes nothing of the project, so it is not watched meanwhile.
    std::uint64_t seenMoves = historyMoves;
    double sinceCheck = 0;
    while (true) {
        const int patterns = kv ? static_cast<int>(kv->patList.size()) : 1;
        const double every = kTitleCheckSeconds * std::max(1.0, patterns / 16.0);
        const bool loading = loadingScreen && loadingScreen->ActiveInHierarchy();
        const bool exporting = kv && kv->isExporting;
        if (titleDue_ || loading || historyMoves != seenMoves || (!exporting && sinceCheck >= every)) {
            titleDue_ = false;
            seenMoves = historyMoves;
            sinceCheck = 0;
            RefreshTitle();
        }
        co_await engine::WaitSeconds{kTitleCheckSeconds};
        sinceCheck += kTitleCheckSeconds;
    }
}

void GlobalControls::Start() { StartRoutine(WatchTitle()); }

bool GlobalControls::RequestClose() {
    if (!HasUnsavedChanges()) return true;
    const std::string question = currentProjectName.empty() ? std::string("Save changes to this new project?")
                                                            : "Save changes to " + currentProjectName + "?";
    if (closeQuestion) closeQuestion->SetText(question);
    if (closeDialog && !closeDialog->active) closeDialog->WorkAreaButton();
    return !closeDialog;  // without the dialog there is nobody to ask
}

void GlobalControls::CloseAnswer(CloseChoice choice) {
    if (closeDialog && closeDialog->active) closeDialog->WorkAreaButton();
    switch (choice) {
        case CloseChoice::Save:
            closeAfterSave_ = true;
            Save();
            break;
        case CloseChoice::DontSave:
            if (onQuit) onQuit();
            break;
        case CloseChoice::Cancel: break;
    }
}

void GlobalControls::SavedBeforeClose() {
    if (!closeAfterSave_) return;
    closeAfterSave_ = false;
    if (onQuit) onQuit();
}

void GlobalControls::SaveProjectFirst(bool yes) {
    ToggleWindow(newProjectDialog);
    if (!yes) {
        CreateNewProject();
        return;
    }
    needsNewProject = true;
    Save();
}

void GlobalControls::CheckIfNewProject() {
    if (!needsNewProject) return;
    CreateNewProject();
    needsNewProject = false;
}

void GlobalControls::CreateNewProject() {
    if (fx) fx->ResetAllEffects();
    if (kv) kv->ClearAll();
    if (saveInput) saveInput->SetText("");
    currentProjectName.clear();
    // A fresh project has nothing unsaved until something is put into it.
    MarkSaved(ProjectContents());
}

engine::Routine GlobalControls::ColorSignal(engine::Object* g, engine::Color c) { return DoubleBlink(g, c); }

engine::Routine GlobalControls::ColorSignalAndClose(engine::Object* g, engine::Color c) {
    return DoubleBlink(g, c, [this] { ToggleWindow(saveWindow); });
}

void GlobalControls::OpenButton() {
    if (importWindow) {
        const bool inFront = importWindow->active && importWindow->GetObject().Name() == activeWindow;
        if (!inFront) importWindow->DockButton();
    }
    if (f) f->OpenFolder((dataFolder / "Projects").string());
    if (importDrop)
        for (int k = 0; k < importDrop->OptionCount(); ++k)
            if (importDrop->OptionText(k) == "Open project") importDrop->SetValue(k);
}

// --- project file --------------------------------------------------------------------------------

std::filesystem::path GlobalControls::ProjectPath(const std::string& name) const {
    const std::string clean = engine::TypedFileName(name);
    if (clean.empty() || clean != name) return {};
    const std::filesystem::path folder = (dataFolder / "Projects").lexically_normal();
    std::filesystem::path path = (folder / (clean + ".tqm")).lexically_normal();
    // One component, so it stays in the folder; checked all the same.
    if (path.parent_path() != folder) return {};
    return path;
}

namespace {

// Why a write failed, in a musician's words, from the system's reason in `error`.
std::string SaveFailureInWords(const std::string& error) {
    auto says = [&error](const char* part) { return error.find(part) != std::string::npos; };
    if (says("No space left") || says("File too large") || says("Disk quota")) return "the disk is full";
    if (says("Permission denied") || says("Read-only file system") || says("Operation not permitted"))
        return "the Projects folder cannot be written to";
    return "the file could not be written (see the log)";
}

}  // namespace

bool GlobalControls::WriteProjectFile(const std::string& fileName) {
    const std::filesystem::path path = ProjectPath(fileName);
    if (path.empty()) {
        ShowStatus("Cannot save the project: \"" + fileName + "\" cannot be a file name", true);
        return false;
    }
    // Both blocks are gathered before the file is touched.
    const std::string contents = ProjectContents();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error = engine::WriteFileAtomically(path, contents);
    if (!error.empty()) {
        // The log keeps the system's reason; the musician reads what it means.
        engine::Log::Error("Cannot save the project \"" + fileName + "\": " + error);
        ShowStatus("Cannot save " + fileName + ": " + SaveFailureInWords(error), true);
        return false;
    }
    engine::Log::Info("Saved " + path.string());
    ShowStatus("Saved " + fileName);
    MarkSaved(contents);
    return true;
}

void GlobalControls::Open(const std::string& path) {
    if (overlay) {
        if (auto* text = overlay->GetComponentInChildren<engine::Text>()) text->SetText(kLoadingText);
        overlay->SetActive(true);
    }
    Stop(false);
    // A second open replaces one still waiting.
    StopRoutine(opening_);
    opening_ = StartRoutine(OpenHelp(path));
}

void GlobalControls::FinishOpen() {
    if (importWindow && importWindow->active) importWindow->Hide();
    if (overlay) overlay->SetActive(false);
}

engine::Routine GlobalControls::OpenHelp(std::string path) {
    co_await engine::WaitSeconds{1};
    const std::string shown = std::filesystem::path(path).filename().string();
    auto refuse = [&](const std::string& why) {
        ShowStatus("Cannot open the project \"" + shown + "\": " + why + "; nothing was changed", true);
        FinishOpen();
    };
    std::string why;
    std::optional<std::string> bytes = engine::ReadWholeFile(path, &why);
    if (!bytes) {
        refuse(why);
        co_return;
    }
    // The whole file is checked before anything changes: the frame, then each block by its owner.
    project_file::ProjectRead read = project_file::Read(*bytes);
    if (!read.project) {
        refuse(read.problem);
        co_return;
    }
    const project_file::Project& project = *read.project;
    if (kv)
        if (std::string problem = kv->CheckProject(project.patterns); !problem.empty()) {
            refuse(problem);
            co_return;
        }
    if (fx)
        if (std::string problem = fx->CheckProject(project.effects); !problem.empty()) {
            refuse(problem);
            co_return;
        }

    if (kv) kv->OpenProject(project.patterns, project.tempo);
    if (fx) fx->OpenProject(project.effects);
    if (kv) kv->MoveTempoSlider(project.tempo);
    // Only now is this the open project. A stem that cannot be a file name of ours leaves the
    // project unnamed, so the next save asks for a name.
    const std::string stem = std::filesystem::path(path).stem().string();
    currentProjectName = ProjectPath(stem).empty() ? std::string() : stem;
    MarkSaved(ProjectContents());
    engine::Log::Info("Opened " + path);
    FinishOpen();
}
