/*
 * Carries out the file operations of the browser on its selected row. Cut and Copy only note a
 * path and a mode; MoveTo or Paste uses them later and forgets the path, so each Cut or Copy
 * serves one paste. Okay runs the action picked in the dropdown through these same methods.
 * Delete, create and rename each have a dialog that a Confirm method opens and a Cancel method
 * closes. Results go to Status, and after a change Refresh asks the window to update its list.
 */
#include "library/FileBrowser_FolderManagement.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/Share.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_UI.h"
#include "library/Files.h"
#include "library/VirtualView.h"
#include "workspace/AppControls.h"
#include "workspace/Blink.h"

namespace fs = std::filesystem;

namespace {

// The link itself is looked at first: a link to a file counts as a file, and so does a broken
// link. A link to a folder is neither a file here nor a folder in IsFolder, so paste, delete and
// rename leave it alone.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(p, ec);
    return !ec && (fs::is_regular_file(s) || (fs::is_symlink(s) && !fs::is_directory(p, ec)));
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// Does not follow links, so a broken link still counts as a taken name.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Gives one spelling per place so that paths can be compared: links and dots are resolved as far
// as the path exists, or by text alone if that fails. A trailing slash is dropped, "/a/b/"
// becoming "/a/b", while a root keeps its own.
fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path n = fs::weakly_canonical(p, ec);
    if (ec) n = p.lexically_normal();
    if (n.has_relative_path() && n.filename().empty()) n = n.parent_path();
    return n;
}

// Whether `inner` is `outer` or lies somewhere inside it.
bool IsInside(const fs::path& inner, const fs::path& outer) {
    // Compared element by element, since a text prefix would wrongly put "/a/bc" inside "/a/b".
    // Equal paths count as inside.
    const fs::path a = Normal(inner), b = Normal(outer);
    auto i = a.begin();
    for (auto j = b.begin(); j != b.end(); ++j, ++i)
        if (i == a.end() || *i != *j) return false;
    return true;
}

}  // namespace

// Judges by the extension alone, in any letter case; the file is not opened.
bool FileBrowser_FolderManagement::IsProjectFile(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".txt" || ext == ".rtf" || ext == ".tqm";
}

fs::path FileBrowser_FolderManagement::FreeFileName(const fs::path& folder, const std::string& name) {
    fs::path target = folder / name;
    if (!Exists(target)) return target;
    // The number goes before the extension, so the copy keeps its type.
    const fs::path n(name);
    const std::string stem = n.stem().string(), ext = n.extension().string();
    // Counts from 0: with "loop.wav" taken the first try is "loop (0).wav", then "loop (1).wav".
    for (int k = 0;; ++k) {
        target = folder / (stem + " (" + std::to_string(k) + ")" + ext);
        if (!Exists(target)) return target;
    }
}

fs::path FileBrowser_FolderManagement::FreeFolderName(const fs::path& folder, const std::string& name) {
    fs::path target = folder / name;
    // The number goes at the very end, as a dot in a folder name starts no extension: "Set 1.5"
    // becomes "Set 1.5 (0)".
    for (int k = 0; Exists(target); ++k) target = folder / (name + " (" + std::to_string(k) + ")");
    return target;
}

// Tells whether a folder must not be deleted or moved away. Only the listed places themselves
// match; what lies inside them does not, so a recording can go but the Recordings folder cannot.
bool FileBrowser_FolderManagement::IsProtected(const fs::path& path) const {
    const fs::path p = Normal(path);
    if (p == p.root_path() || !p.has_relative_path()) return true;
    for (const engine::Drive& d : engine::DriveList(engine::DefaultDrivePlaces(dataFolder)))
        if (Normal(d.path) == p) return true;
    // Without a data folder these names would be relative and could match folders under the
    // working directory.
    if (!dataFolder.empty())
        for (const fs::path& kept : {dataFolder, dataFolder / "Sample Packs", dataFolder / "Sample Packs" / "User Pack",
                                     dataFolder / "Recordings", dataFolder / "Projects", dataFolder / "GenData"})
            if (Normal(kept) == p) return true;
    return false;
}

// Falls back to the log when there is no `globCon`. It returns nothing, which lets callers report
// and leave in one `return Status(...)`.
void FileBrowser_FolderManagement::Status(const std::string& text, bool isError) {
    if (globCon) globCon->ShowStatus(text, isError);
    else if (isError) engine::Log::Error(text);
    else engine::Log::Info(text);
}

void FileBrowser_FolderManagement::Refresh() {
    if (ui) ui->Refresh();
}

// Also covers a null `ui`, so methods that pass this check use `ui` without testing it again.
bool FileBrowser_FolderManagement::HasSelection() const { return ui && ui->_tLastSelected; }

