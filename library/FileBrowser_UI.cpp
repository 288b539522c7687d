/*
 * Holds the browser window's state: the listed entries, the selection, the current folder and the
 * mode that decides what confirming means. Opening a folder is left to the core; entries arrive
 * through the data methods, and the virtual view calls back to fill each row it shows. Taps on
 * rows set the selection, open folders or notify listeners. The window ends through HideWindow,
 * which stores the result and empties the list.
 */
#include "library/FileBrowser_UI.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_Core.h"
#include "library/VirtualView.h"
#include "library/FileBrowser_Text.h"

FileBrowser_UI* FileBrowser_UI::Instance = nullptr;

namespace {

using browser_text::Trimmed;
using browser_text::Lower;

}  // namespace

void FileBrowser_UI::Awake() {
    Instance = this;
    _tContent.clear();
}

void FileBrowser_UI::OnDestroy() {
    // The check keeps a window that is destroyed late from clearing the pointer of a newer one.
    if (Instance == this) Instance = nullptr;
}

void FileBrowser_UI::SetFilters(std::vector<Filter> filters) {
    _tFilters = std::move(filters);
    if (!_tFiltersList) return;
    _tFiltersList->ClearOptions();
    // Options are added in the order of _tFilters, because CurrentFilter uses the dropdown's value
    // as an index into it.
    for (const Filter& f : _tFilters) _tFiltersList->AddOption(f._sDisplay);
    _tFiltersList->RefreshShownValue();
}

// Null means that no filter applies. The pointer refers into _tFilters, so it must not be kept
// across a call to SetFilters.
const FileBrowser_UI::Filter* FileBrowser_UI::CurrentFilter() const {
    if (_tFilters.empty()) return nullptr;
    const int k = _tFiltersList ? _tFiltersList->Value() : 0;
    if (k < 0 || k >= static_cast<int>(_tFilters.size())) return nullptr;
    return &_tFilters[static_cast<size_t>(k)];
}

void FileBrowser_UI::Start() {
    if (_sStartPath.empty() && FileBrowser_Core::Instance) _sStartPath = FileBrowser_Core::Instance->dataFolder.string();
    // The flag lets ShowWindow tell this first listing from a real request to show the window.
    starting_ = true;
    ShowWindow(_sStartPath, _eToDisplay, _eFetchMode, _sDefaultExtension);
    starting_ = false;
}

double FileBrowser_UI::Now() const { return GetRuntime().Time(); }

void FileBrowser_UI::Update() {
    // A tap on nothing selectable clears the selection of now; the last selection stays.
    if (!_tCurrentlySelected) return;
    if (auto* input = GetRuntime().Service<engine::UiInput>(); input && !input->CurrentSelection()) _tCurrentlySelected = {};
}

void FileBrowser_UI::ShowWindow(const std::string& startPath, ToDisplay display, FetchMode mode,
                                std::optional<std::string> extension) {
    _sDefaultExtension = std::move(extension);
    _eToDisplay = display;
    _eFetchMode = mode;
    if (FileBrowser_Core::Instance) FileBrowser_Core::Instance->OpenFolder(startPath);
    // At start-up the folder is listed but the window waits until it is asked for.
    if (starting_ && !showAtStart) return;
    if (showRoot) showRoot();
    else if (_tRoot) _tRoot->SetActive(true);
    _bIsOpen = true;
    // The result of an earlier showing is cleared, so a result found later belongs to this one.
    _sResult.clear();
}

// This overload and the next two keep the settings they do not take, but always replace the
// default extension: passing none removes the earlier one.
void FileBrowser_UI::ShowWindow(const std::string& startPath, ToDisplay display, std::optional<std::string> extension) {
    ShowWindow(startPath, display, _eFetchMode, std::move(extension));
}

void FileBrowser_UI::ShowWindow(const std::string& startPath, FetchMode mode, std::optional<std::string> extension) {
    ShowWindow(startPath, _eToDisplay, mode, std::move(extension));
}

void FileBrowser_UI::ShowWindow(const std::string& startPath, std::optional<std::string> extension) {
    ShowWindow(startPath, _eToDisplay, _eFetchMode, std::move(extension));
}

