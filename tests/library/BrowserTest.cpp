// The file browser on a temporary tree, in the real app on the virtual clock: listing, filters,
// sort orders, the pooled row list, double taps, save mode and every file action with its free
// names and refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Appearance.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_ColorManager.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_Demo.h"
#include "library/FileBrowser_Favorites.h"
#include "library/FileBrowser_History.h"
#include "library/FileBrowser_Search.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "library/FileBrowser_FolderManagement.h"
#include "library/FileBrowser_UI.h"
#include "library/ObjectAppear.h"
#include "library/SelectManager.h"
#include "library/VirtualView.h"
#include "support/AppFixture.h"
#include "workspace/AppControls.h"
#include "workspace/WindowController.h"

namespace fs = std::filesystem;
using testing_support::AppFixture;
using Type = FileBrowser_UI::ButtonType;

namespace {

// Opening the stream empties a file that is already there, so the text is the whole content. The
// folder must exist, because a stream makes none. The temporary closes at the end of the
// statement, so the file is complete for the next line.
void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

// The app together with a separate tree of files to browse. The tree is not the app's data folder,
// so tests can tell the two apart. The accessors look their component up on each call and
// dereference it at once, so the browser must already be built.
struct BrowserFixture : AppFixture {
    fs::path tree = testing_support::FreshDataFolder();
    FileBrowser_UI& ui() { return *app().GetScreen().browserUI; }
    FileBrowser_Core& core() { return *app().GetScreen().browser; }
    FileBrowser_FolderManagement& actions() { return *ui().GetObject().GetComponent<FileBrowser_FolderManagement>(); }
    FileBrowser_Appearance& look() { return *ui().GetObject().GetComponent<FileBrowser_Appearance>(); }
    VirtualView& view() { return *ui()._tVirtualView; }

    // Reads the whole listing rather than the pooled rows, so entries scrolled out of view count
    // too.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& e : ui()._tContent) out.push_back(e._sLabel);
        return out;
    }
    // Finds only entries that a pooled row shows at the moment. The reference is to a recycled
    // row: after a scroll or a new listing the same object can stand for another entry, so fetch
    // it again by label.
    FileBrowser_Button& Row(const std::string& label) {
        for (engine::Object* r : view()._tView)
            if (auto* b = r->GetComponent<FileBrowser_Button>(); b && fs::path(b->_sPath).filename() == label) return *b;
        ADD_FAILURE() << "no row " << label;
        // The failure is already recorded; the first row only gives the caller a valid reference,
        // which needs a pool that is not empty.
        return *view()._tView.front()->GetComponent<FileBrowser_Button>();
    }
    void Select(const std::string& label) { ui().SetSelected(Row(label)); }
    // Picks the action by its text, so the order of the options does not matter, and runs it on
    // the current selection. Call Select first.
    void Action(const std::string& text) {
        engine::Dropdown& d = *actions().actionDropdown;
        d.SetValue(d.FindOption(text));
        actions().Okay();
    }
};

}  // namespace

TEST(FileBrowser, FiltersPassFilesByExtensionInAnyCaseAndFoldersComeFirst) {
    BrowserFixture f;
    for (const char* n : {"a.wav", "Song.WAV", "b.txt", "noext", "pic.png"}) Touch(f.tree / n);
    fs::create_directory(f.tree / "Sub");
    struct Case {
        std::vector<std::string> extensions;
        std::vector<std::string> rows;
    };
    // An empty list passes every file, while a list holding "" passes only names without an
    // extension. Folders pass each filter. The name order ignores case, which puts "Song.WAV"
    // after "pic.png".
    const std::vector<Case> cases = {
        {{}, {"Sub", "a.wav", "b.txt", "noext", "pic.png", "Song.WAV"}},
        {{".wav"}, {"Sub", "a.wav", "Song.WAV"}},
        {{"wav"}, {"Sub"}},  // extensions hold their dot
        {{""}, {"Sub", "noext"}},
        {{".PNG", ".txt"}, {"Sub", "b.txt", "pic.png"}},
    };
    for (const Case& c : cases) {
        // The filter is set before the folder is opened, so the listing under test is made with
        // it.
        f.ui().SetFilters({{"only", c.extensions}});
        f.core().OpenFolder(f.tree.string());
        EXPECT_EQ(f.Labels(), c.rows) << testing::PrintToString(c.extensions);
    }
}

// The running app's lock in its data folder is not listed; a file of that name elsewhere is.
TEST(FileBrowser, TheDataFoldersLockIsNotListed) {
    BrowserFixture f;
    const fs::path data = f.core().dataFolder;
    // With an empty path the next line would write ".lock" into the working directory, so the test
    // stops here instead.
    ASSERT_FALSE(data.empty());
    Touch(data / ".lock");
    Touch(f.tree / ".lock");
    f.ui().SetFilters({{"all", {}}});
    f.core().OpenFolder(data.string());
    const std::vector<std::string> inData = f.Labels();
    EXPECT_EQ(std::count(inData.begin(), inData.end(), ".lock"), 0);
    // An empty listing would also hold no lock, so the check above means something only if other
    // entries are listed.
    EXPECT_FALSE(inData.empty());
    f.core().OpenFolder(f.tree.string());
    const std::vector<std::string> elsewhere = f.Labels();
    EXPECT_EQ(std::count(elsewhere.begin(), elsewhere.end(), ".lock"), 1);
}

// The four audio files pass, "b.OGG" in spite of its capitals, and the project file "e.tqm" is the
// one left out.
TEST(FileBrowser, TheAudioFilterListsEveryFormatTheSampleLoaderReads) {
    BrowserFixture f;
    for (const char* n : {"a.flac", "b.OGG", "c.aiff", "d.wav", "e.tqm"}) Touch(f.tree / n);
    // Chooses the app's own filter by its name in the list, where the test above replaces the
    // filters.
    f.ui()._tFiltersList->SetValue(f.ui()._tFiltersList->FindOption("Audio"));
    f.core().OpenFolder(f.tree.string());
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"a.flac", "b.OGG", "c.aiff", "d.wav"}));
}