void FileBrowser_FolderManagement::Okay() {
    if (!actionDropdown || !HasSelection()) return;
    // The action is found by the option's text, not its position: options may be reordered, but
    // their texts must equal the constants. An unknown text does nothing.
    const std::string action = actionDropdown->OptionText(actionDropdown->Value());
    // A copy, so the steps below keep the entry even if the selection changes.
    const FileBrowser_UI::ButtonData entry = ui->_tLastSelected.entry;
    const bool isAudio = entry._eType == FileBrowser_UI::ButtonType::File && engine::IsAudioFileName(entry._sPath);
    if (action == kMoveToRecordings || action == kMoveToLoops) {
        if (!isAudio) return Status("Not an audio file", true);
        const fs::path to = dataFolder / (action == kMoveToLoops ? "Loops" : "Recordings");
        // "Loops" is the user's own; it is made the first time something moves into it.
        if (!IsFolder(to))
            if (engine::FileResult r = engine::CreateFolder(to); !r) return Status("Cannot make " + to.string() + ": " + r.error, true);
        // Cut notes the selected file, replacing whatever an earlier Cut or Copy had noted, and
        // MoveTo uses it at once. The target folder is made before this, so a failure there leaves
        // the earlier note as it was.
        Cut();
        MoveTo(to.string());
    } else if (action == kImportToTimeline) {
        if (!isAudio) return Status("Not an audio file", true);
        if (importToTimeline) importToTimeline(entry._sPath);
    } else if (action == kImportToKovra) {
        if (!isAudio) return Status("Not an audio file", true);
        const fs::path pack = dataFolder / "Sample Packs" / "User Pack";
        if (!IsFolder(pack))
            if (engine::FileResult r = engine::CreateFolder(pack); !r) return Status("Cannot make " + pack.string() + ": " + r.error, true);
        Copy();
        MoveTo(pack.string());
        // Comes after the copy so that the new sample is already in the pack when the packs are
        // read again.
        if (zuvFileManagement) zuvFileManagement->RefreshSamplesInExistingPacks();
    } else if (action == kOpenProject) {
        if (entry._eType == FileBrowser_UI::ButtonType::File && IsProjectFile(entry._sPath)) {
            if (globCon) globCon->Open(entry._sPath);
        } else {
            Status("Not a Project", true);
        }
    } else if (action == kDeleteFile) {
        // One tap deletes only a file of the listing; a folder goes through the dialog.
        if (entry._eType != FileBrowser_UI::ButtonType::File || !IsFile(entry._sPath))
            return Status("Only a file is deleted at once; delete a folder with Delete", true);
        // Runs without the dialog, but the checks for drives and protected places in
        // DeleteSelected still apply.
        DeleteSelected();
    } else if (action == kShare) {
        if (entry._eType != FileBrowser_UI::ButtonType::File || !IsFile(entry._sPath)) return Status("Choose a file to share", true);
        std::error_code ec;
        const fs::path absolute = fs::absolute(entry._sPath, ec);
        engine::Log::Info("Share: " + absolute.string());
        engine::ShareRequest request;
        request.file = absolute;
        request.mimeType = engine::IsAudioFileName(absolute) ? "audio/*" : "application/octet-stream";
        request.text = absolute.filename().string();
        engine::Share(request);
        Status("Shared " + absolute.filename().string());
    }
}

// Nothing moves yet: the file stays in place until MoveTo or Paste.
void FileBrowser_FolderManagement::Cut() {
    if (!HasSelection()) return;
    _sCopyPath = ui->_tLastSelected.entry._sPath;
    _bCut = true;
    if (!ui->_tVirtualView) return;
    // The view holds row objects that get reused, so the row is found by the index it shows now.
    // If none shows the selection, only the tint is lost; the path and mode are already set.
    for (engine::Object* row : ui->_tVirtualView->_tView)
        if (VirtualView::IndexOf(*row) == ui->_tLastSelected.index)
            if (auto* img = row->GetComponent<engine::Image>()) img->SetColor(_tCutColor);
}

void FileBrowser_FolderManagement::Copy() {
    if (!HasSelection()) return;
    _sCopyPath = ui->_tLastSelected.entry._sPath;
    _bCut = false;
}