void FileBrowser_UI::HideWindow(const std::string& value) {
    _sResult = value;
    _bIsOpen = false;
    // When hideRoot is set it takes over the hiding completely, and _tRoot is not touched here.
    if (hideRoot) hideRoot();
    else if (_tRoot) _tRoot->SetActive(false);
    ClearView();
    engine::Log::Info("File browser: " + value);
}

void FileBrowser_UI::Refresh() {
    if (FileBrowser_Core::Instance) FileBrowser_Core::Instance->OpenFolder(_tCurrentFolder);
}

void FileBrowser_UI::Open_UI() {
    const bool selected = static_cast<bool>(_tCurrentlySelected);
    const ButtonData& e = _tCurrentlySelected.entry;
    const bool isFile = selected && e._eType == ButtonType::File;
    auto core = FileBrowser_Core::Instance;
    // Selecting a file ends the window with a file and opens a selected folder; selecting a folder
    // ends it with the selected folder and ignores files. Saving reuses the label of a selected
    // file, opens a selected folder, and with no selection takes the name from the name field.
    switch (_eFetchMode) {
        case FetchMode::SelectFile:
            if (isFile) HideWindow(e._sPath);
            else if (selected && core) core->OpenFolder(e._sPath);
            break;
        case FetchMode::SelectFolder:
            if (selected && !isFile) HideWindow(e._sPath);
            break;
        case FetchMode::SaveFile:
            if (isFile) SaveFile(e._sLabel);
            else if (selected && core) core->OpenFolder(e._sPath);
            else SaveFile("");
            break;
    }
}

void FileBrowser_UI::Open_DoubleClick(ButtonType type, const std::string& path) {
    const double now = Now();
    // The time was set when the row was selected. With a delay of 0.5 seconds, for example, taps
    // at 10.0 and 10.3 open the folder, while a second tap at 11.0 only restarts the timing.
    if (now - _fDoubleClickTime > _fDoubleClickDelay && !_bOpenWithOneClick) {
        _fDoubleClickTime = now;  // too slow: this tap starts the timing again
        return;
    }
    // Files are not opened here; listeners of the row events act on them.
    if (type != ButtonType::File && FileBrowser_Core::Instance) FileBrowser_Core::Instance->OpenFolder(path);
}

void FileBrowser_UI::SaveFile(const std::string& name) {
    const std::string trimmed = Trimmed(name);
    // A given name is written to the field and then read back, so an empty name means whatever the
    // field already holds.
    if (!trimmed.empty() && _tFileName) _tFileName->SetText(trimmed);
    const std::string typed = _tFileName ? _tFileName->GetText() : trimmed;
    std::filesystem::path path = std::filesystem::path(_tCurrentFolder) / typed;
    if (_sDefaultExtension && !_sDefaultExtension->empty()) {
        std::string wanted = *_sDefaultExtension;
        if (wanted.front() != '.') wanted.insert(wanted.begin(), '.');
        // With "wav" as the default, "take" and "take.mp3" both become "take.wav", while
        // "take.WAV" stays as typed. This comes before the existence test, so the test sees the
        // final name.
        if (Lower(path.extension().string()) != Lower(wanted)) path.replace_extension(wanted);
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // The window stays open with the path put aside until ConfirmSave answers.
        pendingSave_ = path.string();
        if (_tConfirmFileOverride) _tConfirmFileOverride->SetActive(true);
        return;
    }
    HideWindow(path.string());
}

void FileBrowser_UI::ConfirmSave(bool confirm) {
    if (_tConfirmFileOverride) _tConfirmFileOverride->SetActive(false);
    // Declining only closes the question, so another name can be entered.
    if (confirm) HideWindow(pendingSave_);
}

void FileBrowser_UI::Rebuild() {
    if (_tVirtualView)
        _tVirtualView->CreateView(static_cast<int>(_tContent.size()), [this](engine::Object& row, int i) { AddCallback(row, i); });
}

void FileBrowser_UI::SetData(std::vector<ButtonData> data) {
    _tContent = std::move(data);
    _tCurrentlySelected = {};
    Rebuild();
}

