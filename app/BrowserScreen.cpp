// The file browser's window: the address bar with back, forward and parent, the filters, sort
// and row height, the special folders and favourites, the search, the row list and the action
// bar with its dialogs. The library's components do the work; this file lays them out and wires
// them to each other and to the controller.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/Object.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Appearance.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_Favorites.h"
#include "library/FileBrowser_History.h"
#include "library/FileBrowser_Search.h"
#include "library/FileBrowser_SpecialFolderButton.h"
#include "library/FileBrowser_Thumbnails.h"
#include "library/FileBrowser_FolderManagement.h"
#include "library/FileBrowser_UI.h"
#include "library/ObjectAppear.h"
#include "library/SelectManager.h"
#include "library/VirtualView.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {

namespace {

// Makes a button whose text shrinks to fit, and hands the callback to its click event. The font
// size is the smaller of half the height and a cap that depends on the width: 17 below 110 wide,
// otherwise 22. A 70 by 44 button gets 17, a 264 by 56 one gets 22, and a 240 by 40 one gets 20
// because half its height is the tighter limit.
engine::Button& SmallButton(engine::Object& parent, const std::string& name, const engine::Rect& r, const std::string& label,
                            std::function<void()> onClick) {
    engine::Button& b = engine::MakeButton(parent, name, r, label);
    if (auto* t = b.GetObject().GetComponentInChildren<engine::Text>()) t->SetFontSize(std::min(r.w < 110 ? 17.0f : 22.0f, r.h * 0.5f));
    b.OnClick().AddListener(std::move(onClick));
    return b;
}

// A small dialog inside the browser window, closed until its action opens it.
struct Dialog {
    engine::Object* root;
    engine::Text* text;
    // Null for a dialog that only asks a question, so check it before use.
    engine::InputField* field;
};

// Builds a hidden panel with a question, an optional name field and two buttons. The buttons only
// run the given callbacks. Nothing here closes the dialog on a press, so both callbacks have to do
// that themselves.
Dialog MakeDialog(engine::Object& parent, const std::string& name, const std::string& question, bool withField,
                  const std::string& confirm, std::function<void()> onConfirm, std::function<void()> onCancel) {
    // Positions count upwards from the parent's bottom left corner, so the question at y 160
    // stands above the buttons at y 20. Across the width of 600, the margins and the gap between
    // the two 264 wide buttons are all 24.
    engine::Object& root = Panel(parent, name, {300, 300, 600, 230}, kTitle);
    engine::Text& text = Label(root, name + " Text", {24, 160, 552, 50}, question, 24);
    engine::InputField* field = nullptr;
    if (withField) {
        field = &engine::MakeInputField(root, name + " Name", {24, 96, 552, 52}, "Name");
        field->SetCharacterLimit(static_cast<int>(100));
    }
    SmallButton(root, name + " Confirm", {24, 20, 264, 56}, confirm, std::move(onConfirm));
    SmallButton(root, name + " Cancel", {312, 20, 264, 56}, "Cancel", std::move(onCancel));
    root.SetActive(false);
    return {&root, &text, field};
}

std::vector<FileBrowser_UI::Filter> BrowserFilters() {
    std::vector<std::string> audio;
    // The engine lists its extensions without a dot, while the filters below are written with one.
    // An entry "wav" would become ".wav".
    for (const std::string& x : engine::AudioFileExtensions()) audio.push_back("." + x);
    return {{"All files", {}},
            {"Audio", audio},
            {"Projects", {".tqm", ".txt", ".rtf"}},
            {"Pictures", {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".webp"}}};
}

}  // namespace

