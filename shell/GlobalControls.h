#pragma once
// The application controller: the file menu (save, save as, open, new project), the save window,
// the new-project dialog, the project name and file, the busy overlay of an open, the transport
// button, and the global undo history and front-window name that it shares with the components
// below it (AppControls).

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "workspace/AppControls.h"

class Effects;
class FileBrowser_Core;
class Kovra;
class WindowController;

namespace engine {
class Button;
class Dropdown;
class Image;
class InputField;
class Object;
class Picture;
class Text;
}  // namespace engine

class GlobalControls : public AppControls {
public:
    // --- transport ---
    void Play() override;
    void Stop(bool calledFromScript = false) override;

    // --- file menu and its windows ---
    // The menu's change handler: runs the command whose text the menu shows, then shows the
    // menu's title (option 0) again.
    void FileOptions(int x);
    // Saves under the current name, or asks for one in the save window.
    void Save();
    // The save window's confirm: saves under the typed name.
    void OkayButton();
    // The new-project dialog's answers: yes saves first, no clears at once.
    void SaveProjectFirst(bool yes);
    void CheckIfNewProject();
    // Effects reset, patterns cleared, names emptied; the undo history stays.
    void CreateNewProject();
    engine::Routine ColorSignal(engine::Object* g, engine::Color c);
    engine::Routine ColorSignalAndClose(engine::Object* g, engine::Color c);
    // The save window's Cancel (and Escape): closes it, and a new project or a close waiting
    // for the save does not happen.
    void CancelSave();
    // The new-project dialog's Cancel (and Escape): the current project stays as it is.
    void CancelNewProject();
    // Why a typed name cannot be a project's name, for the line above the field.
    static std::string WhyNotAName(const std::string& typed);
    // Shows the file browser on the projects folder, ready to open a project.
    void OpenButton();

    // --- project file ---
    // Writes "Projects/<fileName>.tqm" atomically; false (with a log line) when the name cannot
    // be a file name or the write fails, in which case the previous file is intact.
    bool WriteProjectFile(const std::string& fileName);
    // Shows the busy overlay, stops playback and starts the open routine.
    void Open(const std::string& path) override;
    bool HasFlatImportWindow() const override { return importWindow != nullptr; }
    // The open routine: reads and checks the whole file, then hands each block to its owner.
    // A bad file changes nothing. The overlay and the import window are hidden either way.
    engine::Routine OpenHelp(std::string path);
    // The project file of a name, or an empty path when the name is not one file name.
    std::filesystem::path ProjectPath(const std::string& name) const;

    // --- unsaved work and closing ---
    // Whether the project differs from what was last saved or opened (a new project counts as
    // saved until something is put into it).
    bool HasUnsavedChanges();
    // The window system's close: true when the app may quit now; with unsaved changes it asks
    // "Save changes to <name>?" in the close dialog instead, and its answer decides.
    bool RequestClose();
    enum class CloseChoice { Save, DontSave, Cancel };
    // Save quits after a good save (through the save window when the project has no name yet);
    // Don't save quits at once; Cancel keeps the app running.
    void CloseAnswer(CloseChoice choice);
    // The window's title: the project's name, with "•" while it has unsaved changes.
    std::string windowTitle = kAppTitle;
    std::function<void(const std::string&)> onTitle;
    // Ends the app (set by the app; a close that the user confirmed).
    std::function<void()> onQuit;
    static constexpr const char* kAppTitle = "Quorlan Sorvane";
    static constexpr double kTitleCheckSeconds = 0.5;

    // --- state ---
    std::string currentProjectName;
    bool ready2Export = false;
    bool needsNewProject = false;
    std::filesystem::path dataFolder;

    // --- wiring (set when the screen is assembled) ---
    Kovra* kv = nullptr;
    Effects* fx = nullptr;
    FileBrowser_Core* f = nullptr;
    engine::Dropdown* fileDrop = nullptr;
    WindowController* saveWindow = nullptr;
    engine::InputField* saveInput = nullptr;
    engine::Button* namedSaveButton = nullptr;
    // The save window's status line: why the last save under a typed name failed.
    engine::Text* saveStatus = nullptr;
    // The save window's title and its confirm button's label, which say whether it saves the
    // project or exports the song (optional).
    engine::Text* saveTitle = nullptr;
    engine::Text* saveConfirmText = nullptr;
    WindowController* newProjectDialog = nullptr;
    WindowController* closeDialog = nullptr;
    engine::Text* closeQuestion = nullptr;
    // The file browser's window; may be missing.
    WindowController* importWindow = nullptr;
    engine::Dropdown* importDrop = nullptr;
    engine::Object* overlay = nullptr;
    // The loading screen of the start-up (may be null).
    engine::Object* loadingScreen = nullptr;
    engine::Image* playButtonImage = nullptr;
    std::shared_ptr<engine::Picture> playSprite;
    std::shared_ptr<engine::Picture> pauseSprite;

    static constexpr const char* kLoadingText =
        "Loading... this could take awhile, please do not close the application.";

protected:
    void Start() override;

private:
    std::string ProjectContents();
    void MarkSaved(std::string contents);
    std::string ProjectTitle() const;
    void RefreshTitle();
    engine::Routine WatchTitle();
    // After a good save: quits when the save was the answer to a close.
    void SavedBeforeClose();
    std::optional<std::string> savedContents_;
    // Set when the saved state or the name changed, so the title is checked at its next turn.
    bool titleDue_ = true;
    bool closeAfterSave_ = false;
    // The save window saves the project (false) or exports the song (true).
    void SetSaveMode(bool exporting);
    void ToggleWindow(WindowController* w);
    // The end of an open, good or bad.
    void FinishOpen();
    engine::RoutineHandle opening_;
};