void FileBrowser_UI::AddData(std::vector<ButtonData> data) {
    for (ButtonData& d : data) _tContent.push_back(std::move(d));
    // Here the view is built anew, so the selection is dropped; AppendData keeps it, because
    // adding at the end leaves existing indices unchanged.
    _tCurrentlySelected = {};
    Rebuild();
}

void FileBrowser_UI::AppendData(std::vector<ButtonData> data) {
    if (data.empty()) return;
    for (ButtonData& d : data) _tContent.push_back(std::move(d));
    if (_tVirtualView) _tVirtualView->Grow(static_cast<int>(_tContent.size()), [this](engine::Object& row, int i) { AddCallback(row, i); });
}

void FileBrowser_UI::AddData(ButtonData data) { AddData(std::vector<ButtonData>{std::move(data)}); }

// Fills one view row with entry index. The selection test must come before the row is refilled: if
// entry 3 is selected and its row is now given entry 12, the current selection is cleared, while
// _tLastSelected stays.
void FileBrowser_UI::AddCallback(engine::Object& row, int index) {
    if (index < 0 || index >= static_cast<int>(_tContent.size())) return;
    FileBrowser_Button* b = row.GetComponent<FileBrowser_Button>();
    if (!b) return;
    // The selection of now designates a row: once that row shows another entry it is gone.
    if (_tCurrentlySelected && VirtualView::IndexOf(row) == _tCurrentlySelected.index && index != _tCurrentlySelected.index)
        _tCurrentlySelected = {};
    b->ui = this;
    const ButtonData& e = _tContent[static_cast<size_t>(index)];
    b->Init(e._eType, e._sPath, e._sLabel);
    // Listeners run after Init, so they can read the row's new type and path.
    onRowFilled.Invoke(*b, index);
}

void FileBrowser_UI::ClearView() {
    if (_tVirtualView) _tVirtualView->ClearView();
    _tContent.clear();
    _tCurrentlySelected = {};
    // Resetting the time keeps a tap in the old list from pairing with one in the next.
    _fDoubleClickTime = 0;
}

// Only records the path and shows it in the address bar; nothing is listed here.
void FileBrowser_UI::SetFolder(const std::string& path) {
    _tCurrentFolder = path;
    if (_tAdressBar) _tAdressBar->SetText(path);
}

void FileBrowser_UI::SetSelected(FileBrowser_Button& row) {
    const int index = VirtualView::IndexOf(row.GetObject());
    _tCurrentlySelected.index = index;
    // The entry is copied, so it does not depend on the row being reused. If the index lies
    // outside the content, the label falls back to the file name: "/music/a.wav" gives "a.wav".
    _tCurrentlySelected.entry = {row._eType, row._sPath,
                                 index >= 0 && index < static_cast<int>(_tContent.size()) ? _tContent[static_cast<size_t>(index)]._sLabel
                                                                                         : std::filesystem::path(row._sPath).filename().string()};
    _tLastSelected = _tCurrentlySelected;
    _fDoubleClickTime = Now();
}

// With one-click opening, a tap selects and opens at once. Otherwise the first tap only selects,
// and a further tap on the same index may count as a double tap.
void FileBrowser_UI::RowClicked(FileBrowser_Button& row) {
    if (_bOpenWithOneClick) {
        SetSelected(row);
        onRowOpening.Invoke(row);
        if (row._eType != ButtonType::File && FileBrowser_Core::Instance) FileBrowser_Core::Instance->OpenFolder(row._sPath);
        else onRowTapped.Invoke(row);
        return;
    }
    if (_tCurrentlySelected && _tCurrentlySelected.index == VirtualView::IndexOf(row.GetObject())) {
        // Type and path are copied first, because the listeners called below receive the row
        // itself and could change it.
        const ButtonType type = row._eType;
        const std::string path = row._sPath;
        onRowTapped.Invoke(row);
        // This must be judged before Open_DoubleClick, which restarts the timing after a slow tap;
        // in the reverse order a slow tap would also count as an opening.
        if (Now() - _fDoubleClickTime <= _fDoubleClickDelay) onRowOpening.Invoke(row);
        Open_DoubleClick(type, path);
        return;
    }
    SetSelected(row);
    onRowTapped.Invoke(row);
}
