#pragma once
// The file browser's window: address bar, filter dropdown, the row list, the selection and its
// double-tap timing, the fetch mode (pick a file, pick a folder, save a file) and the window's
// result. `FileBrowser_Core` lists folders into it through SetData.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace engine {
class Dropdown;
class InputField;
class Object;
class Text;
}  // namespace engine

class FileBrowser_Button;
class VirtualView;

class FileBrowser_UI : public engine::Component {
public:
    enum class ButtonType { Drive = 0, Folder = 1, File = 2 };
    enum class ToDisplay { Both = 0, Folder = 1, File = 2 };
    enum class FetchMode { SelectFile = 0, SelectFolder = 1, SaveFile = 2 };

    // One entry of a listing.
    struct ButtonData {
        ButtonType _eType = ButtonType::File;
        std::string _sPath;   // full path; a drive's path as the system gives it
        std::string _sLabel;  // the name shown: last path element, extension included
        friend bool operator==(const ButtonData&, const ButtonData&) = default;
    };
    // One choice of the filter dropdown: a file passes when its extension (dot included, any
    // case) is one of `_sExtensions`; an empty list lets every file pass.
    struct Filter {
        std::string _sDisplay;
        std::vector<std::string> _sExtensions;
    };
    // A selected row: the entry it showed when selected and its index in the listing.
    struct Selection {
        int index = -1;
        ButtonData entry;
        explicit operator bool() const { return index >= 0; }
    };

    static FileBrowser_UI* Instance;

    engine::Object* _tRoot = nullptr;
    engine::Text* _tAdressBar = nullptr;
    VirtualView* _tVirtualView = nullptr;
    engine::Dropdown* _tFiltersList = nullptr;
    engine::InputField* _tFileName = nullptr;
    engine::Object* _tConfirmFileOverride = nullptr;
    ToDisplay _eToDisplay = ToDisplay::Both;
    FetchMode _eFetchMode = FetchMode::SelectFile;
    bool _bOpenWithOneClick = false;
    float _fDoubleClickDelay = 0.5f;
    std::vector<Filter> _tFilters;
    Selection _tCurrentlySelected;
    Selection _tLastSelected;
    std::string _tCurrentFolder;
    std::string _sResult;
    bool _bIsOpen = false;
    double _fDoubleClickTime = 0;
    std::vector<ButtonData> _tContent;
    std::optional<std::string> _sDefaultExtension;
    std::string _sStartPath;

    // Where the window's root is shown and hidden; the screen sets them (a work-area window
    // slides rather than appears). Without them the root object is switched on and off.
    std::function<void()> showRoot;
    std::function<void()> hideRoot;
    // Whether the window is shown at start-up; the app lists the data folder but keeps the
    // window closed until it is asked for.
    bool showAtStart = true;

    // Raised after a tap on a row was handled (the highlight listens to it).
    engine::Event<FileBrowser_Button&> onRowTapped;
    // Raised for the tap that opens a row: the second tap within the delay, or any tap in
    // one-click mode. It comes before the opening, while the row still stands in the list.
    engine::Event<FileBrowser_Button&> onRowOpening;
    // Raised at the end of every row fill, with the row and the index it now shows.
    engine::Event<FileBrowser_Button&, int> onRowFilled;

    void ShowWindow(const std::string& startPath, ToDisplay display, FetchMode mode, std::optional<std::string> extension);
    void ShowWindow(const std::string& startPath, ToDisplay display, std::optional<std::string> extension);
    void ShowWindow(const std::string& startPath, FetchMode mode, std::optional<std::string> extension);
    void ShowWindow(const std::string& startPath, std::optional<std::string> extension);
    void HideWindow(const std::string& value);
    void Refresh();
    void Open_UI();
    void Open_DoubleClick(ButtonType type, const std::string& path);
    void SaveFile(const std::string& name);
    void ConfirmSave(bool confirm);
    void SetData(std::vector<ButtonData> data);
    void AddData(std::vector<ButtonData> data);
    void AddData(ButtonData data);
    // Appends without rebuilding or scrolling the list: the selection and the view stay.
    void AppendData(std::vector<ButtonData> data);
    void AddCallback(engine::Object& row, int index);
    void ClearView();
    void SetFolder(const std::string& path);
    void SetSelected(FileBrowser_Button& row);
    // A row's tap (FileBrowser_Button::OnClick).
    void RowClicked(FileBrowser_Button& row);
    // The filter that a listing uses now; null when there are none.
    const Filter* CurrentFilter() const;
    // Replaces the filters and the dropdown's options.
    void SetFilters(std::vector<Filter> filters);
    // Seconds on the clock that times double taps.
    double Now() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Rebuild();
    std::string pendingSave_;
    bool starting_ = false;
};