TEST(FileBrowser, SortModesOrderByNameDateAndTypeWithFoldersByName) {
    BrowserFixture f;
    // Made in this order, a little apart, so their times differ.
    for (const char* n : {"c.wav", "B.txt", "a.wav", "d"}) {
        Touch(f.tree / n);
        // The date order rests on the file times, so the pause must be longer than the steps in
        // which the file system counts them.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    fs::create_directory(f.tree / "zeta");
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    fs::create_directory(f.tree / "Alpha");
    f.core().OpenFolder(f.tree.string());
    // The order before any mode is set: folders first, then files by name without regard to case,
    // so "B.txt" falls between "a.wav" and "c.wav".
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"Alpha", "zeta", "a.wav", "B.txt", "c.wav", "d"}));
    f.look().SetSortMode(1);
    // By date the oldest comes first, within the folders as well as within the files: "zeta" was
    // made before "Alpha" and so leads here.
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"zeta", "Alpha", "c.wav", "B.txt", "a.wav", "d"}));
    f.look().SetSortMode(2);
    // By type the files go by extension: none, then ".txt", then ".wav", with names deciding
    // between the two ".wav" files. The folders are back in name order.
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"Alpha", "zeta", "d", "B.txt", "a.wav", "c.wav"}));
}

TEST(FileBrowser, TheDrivesTheParentAndPathsThatAreNoFolder) {
    BrowserFixture f;
    fs::create_directories(f.tree / "in");
    // The space in front and the tab behind are trimmed before the path is used.
    f.core().OpenFolder(" " + (f.tree / "in").string() + "\t");
    EXPECT_EQ(f.ui()._tCurrentFolder, (f.tree / "in").string());
    f.core().OpenParent();
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());
    // The word is taken as an ordinary path. It names no folder, so the one shown stays.
    f.core().OpenFolder("root");  // only "Root" means the drives
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());
    f.core().OpenFolder("/");
    f.core().OpenParent();  // the root of the file system has the drives above it
    EXPECT_EQ(f.ui()._tCurrentFolder, "Root");
    ASSERT_FALSE(f.ui()._tContent.empty());
    EXPECT_EQ(f.ui()._tContent.front()._eType, Type::Drive);
    // A copy, because the next calls may fill the list again and the comparison needs the state
    // before them.
    const auto drives = f.ui()._tContent;
    f.core().OpenParent();  // nothing above the drives
    EXPECT_EQ(f.ui()._tContent, drives);
    // A refresh with the drives shown must list the drives again, although "Root" is no folder on
    // the disk.
    f.ui().Refresh();
    EXPECT_EQ(f.ui()._tContent, drives);
}

// Real taps on the virtual clock. The time between two taps on a row decides whether the second
// one opens it, and only a folder is entered that way.
TEST(FileBrowser, ASecondTapWithinTheDelayOpensAFolderAndNeverAFile) {
    BrowserFixture f;
    fs::create_directory(f.tree / "Sub");
    Touch(f.tree / "Sub" / "inner.wav");
    Touch(f.tree / "song.tqm");
    f.core().OpenFolder(f.tree.string());
    // Taps go to what is on screen, so the window is docked and given a second before the first
    // one.
    f.gc().importWindow->DockButton();
    f.Seconds(1);
    ASSERT_EQ(f.app().Tap(f.Row("Sub").GetObject()), "");
    f.Seconds(0.6);  // too slow: only restarts the timing
    ASSERT_EQ(f.app().Tap(f.Row("Sub").GetObject()), "");
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());
    // The slow tap before this one counts as the first of a new pair, so this one, coming right
    // after it, opens the folder.
    ASSERT_EQ(f.app().Tap(f.Row("Sub").GetObject()), "");
    EXPECT_EQ(f.ui()._tCurrentFolder, (f.tree / "Sub").string());
    EXPECT_FALSE(f.ui()._tCurrentlySelected);  // a new listing starts with nothing selected
    f.core().OpenParent();
    ASSERT_EQ(f.app().Tap(f.Row("song.tqm").GetObject()), "");
    ASSERT_EQ(f.app().Tap(f.Row("song.tqm").GetObject()), "");
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());
    // The double tap leaves the file as the last selection, which is what the file actions work
    // on.
    EXPECT_EQ(f.ui()._tLastSelected.entry._sLabel, "song.tqm");
    // "Open project" is preselected for a project file.
    EXPECT_EQ(f.gc().importDrop->OptionText(f.gc().importDrop->Value()), "Open project");
}

TEST(FileBrowser, ExactlyAtTheDelayStillOpens) {
    BrowserFixture f;
    fs::create_directory(f.tree / "Sub");
    f.core().OpenFolder(f.tree.string());
    f.Select("Sub");
    // Sets the last tap exactly one delay back. No frame runs before the call below, so the clock
    // stands still and the elapsed time sits on the limit, which has to count as in time.
    f.ui()._fDoubleClickTime = f.ui().Now() - f.ui()._fDoubleClickDelay;
    f.ui().Open_DoubleClick(Type::Folder, (f.tree / "Sub").string());
    EXPECT_EQ(f.ui()._tCurrentFolder, (f.tree / "Sub").string());
}

TEST(FileBrowser, SaveModeForcesTheDefaultExtensionAndAsksBeforeReplacing) {
    BrowserFixture f;
    Touch(f.tree / "old.txt");
    struct Case {
        std::string typed, result;
    };
    // "notes" gets the extension, "notes.TXT" already has it in another case and is kept as typed,
    // and " notes.rtf " is trimmed and has its extension replaced.
    for (const Case& c : std::vector<Case>{{"notes", "notes.txt"}, {"notes.TXT", "notes.TXT"}, {" notes.rtf ", "notes.txt"}}) {
        // A successful save closes the window, so it is shown afresh for each case.
        f.ui().ShowWindow(f.tree.string(), FileBrowser_UI::FetchMode::SaveFile, ".txt");
        f.ui().SaveFile(c.typed);
        EXPECT_FALSE(f.ui()._bIsOpen);
        EXPECT_EQ(f.ui()._sResult, (f.tree / c.result).string()) << c.typed;
    }
    // The default extension is given without its dot here, and "old" must still become "old.txt",
    // the file that exists.
    f.ui().ShowWindow(f.tree.string(), FileBrowser_UI::FetchMode::SaveFile, "txt");
    f.ui().SaveFile("old");
    EXPECT_TRUE(f.ui()._bIsOpen);  // it exists: the overwrite question first
    // Answering no leaves the window open without a result; only yes closes the question with the
    // path.
    f.ui().ConfirmSave(false);
    EXPECT_TRUE(f.ui()._bIsOpen);
    f.ui().ConfirmSave(true);
    EXPECT_EQ(f.ui()._sResult, (f.tree / "old.txt").string());
}

