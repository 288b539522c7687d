#include "shell/GlobalControls.h"

#include "effects/Effects.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/FileOps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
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
        // The failure shows on the menu; a pending new project waits for a good save.
        StartRoutine(ColorSignal(menu, kBlinkRed));
        return;
    }
    StartRoutine(ColorSignal(menu, kBlinkGreen));
    if (needsNewProject) {
        CreateNewProject();
        needsNewProject = false;
    }
}

void GlobalControls::OkayButton() {
    const std::string name = engine::TypedFileName(saveInput ? saveInput->GetText() : std::string());
    engine::Object* field = saveInput ? &saveInput->GetObject() : nullptr;
    if (name.empty()) {
        // Nothing typed, or nothing that can be a file name: the field asks for a name.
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
    StartRoutine(ColorSignalAndClose(confirm, kBlinkGreen));
    if (needsNewProject) {
        CreateNewProject();
        needsNewProject = false;
    }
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

bool GlobalControls::WriteProjectFile(const std::string& fileName) {
    const std::filesystem::path path = ProjectPath(fileName);
    if (path.empty()) {
        engine::Log::Error("Cannot save the project: \"" + fileName + "\" cannot be a file name");
        return false;
    }
    // Both blocks are gathered before the file is touched.
    const std::vector<std::string> sequencer = kv ? kv->SaveProject() : std::vector<std::string>{"KV-0"};
    const std::vector<std::string> effects = fx ? fx->SaveProject() : std::vector<std::string>{"FX-0"};
    const float tempo = tempoSli ? tempoSli->Value() : 120;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::string error = engine::WriteFileAtomically(path, project_file::Write(sequencer, effects, tempo));
    if (!error.empty()) {
        engine::Log::Error("Cannot save the project \"" + fileName + "\": " + error);
        return false;
    }
    engine::Log::Info("Saved " + path.string());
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
    if (tempoSli) tempoSli->SetValue(project.tempo);
    // Only now is this the open project. A stem that cannot be a file name of ours leaves the
    // project unnamed, so the next save asks for a name.
    const std::string stem = std::filesystem::path(path).stem().string();
    currentProjectName = ProjectPath(stem).empty() ? std::string() : stem;
    engine::Log::Info("Opened " + path);
    FinishOpen();
}