// Builds the window from top to bottom and wires it as it goes. s.gc must already be set, because
// it is dereferenced at once. The listeners hold references to the components made here, so they
// may run only while those components exist. Several fields are filled well after their component
// is added, so the browser is ready for use only when this function returns.
void BuildFileBrowser(WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    GlobalControls& gc = *s.gc;
    // The title bar's height is added to 820 so that the content keeps the full 820 that the fixed
    // positions below are laid out for.
    auto browser = area.AddWindow({"File Browser", "Files", {360, 120, 1200, 820 + kTitleBarHeight},
                                   "Tap a row to select it and tap it again to open a folder or a drive. "
                                   "Back, Forward and Up move through the folders; the star keeps the folder "
                                   "among the favourites on the left. The filter, the sort order and the row "
                                   "height change the list. Search looks for names in this folder and all "
                                   "below it (* and ? are wildcards). Choose an action and press Okay: move "
                                   "an audio file, import it into the user pack, open a project, delete or "
                                   "share a file. Cut, Copy and Paste move and copy files and folders; New "
                                   "folder, Rename and Delete ask first. Nothing is ever overwritten."});
    WindowController& window = browser.controller;
    engine::Object& root = browser.content;

    // Registered before the row template is built, as is the copier of ObjectAppear further down,
    // because the list's rows are made from a template that carries both components.
    FileBrowser_Button::RegisterCopier();
    FileBrowser_Core& core = root.AddComponent<FileBrowser_Core>();
    FileBrowser_UI& ui = root.AddComponent<FileBrowser_UI>();
    core.ui = &ui;
    core.dataFolder = dataFolder;
    core.status = &gc;
    ui._tRoot = &root;
    ui._fDoubleClickDelay = 0.5f;
    ui._sStartPath = dataFolder.string();
    // The data folder is listed at start-up, but the window stays closed until it is asked for.
    ui.showAtStart = false;
    // DockButton is also what the Close button calls on an open window, so it works both ways. The
    // test keeps a request to show the browser from closing it when it is already open.
    ui.showRoot = [&window] {
        if (!window.active) window.DockButton();
    };
    ui.hideRoot = [&window] {
        if (window.active) window.Hide();
    };

    // --- address bar ---
    FileBrowser_History& history = root.AddComponent<FileBrowser_History>();
    history.core = &core;
    history.ui = &ui;
    SmallButton(root, "File Browser Back", {24, 764, 70, 44}, "Back", [&history] { history.GoToPrevious(); });
    SmallButton(root, "File Browser Forward", {100, 764, 70, 44}, "Fwd", [&history] { history.GoToNext(); });
    SmallButton(root, "File Browser Up", {176, 764, 70, 44}, "Up", [&core] { core.OpenParent(); });
    ui._tAdressBar = &Label(root, "File Browser Path", {256, 764, 770, 44}, "", 20, kDim);
    FileBrowser_Favorites& favorites = root.AddComponent<FileBrowser_Favorites>();
    engine::Button& star = SmallButton(root, "File Favorite", {1036, 764, 54, 44}, "*", [&favorites] { favorites.AddOrRemove(); });
    favorites._tFavoriteImage = star.GetObject().GetComponent<engine::Image>();
    favorites.core = &core;
    favorites.ui = &ui;
    favorites.status = &gc;
    favorites.dataFolder = dataFolder;
    favorites.contentFolder = engine::ResourcesFolder();
    SmallButton(root, "File Browser Close", {1100, 764, 76, 44}, "Close", [&window] { window.DockButton(); });

    // --- filters, sort, row height ---
    ui._tFiltersList = &engine::MakeDropdown(root, "File Filter", {24, 704, 220, 48}, {});
    // The dropdown was made without options, so this has to come after _tFiltersList is set and
    // before anyone can choose from it.
    ui.SetFilters(BrowserFilters());
    // Added after the filters are in place, so filling them cannot start a Refresh while the row
    // list does not exist yet.
    ui._tFiltersList->OnValueChanged().AddListener([&ui](int) { ui.Refresh(); });
    FileBrowser_Appearance& look = root.AddComponent<FileBrowser_Appearance>();
    // The position of an option is passed on as the sort mode: name is 0, date is 1 and type is 2.
    // Reordering the options changes what each one does.
    engine::Dropdown& sort = engine::MakeDropdown(root, "File Sort", {256, 704, 220, 48}, {"By name", "By date", "By type"});
    sort.OnValueChanged().AddListener([&look](int v) { look.SetSortMode(v); });
    Label(root, "File Row Height Label", {488, 704, 120, 48}, "Row height", 20, kDim);
    // The starting value of 30 is not sent to the list from here, since the listener hears only of
    // changes. It has to agree with the row template's height and with view._fHeight below.
    engine::Slider& height = engine::MakeSlider(root, "File Row Height", {612, 716, 200, 24}, 24, 64, 30, true);
    height.OnValueChanged().AddListener([&look](float v) { look.SetHeight(v); });

    // --- search ---
    FileBrowser_Search& search = root.AddComponent<FileBrowser_Search>();
    search.ui = &ui;
    search.core = &core;
    engine::InputField& searchField = engine::MakeInputField(root, "File Search", {830, 704, 220, 48}, "Search");
    // Runs when editing ends, not on every keystroke, so a half-typed name does not start a walk
    // through the folders below.
    searchField.OnEndEdit().AddListener([&search](const std::string& text) { search.Search(text); });
    search._tSearching = &engine::MakeImage(root, "File Search Icon", {1058, 712, 32, 32}, kLabel);
    search._tSearching->SetPicture(LoadIcon("Search"));
    SmallButton(root, "File Search Cancel", {1100, 704, 76, 48}, "Stop", [&search] { search.Cancel(); });

    // --- special folders and favourites, left of the list ---
    SpecialFolderManager& places = root.AddComponent<SpecialFolderManager>();
    struct Place {
        const char* name;
        const char* label;
        // Sets where the button leads. It is empty for the mobile entries, whose target is chosen
        // by which method the click calls.
        std::function<void(FileBrowser_SpecialFolderButton&)> set;
        bool mobile;
    };
    using SF = FileBrowser_SpecialFolderButton;
    const std::vector<Place> placeList = {
        {"File Place Data", "Data folder", [](SF& b) { b._bToApplicationPersistentDataPath = true; }, false},
        {"File Place Recordings", "Recordings", [](SF& b) { b._bToApplicationPersistentDataPath = true; b.subFolder = "Recordings"; }, false},
        {"File Place Home", "Home", [](SF& b) { b._eFolder = SF::Folder::Home; }, false},
        {"File Place Music", "Music", [](SF& b) { b._eFolder = SF::Folder::Music; }, false},
        {"File Place SD Card", "/sdcard", {}, true},
        {"File Place Storage", "/storage/emulated/0", {}, true},
    };
    // The top edge of the column is fixed and each desktop place takes 46: a 40 high button and a
    // gap of 6. The four of them stand at 648, 602, 556 and 510, which leaves placeY at 464 for
    // the favourites.
    float placeY = 648;
    for (const Place& p : placeList) {
        engine::Button& b = SmallButton(root, p.name, {24, placeY, 240, 40}, p.label, {});
        SF& sf = b.GetObject().AddComponent<SF>();
        sf.core = &core;
        sf.dataFolder = dataFolder;
        sf.contentFolder = engine::ResourcesFolder();
        // Calling an empty std::function throws, and the mobile entries have one.
        if (p.set) p.set(sf);
        // The label text decides which mobile method the button calls, so rewording "/sdcard" in
        // the list above would change the behaviour too. The std::string makes this a comparison
        // of characters, not of pointers.
        const bool first = std::string(p.label) == "/sdcard";
        // mobile and first are copied because placeList is gone once this function returns. sf can
        // be held by reference, as it belongs to the button that is clicked.
        b.OnClick().AddListener([&sf, mobile = p.mobile, first] {
            if (!mobile) sf.Open();
            else if (first) sf.MobileOpen();
            else sf.MobileOpen1();
        });
        (p.mobile ? places.MobileButtons : places.PcButtons).push_back(&b.GetObject());
        if (!p.mobile) placeY -= 46;
    }
    Label(root, "File Favorites Title", {24, placeY - 4, 240, 36}, "Favourites", 20, kDim);
    // Fills what is left of the column. With placeY at 464 the panel is 354 high and reaches from
    // 96 to 450, which is 10 below the title at 460. Adding a desktop place makes it 46 shorter.
    favorites._tButtonTemplate = &Panel(root, "File Favorites", {24, 96, 240, placeY - 110}, kWindow);

    // --- the row list ---
    engine::ScrollRect& list = engine::MakeScrollView(root, "File List", {280, 96, 896, 596}, 0);
    engine::Object& content = *list.Content();
    engine::Button& rowButton = engine::MakeButton(content, "Row Template", {}, "");
    engine::Object& row = rowButton.GetObject();
    // The row spans the top of the content: equal y anchors at 1 and a pivot at the top fix it
    // there, and the x anchors 0 and 1 stretch it. sizeDelta is then relative in x and absolute in
    // y, so in content 880 wide the row is 872 wide, with 4 free on each side, and 30 high.
    row.rect.anchorMin = {0, 1};
    row.rect.anchorMax = {1, 1};
    row.rect.pivot = {0.5f, 1};
    row.rect.sizeDelta = {-8, 30};
    row.rect.anchoredPosition = {0, -2};
    engine::Image& icon = engine::MakeImage(row, "Icon", {}, engine::Color::White());
    // Pinned to the row's left edge and stretched with its height, less 4. It covers x 5 to 25 and
    // is 26 high in a row of 30, or 60 high in a row of 64.
    icon.GetObject().rect.anchorMin = {0, 0};
    icon.GetObject().rect.anchorMax = {0, 1};
    icon.GetObject().rect.pivot = {0, 0.5f};
    icon.GetObject().rect.sizeDelta = {20, -4};
    icon.GetObject().rect.anchoredPosition = {5, 0};
    // Fetched before the Okay button below adds a second text under the same row.
    engine::Text& label = *row.GetComponentInChildren<engine::Text>();
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    label.SetFontSize(18);
    label.SetWrap(false);
    label.GetObject().rect.anchorMin = {0, 0};
    label.GetObject().rect.anchorMax = {1, 1};
    // Starts 10 to the right of the icon's edge at 25 and stops 6 short of the row's right end.
    label.GetObject().rect.SetOffsets({35, 0}, {-6, 0});
    FileBrowser_Button& templateButton = row.AddComponent<FileBrowser_Button>();
    templateButton._tButton = &rowButton;
    templateButton._tSubImage = &icon;
    templateButton._sLabel = &label;
    templateButton._tDrive = LoadIcon("Drive");
    templateButton._tFolder = LoadIcon("Folder");
    templateButton._tFile = LoadIcon("File");
    templateButton.ui = &ui;
    // The row's companion: an Okay at its right end, shown a moment after a file row's opening
    // tap, that runs the chosen action on that file.
    engine::Button& rowOkay = engine::MakeButton(row, "Row Okay", {}, "Okay");
    engine::Object& companion = rowOkay.GetObject();
    // Pinned to the right edge in the same way, 96 wide and 4 in from the end, so it follows the
    // row's width and height.
    companion.rect.anchorMin = {1, 0};
    companion.rect.anchorMax = {1, 1};
    companion.rect.pivot = {1, 0.5f};
    companion.rect.sizeDelta = {96, -4};
    companion.rect.anchoredPosition = {-4, 0};
    if (auto* t = companion.GetComponentInChildren<engine::Text>()) t->SetFontSize(16);
    companion.SetActive(false);
    ObjectAppear::RegisterCopier();
    ObjectAppear& appear = row.AddComponent<ObjectAppear>();
    appear.someObject = &companion;
    appear.thisButton = &templateButton;
    // Hidden once complete, so that the pattern itself does not show as an entry at the top of the
    // list.
    row.SetActive(false);
    VirtualView& view = list.GetObject().AddComponent<VirtualView>();
    view._tTemplate = &row;
    view._tScrollRect = &list;
    // Same height as the template and the slider's starting value; the spacing of 2 likewise
    // matches the template's offset from the top.
    view._fHeight = 30;
    view._fSpacing = 2;
    ui._tVirtualView = &view;
    // The sort and row height listeners were attached earlier, but look gets its targets only
    // here, because the view did not exist before.
    look.core = &core;
    look.ui = &ui;
    look.view = &view;

    // --- the action bar ---
    FileBrowser_FolderManagement& actions = root.AddComponent<FileBrowser_FolderManagement>();
    actions.globCon = &gc;
    actions.ui = &ui;
    actions.dataFolder = dataFolder;
    // Takes the value s.files has now, so it must be set before this function is called; a later
    // change to it does not reach the actions.
    actions.zuvFileManagement = s.files;
    using FM = FileBrowser_FolderManagement;
    // The option texts are the component's own constants, so the menu and the code behind Okay
    // share one spelling. This same dropdown is also given to the highlight and to the global
    // controls below.
    actions.actionDropdown = &engine::MakeDropdown(root, "File Action", {24, 24, 480, 56},
                                                   {FM::kMoveToRecordings, FM::kMoveToLoops, FM::kOpenProject,
                                                    FM::kImportToKovra, FM::kDeleteFile, FM::kShare,
                                                    FM::kImportToTimeline});
    engine::Button& okay = SmallButton(root, "File Okay", {512, 24, 104, 56}, "Okay", [&actions] { actions.Okay(); });
    SmallButton(root, "File Cut", {624, 24, 90, 56}, "Cut file", [&actions] { actions.Cut(); });
    SmallButton(root, "File Copy", {718, 24, 90, 56}, "Copy file", [&actions] { actions.Copy(); });
    SmallButton(root, "File Paste", {812, 24, 90, 56}, "Paste here", [&actions] { actions.Paste(); });
    // New folder, Rename and Delete only call a Confirm method here. The work itself hangs on the
    // confirming button of the dialogs made at the end of this function.
    SmallButton(root, "File New Folder", {906, 24, 90, 56}, "New folder", [&actions] { actions.ConfirmCreate(); });
    SmallButton(root, "File Rename", {1000, 24, 90, 56}, "Rename", [&actions] { actions.ConfirmRename(); });
    SmallButton(root, "File Delete", {1094, 24, 92, 56}, "Delete...", [&actions] { actions.ConfirmDelete(); });

    SelectManager& highlight = content.AddComponent<SelectManager>();
    highlight.okayButton = &okay.GetObject();
    highlight.action = actions.actionDropdown;
    highlight.ui = &ui;
    ui.onRowTapped.AddListener([&highlight](FileBrowser_Button& b) { highlight.SetSelected(b); });
    // Row objects are refilled with other entries, so the colour is set again from the index at
    // every fill and does not stay with the object.
    ui.onRowFilled.AddListener([&highlight](FileBrowser_Button& b, int i) { highlight.Colour(b, i); });
    // The companion belongs to the entry it came for: a refilled row drops it, a tap on another
    // row sends it away, and its own tap selects its file and runs the chosen action.
    ui.onRowOpening.AddListener([](FileBrowser_Button& b) {
        if (auto* a = b.GetObject().GetComponent<ObjectAppear>()) a->Appear();
    });
    ui.onRowTapped.AddListener([&view](FileBrowser_Button& b) {
        // Looks through the existing row objects and dismisses a companion only if it is showing
        // on a row other than the tapped one, so tapping a row does not take away its own Okay.
        for (engine::Object* r : view._tView)
            if (auto* a = r->GetComponent<ObjectAppear>(); a && r != &b.GetObject() && a->Appeared()) a->Disappear();
    });
    ui.onRowFilled.AddListener([&ui, &highlight, &actions](FileBrowser_Button& b, int) {
        auto* a = b.GetObject().GetComponent<ObjectAppear>();
        if (!a) return;
        // Comes first, so that a companion brought up for the previous entry does not stay on the
        // new one.
        a->Reset();
        if (auto* okayHere = a->someObject ? a->someObject->GetComponent<engine::Button>() : nullptr) {
            // The same row is filled many times. Without this, each fill would add another
            // listener, and after three fills one press would run the action three times.
            okayHere->OnClick().RemoveAllListeners();
            okayHere->OnClick().AddListener([&ui, &highlight, &actions, &b] {
                // The selection has to move to this row before Okay runs, because the action works
                // on the selected file. b is the row object, so its index is looked up at the
                // press and not remembered from the fill. A row that is already highlighted is not
                // selected again.
                ui.SetSelected(b);
                if (highlight.Highlighted() != VirtualView::IndexOf(b.GetObject())) highlight.SetSelected(b);
                actions.Okay();
            });
        }
    });
    // The highlight is kept as a row index, which would point at an unrelated entry once another
    // folder is listed.
    core._tOnFolderStartOpen.AddListener([&highlight] { highlight.Clear(); });
    FileBrowser_Thumbnails& thumbnails = root.AddComponent<FileBrowser_Thumbnails>();
    thumbnails.core = &core;
    // Thumbnails are asked for row by row as rows are filled, not for the whole folder at once.
    ui.onRowFilled.AddListener([&thumbnails](FileBrowser_Button& b, int i) { thumbnails.GenerateThumbnails(b, i); });

    // --- dialogs, over everything else in the window ---
    Dialog del = MakeDialog(root, "File Delete Dialog", "", false, "Delete", [&actions] { actions.DeleteSelected(); },
                            [&actions] { actions.CancelDelete(); });
    actions._tDeleteConfirmScreen = del.root;
    // The delete dialog is made with an empty question, and its text is handed over so that the
    // actions can fill it in. It has no name field, so del.field is null and is not passed on.
    actions._tDeleteConfirmText = del.text;
    Dialog create = MakeDialog(root, "File Create Dialog", "New folder", true, "Create", [&actions] { actions.CreateDirectory(); },
                               [&actions] { actions.CancelCreate(); });
    actions._tCreateConfirmScreen = create.root;
    // The actions keep the input field itself, so the typed name can be read when Create is
    // pressed.
    actions._tCreateName = create.field;
    Dialog rename = MakeDialog(root, "File Rename Dialog", "Rename to", true, "Rename", [&actions] { actions.RenameDirectory(); },
                               [&actions] { actions.CancelRename(); });
    actions._tRenameConfirmScreen = rename.root;
    actions._tRenameName = rename.field;

    // Handed out last, when the parts are wired to each other. The global controls and the Screen
    // hold plain pointers to objects that belong to the window, so these must not be used after it
    // is destroyed.
    gc.f = &core;
    gc.importWindow = &window;
    gc.importDrop = actions.actionDropdown;
    s.browser = &core;
    s.fileActions = &actions;
    s.browserUI = &ui;
}

}  // namespace screen