// Drives the view directly with a list of known size, so the pool and the row positions can be
// worked out by hand. Rows are reused as the list scrolls, and each carries the index of the entry
// it shows.
TEST(VirtualView, APoolOfFifteenRowsRecyclesAtBothEnds) {
    BrowserFixture f;
    engine::ScrollRect& list = engine::MakeScrollView(*f.app().GetScreen().canvas, "Test List", {0, 0, 300, 400}, 0);
    engine::Object& row = engine::MakeText(*list.Content(), "Template", {}, "").GetObject();
    // The row hangs from the top edge of the content and spans its width, so the y position of a
    // row is minus its distance from the top.
    row.rect.anchorMin = {0, 1};
    row.rect.anchorMax = {1, 1};
    row.rect.pivot = {0.5f, 1};
    // The template is only copied from, so it is hidden and is not one of the rows in the view.
    row.SetActive(false);
    VirtualView& v = list.GetObject().AddComponent<VirtualView>();
    v._tTemplate = &row;
    v._tScrollRect = &list;
    v._fHeight = 30;
    v._fSpacing = 2;
    f.Frames(1);
    std::vector<int> filled;
    // The view calls this whenever a row is given an entry, so the row's text shows which entry it
    // was last filled for.
    auto fill = [&](engine::Object& r, int i) {
        filled.push_back(i);
        r.GetComponent<engine::Text>()->SetText(std::to_string(i));
    };
    EXPECT_EQ(v.PoolSize(), 15);  // (400 + 60) / 32 + 1

    // A list shorter than the pool makes only as many rows as it has entries.
    v.CreateView(5, fill);
    EXPECT_EQ(v._tView.size(), 5u);
    v.CreateView(0, fill);
    EXPECT_TRUE(v._tView.empty());
    // The content height is one spacing plus height and spacing for each entry, so an empty list
    // keeps the single spacing of 2.
    EXPECT_FLOAT_EQ(list.Content()->rect.sizeDelta.y, 2);

    v.CreateView(1000, fill);
    ASSERT_EQ(v._tView.size(), 15u);
    // The content is sized for all 1000 entries, 2 + 32 * 1000 = 32,002, although only 15 rows
    // exist. That keeps the scroll range right.
    EXPECT_FLOAT_EQ(list.Content()->rect.sizeDelta.y, 2 + 32 * 1000);
    // Row 3 has three rows of 30 + 2 and the first spacing above it: 2 + 96 = 98 below the top.
    EXPECT_FLOAT_EQ(v._tView[3]->rect.anchoredPosition.y, -(2 + 32 * 3));
    // Position 0 is the bottom of the list and 1 the top. No frame runs in between, so UpdateView
    // is called by hand to move the rows.
    list.SetVerticalNormalizedPosition(0);
    v.UpdateView();
    EXPECT_EQ(v._tView.size(), 15u);
    EXPECT_EQ(VirtualView::IndexOf(*v._tView.back()), 999);
    EXPECT_EQ(v._tView.back()->GetComponent<engine::Text>()->GetText(), "999");
    list.SetVerticalNormalizedPosition(1);
    v.UpdateView();
    EXPECT_EQ(VirtualView::IndexOf(*v._tView.front()), 0);
    // After the trip to the end and back the rows must be in list order again, each at the place
    // of its index.
    for (size_t k = 0; k < v._tView.size(); ++k) EXPECT_EQ(VirtualView::IndexOf(*v._tView[k]), static_cast<int>(k));

    // Lower rows add rows after the last one; taller rows drop rows from the end.
    v._fHeight = 20;
    // A changed height alters how many rows fit, so the pool is brought to its new size. The list
    // is at the top, so the last row's index is one less than that size.
    v.UpdateLook();
    EXPECT_EQ(static_cast<int>(v._tView.size()), v.PoolSize());
    EXPECT_EQ(VirtualView::IndexOf(*v._tView.back()), v.PoolSize() - 1);
    v._fHeight = 60;
    v.UpdateLook();
    EXPECT_EQ(static_cast<int>(v._tView.size()), v.PoolSize());
}