// Puts the noted file, never a folder, into `sPath`, moving or copying it by the mode of the last
// Cut or Copy.
void FileBrowser_FolderManagement::MoveTo(const std::string& sPath) {
    const fs::path from = _sCopyPath;
    // Cleared before the checks, so a failed attempt is not repeated by the next paste.
    _sCopyPath.clear();
    if (from.empty() || !IsFile(from)) return;
    const fs::path folder = sPath;
    // Without this the file would find its own name taken and be moved to "loop (0).wav". A copy
    // into the same folder does go on and gets that name.
    if (_bCut && Normal(from.parent_path()) == Normal(folder)) return;  // already there
    const fs::path to = FreeFileName(folder, from.filename().string());
    const engine::FileResult r = _bCut ? engine::MoveEntry(from, to) : engine::CopyEntry(from, to);
    if (!r) Status("Cannot " + std::string(_bCut ? "move " : "copy ") + from.filename().string() + ": " + r.error, true);
    else Status((_bCut ? "Moved " : "Copied ") + from.filename().string() + " to " + folder.filename().string() +
                (to.filename() != from.filename() ? " as " + to.filename().string() : ""));
    Refresh();
}

// Sends a file to MoveTo, which clears the note itself, and deals with folders here. A source that
// has vanished since is forgotten without a message.
void FileBrowser_FolderManagement::Paste() {
    if (!ui) return;
    const fs::path from = _sCopyPath;
    if (!from.empty() && IsFile(from)) return MoveTo(ui->_tCurrentFolder);
    if (from.empty() || !IsFolder(from)) {
        _sCopyPath.clear();
        return;
    }
    _sCopyPath.clear();
    const fs::path here = ui->_tCurrentFolder;
    // Tested for copies as well as moves, and before any folder is made. Pasting a copy beside the
    // original passes, as the parent is not inside it.
    if (IsInside(here, from)) {
        Refresh();
        return Status("Cannot put " + from.filename().string() + " inside itself", true);
    }
    // A folder cut and pasted where it already lies stays untouched; otherwise it would gain a
    // number.
    if (_bCut && Normal(from.parent_path()) == Normal(here)) return Refresh();
    // Only a cut is refused: a copy leaves the protected folder in its place.
    if (_bCut && IsProtected(from)) return Status(from.filename().string() + " stays where it is", true);
    const fs::path to = FreeFolderName(here, from.filename().string());
    if (_bCut) {
        if (engine::FileResult r = engine::MoveEntry(from, to); !r) Status("Cannot move " + from.filename().string() + ": " + r.error, true);
        else Status("Moved " + from.filename().string());
    } else if (DirectoryCopy(from.string(), to.string())) {
        // Reached only if everything was copied; otherwise DirectoryCopy has already shown an
        // error, which this message would replace.
        Status("Copied " + from.filename().string() + (to.filename() != from.filename() ? " as " + to.filename().string() : ""));
    }
    // Also runs after a failure, since part of a folder may have been copied.
    Refresh();
}

// Copies the files of one level, then calls itself for each sub-folder. One failed entry does not
// stop the rest, but the result is then false.
bool FileBrowser_FolderManagement::DirectoryCopy(const std::string& sSourceDirName, const std::string& sDestDirName) {
    // The source's sub-folders are listed before anything is made, so a copy into the source
    // itself could never copy what it makes.
    const engine::FolderListing listing = engine::ListFolder(sSourceDirName);
    if (!listing.result) {
        Status("Cannot read " + sSourceDirName + ": " + listing.result.error, true);
        return false;
    }
    const fs::path dest = sDestDirName;
    // A destination folder that already exists is filled as it is.
    if (!IsFolder(dest))
        if (engine::FileResult r = engine::CreateFolder(dest); !r) {
            Status("Cannot make " + dest.string() + ": " + r.error, true);
            return false;
        }
    bool ok = true;
    for (const engine::FolderEntry& e : listing.entries) {
        if (e.kind == engine::EntryKind::Folder) continue;
        if (engine::FileResult r = engine::CopyEntry(e.path, dest / e.name); !r) {
            Status("Cannot copy " + e.name + ": " + r.error, true);
            ok = false;
        }
    }
    // The call stands before `&& ok` on purpose: the other way round, one earlier failure would
    // skip all the remaining sub-folders.
    for (const engine::FolderEntry& e : listing.entries)
        if (e.kind == engine::EntryKind::Folder) ok = DirectoryCopy(e.path.string(), (dest / e.name).string()) && ok;
    return ok;
}

// Only opens the question; DeleteSelected reads the selection again when it runs.
void FileBrowser_FolderManagement::ConfirmDelete() {
    if (!HasSelection()) return;
    if (_tDeleteConfirmScreen) _tDeleteConfirmScreen->SetActive(true);
    if (_tDeleteConfirmText)
        _tDeleteConfirmText->SetText("Do you really want to delete \"" + ui->_tLastSelected.entry._sLabel + "\" ?");
}

void FileBrowser_FolderManagement::CancelDelete() {
    if (_tDeleteConfirmScreen) _tDeleteConfirmScreen->SetActive(false);
}

