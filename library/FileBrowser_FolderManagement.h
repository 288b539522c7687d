#pragma once
// The import window's file actions on the browser's selected entry: move an audio file into
// "Recordings" or "Loops", import it into the user pack, open a project, delete, share; and the
// dialogs that create, rename and delete, and cut, copy and paste. Every change goes through
// the engine's file operations, which never overwrite and never follow links; every outcome
// goes to the status line. The menu dispatches on the selected option's text.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Dropdown;
class InputField;
class Object;
class Text;
}  // namespace engine

class AppControls;
class Files;
class FileBrowser_UI;

class FileBrowser_FolderManagement : public engine::Component {
public:
    engine::Object* _tDeleteConfirmScreen = nullptr;
    engine::Text* _tDeleteConfirmText = nullptr;
    engine::Object* _tCreateConfirmScreen = nullptr;
    engine::InputField* _tCreateName = nullptr;
    std::string _sDefaultDirectoryName = "Untitled";
    engine::Object* _tRenameConfirmScreen = nullptr;
    engine::InputField* _tRenameName = nullptr;
    engine::Color _tCutColor{0.7f, 0.7f, 0.75f, 1};
    std::string _sCopyPath;
    bool _bCut = false;
    engine::Dropdown* actionDropdown = nullptr;
    Files* zuvFileManagement = nullptr;
    AppControls* globCon = nullptr;

    FileBrowser_UI* ui = nullptr;
    std::filesystem::path dataFolder;
    // Takes the path of an audio file for the timeline's clip list (set by the screen; the
    // timeline lies above the browser).
    std::function<void(const std::string& path)> importToTimeline;

    // The option texts the menu understands, in the menu's order ("Open project" third).
    static constexpr const char* kMoveToRecordings = "Move to recordings folder";
    static constexpr const char* kMoveToLoops = "Move to loops folder";
    static constexpr const char* kOpenProject = "Open project";
    static constexpr const char* kImportToKovra = "Import to Kovra";
    static constexpr const char* kDeleteFile = "Delete file";
    static constexpr const char* kShare = "Share";
    static constexpr const char* kImportToTimeline = "Import to Timeline";

    void Okay();
    void ConfirmDelete();
    void CancelDelete();
    void DeleteSelected();
    void ConfirmCreate();
    void CancelCreate();
    void CreateDirectory();
    void ConfirmRename();
    void CancelRename();
    void RenameDirectory();
    void Cut();
    void Copy();
    void Paste();
    void MoveTo(const std::string& sPath);
    // Copies a folder with everything in it; false (with the reason in the status line) when
    // any part could not be copied.
    bool DirectoryCopy(const std::string& sSourceDirName, const std::string& sDestDirName);

    // Whether a file name ends in ".txt", ".rtf" or ".tqm", in any case.
    static bool IsProjectFile(const std::string& path);
    // The first free name for `name` in `folder`: "x.wav", else "x (0).wav", "x (1).wav", ...
    static std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& name);
    // The same for a folder: "Untitled", else "Untitled (0)", ...
    static std::filesystem::path FreeFolderName(const std::filesystem::path& folder, const std::string& name);
    // Drives, roots of the file system, the data folder and its storage folders.
    bool IsProtected(const std::filesystem::path& path) const;

protected:
    // Return confirms and Escape cancels the open create or rename dialog.
    void Update() override;

private:
    void Status(const std::string& text, bool isError = false);
    void Refresh();
    bool HasSelection() const;
};