// The listing holds every entry, but row objects are made only for what the pool needs, which
// keeps huge folders usable.
TEST(FileBrowser, AFolderOfTenThousandFilesMakesOnlyThePoolsRows) {
    BrowserFixture f;
    for (int k = 0; k < 10'000; ++k) Touch(f.tree / ("f" + std::to_string(k) + ".wav"), "");
    f.core().OpenFolder(f.tree.string());
    EXPECT_EQ(f.ui()._tContent.size(), 10'000u);
    EXPECT_EQ(static_cast<int>(f.view()._tView.size()), f.view().PoolSize());
    int rows = 0;
    // Counts the real children of the content rather than the view's own list, so rows left behind
    // by mistake would show up.
    for (engine::Object* c : f.view()._tScrollRect->Content()->Children()) rows += c->GetComponent<FileBrowser_Button>() ? 1 : 0;
    EXPECT_EQ(rows, f.view().PoolSize() + 1);  // and the template
}

// The highlight through real taps: project files preselect "Open project", file rows show the
// okay button, folders only move the highlight, a second tap takes it off.
TEST(FileBrowserSelection, TapsMoveTheHighlightPreselectOpenProjectAndShowOkayForFiles) {
    BrowserFixture f;
    fs::create_directory(f.tree / "Sub");
    for (const char* n : {"a.tqm", "b.TXT", "c.rtf", "d.wav"}) Touch(f.tree / n);
    f.core().OpenFolder(f.tree.string());
    f.gc().importWindow->DockButton();
    f.Seconds(1);
    // The highlight lives on the content object that holds the rows, not on the rows themselves,
    // which are recycled.
    SelectManager& hl = *f.view()._tScrollRect->Content()->GetComponent<SelectManager>();
    engine::Dropdown& action = *f.gc().importDrop;
    engine::Object& okay = *hl.okayButton;
    auto option = [&] { return action.OptionText(action.Value()); };
    auto tap = [&](const std::string& label) {
        ASSERT_EQ(f.app().Tap(f.Row(label).GetObject()), "");
        f.Seconds(0.6);  // past the double-tap delay: every tap is a first tap
    };
    // The highlight is an index into the whole listing, negative when nothing is highlighted.
    auto highlighted = [&] { return hl.Highlighted() < 0 ? std::string("none") : f.Labels()[static_cast<size_t>(hl.Highlighted())]; };

    // Taken before the first tap, so that the check further down can show the highlight left the
    // template alone. New rows copy the template and would inherit a colour set on it.
    const engine::Color templateColour = f.view()._tTemplate->GetComponent<engine::Image>()->GetColor();
    okay.SetActive(false);
    // Starts on another option, so that a preselected "Open project" is a visible change.
    action.SetValue(action.FindOption("Share"));
    tap("Sub");  // a folder: the highlight moves, nothing else
    EXPECT_EQ(highlighted(), "Sub");
    EXPECT_FALSE(okay.ActiveSelf());
    EXPECT_EQ(option(), "Share");
    struct Case {
        const char* label;
        const char* optionAfter;
    };
    // "a.tqm" comes last because it changes the option; the two files before it must leave "Share"
    // as it was.
    for (const Case& c : {Case{"c.rtf", "Share"}, Case{"d.wav", "Share"}, Case{"a.tqm", "Open project"}}) {
        tap(c.label);
        EXPECT_EQ(highlighted(), c.label);
        EXPECT_TRUE(okay.ActiveSelf()) << c.label;
        EXPECT_EQ(option(), c.optionAfter) << c.label;
    }
    // Back to "Share", or the option left by "a.tqm" would make the next check pass without any
    // work.
    action.SetValue(action.FindOption("Share"));
    tap("b.TXT");  // project files in any case
    EXPECT_EQ(option(), "Open project");
    // Only the highlighted row has the highlight's colour; the template is never coloured.
    for (engine::Object* r : f.view()._tView)
        EXPECT_EQ(r->GetComponent<engine::Image>()->GetColor(), VirtualView::IndexOf(*r) == hl.Highlighted() ? hl.selected : hl.unselected);
    EXPECT_EQ(f.view()._tTemplate->GetComponent<engine::Image>()->GetColor(), templateColour);
    tap("b.TXT");  // the highlighted row again: off, and the okay button goes
    EXPECT_EQ(highlighted(), "none");
    EXPECT_FALSE(okay.ActiveSelf());
    tap("Sub");  // a folder keeps the okay button's state
    EXPECT_FALSE(okay.ActiveSelf());
}

// A file row's opening tap brings up its own Okay a moment later; the row ignores taps meanwhile,
// another row sends it away, a refilled row never keeps it, and a folder's opening tap opens.
TEST(FileBrowserSelection, AFileRowsCompanionComesAfterTheOpeningTapAndGoesWithTheHighlight) {
    BrowserFixture f;
    const fs::path data = f.app().DataFolder();
    fs::create_directory(f.tree / "Sub");
    // Three digits make the name order the number order, and 60 files are enough for the rows at
    // the top to be refilled when the list scrolls to its end.
    for (int k = 0; k < 60; ++k) Touch(f.tree / ("f" + std::to_string(100 + k) + ".wav"));
    f.core().OpenFolder(f.tree.string());
    f.gc().importWindow->DockButton();
    f.Seconds(1);
    // Both helpers look the row up by label each time, so they follow an entry that has moved to
    // another row object.
    auto appear = [&](const std::string& label) -> ObjectAppear& { return *f.Row(label).GetObject().GetComponent<ObjectAppear>(); };
    auto tappable = [&](const std::string& label) { return f.Row(label)._tButton->Interactable(); };

    ASSERT_EQ(f.app().Tap(f.Row("f100.wav").GetObject()), "");
    EXPECT_FALSE(appear("f100.wav").someObject->ActiveSelf());  // one tap only selects
    ASSERT_EQ(f.app().Tap(f.Row("f100.wav").GetObject()), "");
    // The row stops taking taps at once, before its companion is there.
    EXPECT_FALSE(tappable("f100.wav"));
    f.Seconds(0.25);
    EXPECT_FALSE(appear("f100.wav").someObject->ActiveSelf());
    // The companion is still missing after 0.25 s and there after 0.45 s, so its delay has to lie
    // between the two.
    f.Seconds(0.2);
    ASSERT_TRUE(appear("f100.wav").someObject->ActiveSelf());
    EXPECT_FALSE(appear("f101.wav").someObject->ActiveSelf());  // only on its own row

    // Another row's tap sends it away; the row then takes taps again.
    ASSERT_EQ(f.app().Tap(f.Row("f101.wav").GetObject()), "");
    // Going away takes time as well: still there 0.15 s after the other row's tap, gone 0.35 s
    // after it.
    f.Seconds(0.15);
    EXPECT_TRUE(appear("f100.wav").someObject->ActiveSelf());
    f.Seconds(0.2);
    EXPECT_FALSE(appear("f100.wav").someObject->ActiveSelf());
    EXPECT_TRUE(tappable("f100.wav"));

    // Its own Okay runs the chosen action on its file, whatever was selected since.
    f.Seconds(0.6);
    ASSERT_EQ(f.app().Tap(f.Row("f100.wav").GetObject()), "");
    ASSERT_EQ(f.app().Tap(f.Row("f100.wav").GetObject()), "");
    f.Seconds(0.5);
    // Selects in code instead of tapping, because a tap on another row would send the companion
    // away before it can be pressed.
    f.ui().SetSelected(f.Row("f102.wav"));
    engine::Dropdown& action = *f.gc().importDrop;
    action.SetValue(action.FindOption("Move to recordings folder"));
    ASSERT_EQ(f.app().Tap(*appear("f100.wav").someObject), "");
    EXPECT_TRUE(fs::exists(data / "Recordings" / "f100.wav"));
    // The file selected last is still in place, so the action went by the companion's row and not
    // by the selection.
    EXPECT_TRUE(fs::exists(f.tree / "f102.wav"));

    // A row scrolled away and refilled for another entry keeps neither the companion nor the lock.
    f.Seconds(0.6);
    ASSERT_EQ(f.app().Tap(f.Row("f101.wav").GetObject()), "");
    ASSERT_EQ(f.app().Tap(f.Row("f101.wav").GetObject()), "");
    // Keeps the row object itself. After the scroll it shows another entry and could no longer be
    // found by this label.
    engine::Object& row = f.Row("f101.wav").GetObject();
    f.view()._tScrollRect->SetVerticalNormalizedPosition(0);
    f.view().UpdateView();
    // Longer than the companion's delay, so one still on its way from the opening tap would have
    // come up by now.
    f.Seconds(0.5);
    EXPECT_NE(row.GetComponent<FileBrowser_Button>()->_sLabel->GetText(), "f101.wav");  // recycled
    EXPECT_FALSE(row.GetComponent<ObjectAppear>()->someObject->ActiveSelf());
    EXPECT_TRUE(row.GetComponent<FileBrowser_Button>()->_tButton->Interactable());
    f.view()._tScrollRect->SetVerticalNormalizedPosition(1);
    f.view().UpdateView();
    f.Seconds(0.5);
    EXPECT_FALSE(appear("f101.wav").someObject->ActiveSelf());
    EXPECT_TRUE(tappable("f101.wav"));

    // A folder's opening tap opens it and shows no companion.
    f.Seconds(0.6);
    ASSERT_EQ(f.app().Tap(f.Row("Sub").GetObject()), "");
    ASSERT_EQ(f.app().Tap(f.Row("Sub").GetObject()), "");
    EXPECT_EQ(f.ui()._tCurrentFolder, (f.tree / "Sub").string());
}

// The stand-alone example: space opens the window on its folder (not while a field takes text,
// not again while open), and the window's result shows when it closes.
TEST(FileBrowserDemo, SpaceOpensTheWindowAndTheResultShowsWhenItCloses) {
    BrowserFixture f;
    Touch(f.tree / "song.tqm");
    engine::Object& holder = f.app().GetRuntime().CreateObject("Browser Demo", f.app().GetScreen().canvas);
    engine::Text& result = engine::MakeText(holder, "Demo Result", {0, 0, 400, 40}, "");
    FileBrowser_Demo& demo = holder.AddComponent<FileBrowser_Demo>();
    demo._tResult = &result;
    demo._sStartPath = f.tree.string();
    // The window must be closed at the start, since the demo ignores the key while it is open.
    f.ui().HideWindow("");
    f.Frames(2);
    // Down and up each get a frame, so every call is a fresh press and not a key held from the
    // last one.
    auto space = [&] {
        f.app().GetInput().KeyDown(engine::KeyCode::Space);
        f.Frames(1);
        f.app().GetInput().KeyUp(engine::KeyCode::Space);
        f.Frames(1);
    };

    // A space typed into a field stays text.
    engine::InputField& field = engine::MakeInputField(holder, "Demo Field", {0, 50, 300, 40}, "");
    // Selecting the field makes it the one that takes the keys, which is the state in which the
    // demo must not react.
    f.app().GetInput().SetSelection(&field.GetObject());
    f.Frames(1);
    space();
    EXPECT_FALSE(f.ui()._bIsOpen);
    f.app().GetInput().SetSelection(nullptr);
    f.Frames(1);

    space();
    ASSERT_TRUE(f.ui()._bIsOpen);
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());
    EXPECT_TRUE(f.gc().importWindow->active);
    // Goes to the parent folder, so a second opening would be noticed by the jump back to the
    // start path.
    f.core().OpenFolder((f.tree / "..").lexically_normal().string());
    space();  // already open: the folder stays
    EXPECT_NE(f.ui()._tCurrentFolder, f.tree.string());
    f.core().OpenFolder(f.tree.string());
    f.Select("song.tqm");
    // Confirms the selected file: the window closes with its path as the result, and the demo
    // shows it a frame later.
    f.ui().Open_UI();
    f.Frames(1);
    EXPECT_FALSE(f.ui()._bIsOpen);
    EXPECT_EQ(result.GetText(), (f.tree / "song.tqm").string());

    space();
    // Closing with an empty result is how a cancelled window looks to the demo.
    f.ui().HideWindow("");
    f.Frames(1);
    EXPECT_EQ(result.GetText(), "Nothing chosen");
}

// Each action is run on a real file and checked on the disk. A name that is taken gets a number
// before its extension, counted from 0.
TEST(FileActions, MovesAndImportsTakeFreeNamesBeforeTheExtension) {
    BrowserFixture f;
    const fs::path data = f.app().DataFolder();
    Touch(data / "Recordings" / "x.wav");
    // With "x.wav" and "x (0).wav" both taken, the first free name for the moved file is "x
    // (1).wav".
    Touch(data / "Recordings" / "x (0).wav");
    Touch(f.tree / "x.wav");
    Touch(f.tree / "notes.txt");
    f.core().OpenFolder(f.tree.string());
    f.Select("x.wav");
    f.Action("Move to recordings folder");
    EXPECT_TRUE(fs::exists(data / "Recordings" / "x (1).wav"));
    EXPECT_FALSE(fs::exists(f.tree / "x.wav"));
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"notes.txt"}));  // listed again

    f.Select("notes.txt");
    f.Action("Move to loops folder");
    EXPECT_EQ(f.gc().statusText, "Not an audio file");
    EXPECT_TRUE(f.gc().statusIsError);
    // The file is refused before the target folder is made, so a failed move leaves no empty
    // folder.
    EXPECT_FALSE(fs::exists(data / "Loops"));

    // Importing a file of the user pack adds a copy; a move into its own folder does nothing.
    const fs::path pack = data / "Sample Packs" / "User Pack";
    Touch(pack / "y.wav");
    f.core().OpenFolder(pack.string());
    f.Select("y.wav");
    f.Action("Import to Kovra");
    EXPECT_TRUE(fs::exists(pack / "y (0).wav"));
    EXPECT_TRUE(fs::exists(pack / "y.wav"));
    f.Select("y.wav");
    f.Action("Move to loops folder");  // "Loops" is made on the first move into it
    EXPECT_TRUE(fs::exists(data / "Loops" / "y.wav"));
    f.core().OpenFolder((data / "Loops").string());
    f.Select("y.wav");
    f.Action("Move to loops folder");
    EXPECT_TRUE(fs::exists(data / "Loops" / "y.wav"));
    // Had the file been treated as its own obstacle, it would have been renamed to "y (0).wav".
    EXPECT_FALSE(fs::exists(data / "Loops" / "y (0).wav"));
}