// Serves both the dialog and the one-tap action, so the refusal of drives and protected places
// stands here, where neither can go round it.
void FileBrowser_FolderManagement::DeleteSelected() {
    if (!HasSelection()) return CancelDelete();
    const FileBrowser_UI::ButtonData entry = ui->_tLastSelected.entry;
    const fs::path path = entry._sPath;
    if (entry._eType == FileBrowser_UI::ButtonType::Drive || IsProtected(path)) {
        CancelDelete();
        return Status(entry._sLabel + " is never deleted", true);
    }
    // An entry that is already gone gives no message; the dialog closes and the list is refreshed.
    if (IsFile(path) || IsFolder(path)) {
        if (engine::FileResult r = engine::DeleteEntry(path); !r) Status("Cannot delete " + entry._sLabel + ": " + r.error, true);
        else Status("Deleted " + entry._sLabel);
    }
    CancelDelete();
    Refresh();
}

void FileBrowser_FolderManagement::ConfirmCreate() {
    if (_tCreateConfirmScreen) _tCreateConfirmScreen->SetActive(true);
    // Each opening starts from the default name, not from what was typed last time.
    if (_tCreateName) _tCreateName->SetText(_sDefaultDirectoryName);
}

void FileBrowser_FolderManagement::CancelCreate() {
    if (_tCreateConfirmScreen) _tCreateConfirmScreen->SetActive(false);
}

void FileBrowser_FolderManagement::CreateDirectory() {
    if (!ui || !_tCreateName) return;
    const std::string name = _tCreateName->GetText();
    // The drive list is no real folder, so nothing can be made in it. The field blinks and the
    // dialog stays open for another try.
    if (!engine::IsPlainName(name) || ui->_tCurrentFolder == "Root") {
        StartRoutine(DoubleBlink(&_tCreateName->GetObject(), kBlinkRed));
        return;
    }
    // A taken name is no error here: typing "Takes" twice makes "Takes" and "Takes (0)".
    const fs::path to = FreeFolderName(ui->_tCurrentFolder, name);
    // Leaves before CancelCreate, so the typed name is still there after a failure.
    if (engine::FileResult r = engine::CreateFolder(to); !r) return Status("Cannot make " + to.filename().string() + ": " + r.error, true);
    Status("Made the folder " + to.filename().string());
    CancelCreate();
    Refresh();
}

void FileBrowser_FolderManagement::ConfirmRename() {
    if (!HasSelection()) return;
    if (_tRenameConfirmScreen) _tRenameConfirmScreen->SetActive(true);
    if (_tRenameName) _tRenameName->SetText(ui->_tLastSelected.entry._sLabel);
}

void FileBrowser_FolderManagement::CancelRename() {
    if (_tRenameConfirmScreen) _tRenameConfirmScreen->SetActive(false);
}

// Renames files as well as folders. Unlike CreateDirectory, it adds no number to a taken name but
// reports the error.
void FileBrowser_FolderManagement::RenameDirectory() {
    if (!HasSelection() || !_tRenameName) return;
    const FileBrowser_UI::ButtonData entry = ui->_tLastSelected.entry;
    const std::string name = _tRenameName->GetText();
    if (!engine::IsPlainName(name) || entry._eType == FileBrowser_UI::ButtonType::Drive) {
        StartRoutine(DoubleBlink(&_tRenameName->GetObject(), kBlinkRed));
        return;
    }
    const fs::path from = entry._sPath;
    // The entry may have vanished since it was listed; the refresh then brings the list up to
    // date.
    if (!IsFile(from) && !IsFolder(from)) {
        CancelRename();
        return Refresh();
    }
    // An unchanged name closes the dialog without touching the disk.
    if (name == from.filename().string()) return CancelRename();
    // The dialog stays open when the name is taken: nothing is overwritten.
    if (engine::FileResult r = engine::RenameEntry(from, name); !r) return Status("Cannot rename " + entry._sLabel + ": " + r.error, true);
    Status("Renamed " + entry._sLabel + " to " + name);
    Refresh();
    CancelRename();
}

// Lets Return accept and Escape close the create and rename dialogs; the delete dialog takes no
// key here. If both keys come in one frame, Return wins.
void FileBrowser_FolderManagement::Update() {
    auto* input = GetRuntime().Service<engine::UiInput>();
    if (!input) return;
    const bool enter = input->KeyPressedThisFrame(engine::KeyCode::Return);
    const bool escape = input->KeyPressedThisFrame(engine::KeyCode::Escape);
    if (!enter && !escape) return;
    // One chain of branches, so a key press answers one dialog at most, with create before rename.
    if (_tCreateConfirmScreen && _tCreateConfirmScreen->ActiveInHierarchy()) {
        if (enter) CreateDirectory();
        else CancelCreate();
    } else if (_tRenameConfirmScreen && _tRenameConfirmScreen->ActiveInHierarchy()) {
        if (enter) RenameDirectory();
        else CancelRename();
    }
}