TEST(FileActions, ProjectsOpenInAnyCaseAndOtherFilesAreRefused) {
    BrowserFixture f;
    Touch(f.tree / "a.wav");
    f.core().OpenFolder(f.tree.string());
    f.Select("a.wav");
    f.Action("Open project");
    EXPECT_EQ(f.gc().statusText, "Not a Project");
    // The test goes by the extension in any case. A bare "tqm" is a name without an extension and
    // so no project.
    for (const char* ok : {"x.TXT", "y.rtf", "z.tqm"}) EXPECT_TRUE(FileBrowser_FolderManagement::IsProjectFile(ok)) << ok;
    EXPECT_FALSE(FileBrowser_FolderManagement::IsProjectFile("tqm"));
}

TEST(FileActions, FoldersAreCreatedCopiedAndPastedUnderFreeNamesOnce) {
    BrowserFixture f;
    f.core().OpenFolder(f.tree.string());
    // The dialog offers "Untitled" every time; the free name is found only when the folder is
    // made, so the second and third get "(0)" and "(1)".
    for (const char* expected : {"Untitled", "Untitled (0)", "Untitled (1)"}) {
        f.actions().ConfirmCreate();
        EXPECT_EQ(f.actions()._tCreateName->GetText(), "Untitled");
        f.actions().CreateDirectory();
        EXPECT_TRUE(fs::is_directory(f.tree / expected)) << expected;
    }
    EXPECT_FALSE(f.actions()._tCreateConfirmScreen->ActiveSelf());
    f.actions().ConfirmCreate();
    f.actions()._tCreateName->SetText("../out");
    f.actions().CreateDirectory();  // not one plain name: the field blinks, nothing is made
    EXPECT_TRUE(f.actions()._tCreateConfirmScreen->ActiveSelf());
    // "../out" from the tree would land next to it, so that is where a folder made by mistake
    // would be.
    EXPECT_FALSE(fs::exists(f.tree.parent_path() / "out"));
    f.actions().CancelCreate();

    fs::create_directories(f.tree / "Drums" / "Deep");
    Touch(f.tree / "Drums" / "k.wav", "kick");
    Touch(f.tree / "Drums" / "Deep" / "s.wav", "snare");
    // The folder was made on the disk without the browser, so it has to be listed again before a
    // row can be selected.
    f.ui().Refresh();
    f.Select("Drums");
    f.actions().Copy();
    f.actions().Paste();
    f.actions().Paste();  // the clipboard was emptied: once only
    // The file one level further down shows that the copy goes into subfolders. A missing file
    // reads as "", which fails the comparison as wrong text would.
    EXPECT_EQ(engine::ReadWholeFile(f.tree / "Drums (0)" / "Deep" / "s.wav").value_or(""), "snare");
    EXPECT_EQ(engine::ReadWholeFile(f.tree / "Drums (0)" / "k.wav").value_or(""), "kick");
    EXPECT_FALSE(fs::exists(f.tree / "Drums (1)"));

    // Never into the folder itself.
    f.Select("Drums");
    // Moving a folder to a place inside itself would leave it without an end or a parent, so the
    // paste must report an error and leave the source whole.
    f.actions().Cut();
    f.core().OpenFolder((f.tree / "Drums" / "Deep").string());
    f.actions().Paste();
    EXPECT_TRUE(f.gc().statusIsError);
    EXPECT_TRUE(fs::exists(f.tree / "Drums" / "k.wav"));
    EXPECT_FALSE(fs::exists(f.tree / "Drums" / "Deep" / "Drums"));
}

TEST(FileActions, DeletingTakesFilesAtOnceFoldersThroughTheDialogAndNeverTheAppsFolders) {
    BrowserFixture f;
    fs::create_directory(f.tree / "Old");
    Touch(f.tree / "Old" / "a.wav");
    Touch(f.tree / "b.wav");
    f.core().OpenFolder(f.tree.string());
    f.Select("Old");
    // The dropdown's action works on files at once, so a folder is turned away with an error and
    // its content kept.
    f.Action("Delete file");  // a folder never goes at one tap
    EXPECT_TRUE(fs::exists(f.tree / "Old" / "a.wav"));
    EXPECT_TRUE(f.gc().statusIsError);
    f.Select("b.wav");
    f.Action("Delete file");
    EXPECT_FALSE(fs::exists(f.tree / "b.wav"));

    f.Select("Old");
    // Asking and deleting are two steps: the first only shows the dialog with the name in it, the
    // second removes the folder with everything inside and closes the dialog.
    f.actions().ConfirmDelete();
    EXPECT_EQ(f.actions()._tDeleteConfirmText->GetText(), "Do you really want to delete \"Old\" ?");
    f.actions().DeleteSelected();
    EXPECT_FALSE(fs::exists(f.tree / "Old"));
    EXPECT_FALSE(f.actions()._tDeleteConfirmScreen->ActiveSelf());

    const fs::path data = f.app().DataFolder();
    f.core().OpenFolder(data.string());
    for (const char* kept : {"Recordings", "Projects", "Sample Packs"}) {
        f.Select(kept);
        // Calls the deletion itself, past the question, so the protection has to hold there and
        // not only in the dialog.
        f.actions().DeleteSelected();
        EXPECT_TRUE(fs::is_directory(data / kept)) << kept;
    }
    for (const fs::path& kept : {data, fs::path("/"), data / "Sample Packs" / "User Pack"})
        EXPECT_TRUE(f.actions().IsProtected(kept)) << kept;
    // The protection covers the folders themselves and not what they hold, so recordings can still
    // be deleted.
    EXPECT_FALSE(f.actions().IsProtected(data / "Recordings" / "take.wav"));
}

TEST(FileActions, RenameNeverOverwritesAndRefusesNamesThatLeaveTheFolder) {
    BrowserFixture f;
    Touch(f.tree / "a.wav", "a");
    Touch(f.tree / "b.wav", "b");
    f.core().OpenFolder(f.tree.string());
    f.Select("a.wav");
    f.actions().ConfirmRename();
    EXPECT_EQ(f.actions()._tRenameName->GetText(), "a.wav");
    // In turn a name that is taken, one with a separator, the parent folder and an empty one. The
    // first would overwrite a file, the next two would leave the folder.
    for (const char* bad : {"b.wav", "x/y.wav", "..", ""}) {
        f.actions()._tRenameName->SetText(bad);
        f.actions().RenameDirectory();
        EXPECT_TRUE(f.actions()._tRenameConfirmScreen->ActiveSelf()) << bad;  // the dialog stays
        // Reads the content and not just the name, since an overwritten "b.wav" would still exist
        // but hold "a".
        EXPECT_EQ(engine::ReadWholeFile(f.tree / "b.wav").value_or(""), "b");
        EXPECT_TRUE(fs::exists(f.tree / "a.wav"));
    }
    f.actions()._tRenameName->SetText("c.wav");
    f.actions().RenameDirectory();
    EXPECT_EQ(engine::ReadWholeFile(f.tree / "c.wav").value_or(""), "a");
    EXPECT_FALSE(f.actions()._tRenameConfirmScreen->ActiveSelf());
    EXPECT_EQ(f.Labels(), (std::vector<std::string>{"b.wav", "c.wav"}));
}

TEST(FileActions, ReturnConfirmsAndEscapeCancelsTheCreateDialog) {
    BrowserFixture f;
    f.core().OpenFolder(f.tree.string());
    f.actions().ConfirmCreate();
    f.Frames(1);
    f.app().GetInput().KeyDown(engine::KeyCode::Return);
    f.Frames(1);
    EXPECT_TRUE(fs::is_directory(f.tree / "Untitled"));
    EXPECT_FALSE(f.actions()._tCreateConfirmScreen->ActiveSelf());
    f.actions().ConfirmCreate();
    f.Frames(1);
    f.app().GetInput().KeyDown(engine::KeyCode::Escape);
    f.Frames(1);
    EXPECT_FALSE(f.actions()._tCreateConfirmScreen->ActiveSelf());
    // "Untitled" exists by now, so a dialog that was confirmed instead of cancelled would have
    // made this one.
    EXPECT_FALSE(fs::exists(f.tree / "Untitled (0)"));
}

// The history is a list of folders and a pointer to the one shown. Steps move the pointer and
// leave the list; opening a folder cuts off what lies after the pointer and adds the new one.
TEST(FileBrowserHistory, BackTwiceThenANewFolderDropsTheForwardEntries) {
    BrowserFixture f;
    for (const char* n : {"A", "B", "C", "D"}) fs::create_directory(f.tree / n);
    FileBrowser_History& h = *f.ui().GetObject().GetComponent<FileBrowser_History>();
    // Drops whatever was recorded before the test, so the sizes and the pointer below count from
    // an empty list.
    h._tHistory.clear();
    h._iCurrentPointer = 0;
    for (const char* n : {"A", "B", "C"}) f.core().OpenFolder((f.tree / n).string());
    // After A, B and C the pointer is at 2; two steps back take it to 0, which is A.
    h.GoToPrevious();
    h.GoToPrevious();
    EXPECT_EQ(f.ui()._tCurrentFolder, (f.tree / "A").string());
    h.GoToPrevious();  // at the first entry: nothing
    EXPECT_EQ(h._tHistory.size(), 3u);
    // Opened from index 0, so B and C are dropped and D becomes entry 1.
    f.core().OpenFolder((f.tree / "D").string());
    EXPECT_EQ(h._tHistory, (std::vector<std::string>{(f.tree / "A").string(), (f.tree / "D").string()}));
    EXPECT_EQ(h._iCurrentPointer, 1);
    h.GoToNext();  // at the last entry: nothing
    EXPECT_EQ(h._iCurrentPointer, 1);
    f.ui().Refresh();  // the folder shown already is not recorded again
    EXPECT_EQ(h._tHistory.size(), 2u);
    // The list is now A, D, "Root" with the pointer at 2, so the step back lands on D and the step
    // forward on the drives.
    f.core().OpenFolder("Root");
    h.GoToPrevious();
    h.GoToNext();  // the drive list is recorded as "Root" and comes back
    EXPECT_EQ(f.ui()._tCurrentFolder, "Root");
    // A step onto a folder that has gone moves the pointer, opens nothing, and the next
    // opening is recorded.
    fs::remove(f.tree / "D");
    // The pointer goes to D's entry, but D cannot be opened, so the drives stay on screen.
    h.GoToPrevious();
    EXPECT_EQ(f.ui()._tCurrentFolder, "Root");
    f.core().OpenFolder((f.tree / "B").string());
    EXPECT_EQ(h._tHistory.back(), (f.tree / "B").string());
}

// The favourites are lines in a text file that is read at the start and written again on each tap
// of the star. Tests therefore write the file before the app is made.
TEST(FileBrowserFavorites, TheFileIsReadTrimmedAndRewrittenOnEachStarTap) {
    const fs::path data = testing_support::FreshDataFolder();
    engine::WriteFileAtomically(data / "Favorites.txt", "  /sdcard \r\n\n/sdcard\nRoot");
    AppFixture f(AppFixture::Packs::None, data);
    FileBrowser_UI& ui = *f.app().GetScreen().browserUI;
    FileBrowser_Favorites& fav = *ui.GetObject().GetComponent<FileBrowser_Favorites>();
    // Spaces and carriage returns are cut off and the blank line is skipped, but the repeated path
    // is kept as a second entry.
    EXPECT_EQ(fav._sFavorites, (std::vector<std::string>{"/sdcard", "/sdcard", "Root"}));
    EXPECT_EQ(fav._tCurrentView.size(), 3u);
    // As if "/sdcard" were shown: one tap removes one of the two; the star stays lit.
    ui.SetFolder("/sdcard");
    fav.AddOrRemove();
    EXPECT_EQ(engine::ReadWholeFile(data / "Favorites.txt").value_or(""), "/sdcard\nRoot\n");
    EXPECT_EQ(fav._tFavoriteImage->GetColor(), fav._tFavoriteColor);
    // Takes out the second "/sdcard". None is left, so the star loses its colour.
    fav.AddOrRemove();
    EXPECT_EQ(fav._tFavoriteImage->GetColor(), fav._tDefaultColor);
    f.app().GetScreen().browser->OpenFolder((data / "Projects").string());
    fav.AddOrRemove();
    // The new favourite goes to the end of the file, one path on each line.
    EXPECT_EQ(engine::ReadWholeFile(data / "Favorites.txt").value_or(""), "Root\n" + (data / "Projects").string() + "\n");
    // Across a restart on the same data folder.
    AppFixture again(AppFixture::Packs::None, data);
    FileBrowser_Favorites& fav2 = *again.app().GetScreen().browserUI->GetObject().GetComponent<FileBrowser_Favorites>();
    EXPECT_EQ(fav2._sFavorites, (std::vector<std::string>{"Root", (data / "Projects").string()}));
    // Its button opens the folder.
    ASSERT_EQ(fav2._tCurrentView.size(), 2u);
    // Index 1 is the "Projects" folder, the second line of the file.
    fav2._tCurrentView[1]->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(again.app().GetScreen().browserUI->_tCurrentFolder, (data / "Projects").string());
}

// The search runs across frames and adds its hits to the same list the folder listing uses.
// Whatever starts a new list must therefore stop the run first.
TEST(FileBrowserSearch, HitsArriveWhileFramesRunAndANewFolderLeavesNoStrayHits) {
    BrowserFixture f;
    for (int d = 0; d < 30; ++d) {
        fs::create_directories(f.tree / ("d" + std::to_string(d)));
        for (int k = 0; k < 200; ++k) Touch(f.tree / ("d" + std::to_string(d)) / ("Kick " + std::to_string(k) + ".wav"), "");
    }
    Touch(f.tree / "snare.wav", "");
    FileBrowser_Search& search = *f.ui().GetObject().GetComponent<FileBrowser_Search>();
    f.core().OpenFolder(f.tree.string());
    search.StartSearch("KICK 1?");
    int frames = 0;
    // The limit ends the loop if the search hangs; the check after it then reports the failure.
    while (search.Running() && frames < 6000) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(search.Running());
    // In each folder 1, 10 to 19 and 100 to 199 match, 1 + 10 + 100 = 111 names. Numbers such as
    // 20 do not, and the capitals of the search text make no difference.
    EXPECT_EQ(f.ui()._tContent.size(), 30u * 111u);  // "Kick 1.wav", "Kick 10" to "Kick 199" in every folder
    EXPECT_EQ(f.ui()._tCurrentFolder, f.tree.string());

    // A new folder mid-run drops the search: only the folder's own rows remain.
    search.StartSearch("");
    f.Frames(1);
    f.core().OpenFolder((f.tree / "d3").string());
    EXPECT_FALSE(search.Running());
    // Gives hits already on their way from the dropped search time to arrive; any that got through
    // would raise the count above 200.
    f.Frames(30);
    EXPECT_EQ(f.ui()._tContent.size(), 200u);
    // And a new search mid-run starts from an empty list.
    search.StartSearch("");
    f.Frames(1);
    search.StartSearch("snare");
    while (search.Running()) f.Frames(1);
    EXPECT_TRUE(f.ui()._tContent.empty());  // d3 holds no snare
    f.core().OpenFolder(f.tree.string());
    search.StartSearch("snare");
    while (search.Running()) f.Frames(1);
    ASSERT_EQ(f.ui()._tContent.size(), 1u);
    EXPECT_EQ(f.ui()._tContent[0]._sLabel, "snare.wav");
    search.Cancel();  // the folder is listed again
    // The hit list is replaced by the folder's own rows: 30 folders and "snare.wav".
    EXPECT_EQ(f.ui()._tContent.size(), 31u);
}

// Pictures are decoded away from the frame loop and shown when ready, while rows are recycled.
// Each row must end up with the picture of the file it shows now.
TEST(FileBrowserThumbnails, EveryPictureRowInViewGetsItsOwnThumbnail) {
    BrowserFixture f;
    for (int k = 0; k < 30; ++k) {
        // The width is different for each file, so a thumbnail can be traced back to its picture.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64 + k, 48, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(k * 8), 0, 0, 255));
        IMG_SavePNG(s, (f.tree / ("p" + std::to_string(100 + k) + ".png")).string().c_str());
        SDL_FreeSurface(s);
    }
    Touch(f.tree / "broken.png", "not a picture");
    f.core().OpenFolder(f.tree.string());
    // The pictures decode on a worker: frames run until every row in view has its picture or
    // 20 s of real time pass, however busy the machine is.
    auto pending = [&f] {
        // Counts the rows still waiting. The broken file is left out, as it will not get a picture
        // and the loop would run to its deadline.
        int n = 0;
        for (engine::Object* r : f.view()._tView) {
            auto& b = *r->GetComponent<FileBrowser_Button>();
            if (fs::path(b._sPath).filename() != "broken.png" && !b.ShowsThumbnail()) ++n;
        }
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    f.Frames(120);
    while (pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        // Frames move only the virtual clock, so the worker needs this pause in real time to get
        // on with decoding.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        f.Frames(1);
    }
    f.Frames(5);  // the broken picture's job has had its turn too
    int shown = 0;
    for (engine::Object* r : f.view()._tView) {
        auto& b = *r->GetComponent<FileBrowser_Button>();
        if (fs::path(b._sPath).filename() == "broken.png") {
            EXPECT_FALSE(b.ShowsThumbnail());
            continue;
        }
        ASSERT_TRUE(b.ShowsThumbnail()) << b._sPath;
        // The number is read back from the name: "p107" gives 107 - 100 = 7, and that picture is
        // 64 + 7 = 71 wide.
        const int k = std::stoi(fs::path(b._sPath).stem().string().substr(1)) - 100;
        EXPECT_EQ(b._tSubImage->GetPicture()->GetTexture()->Width(), 64 + k);  // its own picture
        ++shown;
    }
    // "broken.png" sorts before the others, so it is in view at the top and accounts for the one
    // row without a picture.
    EXPECT_EQ(shown, static_cast<int>(f.view()._tView.size()) - 1);
    // A folder opened mid-way cancels the rest and the new rows show their icons.
    fs::create_directory(f.tree / "empty");
    // No frame runs between the two openings, so the first folder's pictures are still outstanding
    // when the second one is listed.
    f.core().OpenFolder(f.tree.string());
    f.core().OpenFolder((f.tree / "empty").string());
    f.Frames(10);
    EXPECT_TRUE(f.ui()._tContent.empty());
}

// A group ties labels to graphics and the manager ties labels to colours. A repaint goes through
// the groups and gives each graphic the colour of its label times the global colour.
TEST(FileBrowserColors, LabelledGraphicsTakeTheirColourTimesTheGlobalOneAndRevertInverts) {
    BrowserFixture f;
    engine::Object& canvas = *f.app().GetScreen().canvas;
    engine::Image& panel = engine::MakeImage(canvas, "Test Panel", {0, 0, 10, 10});
    engine::Image& other = engine::MakeImage(canvas, "Test Other", {0, 0, 10, 10}, {0.1f, 0.2f, 0.3f, 1});
    engine::Text& text = engine::MakeText(canvas, "Test Text", {0, 0, 10, 10}, "x");
    FileBrowser_Color& group = canvas.AddComponent<FileBrowser_Color>();
    // No association carries the second label, so its image must keep the colour it was made with.
    group._tImagesColors = {{"back", {&panel}}, {"unused", {&other}}};
    group._tTextsColors = {{"ink", {&text}}};
    FileBrowser_ColorManager& colors = canvas.AddComponent<FileBrowser_ColorManager>();
    colors._tColors = {&group};
    colors._tAssociations = {{"back", {1, 0.5f, 0.25f, 1}}, {"ink", {0.2f, 0.4f, 0.6f, 1}}};
    colors._tGlobalColor = {0.5f, 1, 1, 0.5f};
    // Asks for a repaint; the manager does it during a later frame and clears the flag, so one
    // request paints once.
    colors._bSet = true;
    f.Frames(2);
    EXPECT_FALSE(colors._bSet);
    // Multiplied channel by channel, alpha included: 1 * 0.5, 0.5 * 1, 0.25 * 1 and 1 * 0.5.
    EXPECT_EQ(panel.GetColor(), (engine::Color{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(text.GetColor(), (engine::Color{0.1f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(other.GetColor(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));  // no association for its label
    // Changes the stored association colours and not the graphics, which keep their look until the
    // next repaint.
    colors.Revert();
    EXPECT_EQ(panel.GetColor(), (engine::Color{0.5f, 0.5f, 0.25f, 0.5f}));  // nothing repainted yet
    // Each colour channel becomes one minus itself, so 1, 0.5, 0.25 turns into 0, 0.5, 0.75. Alpha
    // stays at 1, or the graphics would vanish.
    EXPECT_EQ(colors._tAssociations[0]._tColor, (engine::Color{0, 0.5f, 0.75f, 1}));
}
