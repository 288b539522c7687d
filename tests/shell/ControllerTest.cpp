// The file menu, the save window, the new-project dialog, the transport button and the opening
// of a project from the list window, as a user drives them on the real screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_FolderManagement.h"
#include "library/FileBrowser_UI.h"
#include "sequencer/KV_Note.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"
#include "workspace/Blink.h"

using shell_testing::ShellFixture;

namespace {

// Works the shell through its menu, buttons and text fields, then checks windows, files on disk,
// button colours and the state of the project. The fixture wraps the usual route: choose from the
// menu, wait for the window to slide, type a name, confirm. Saving shows its result as a green or
// red blink, so colours are read one frame after a tap and windows once the blink is over. A new
// project may have to wait for a save, and needsNewProject carries that wait from the dialog to
// the save window. The last tests cover the transport button and the list window.
engine::Color ColorOf(engine::Object& o) { return o.GetComponent<engine::Image>()->GetColor(); }

struct MenuFixture : ShellFixture {
    // Chooses by the visible text, as a user does. The dropdown must be back on its title
    // afterwards, so that choosing the same command again is a change once more, as when Open
    // Project is asked for twice.
    void Menu(const std::string& option) {
        Set("File Menu", option);
        EXPECT_EQ(gc().fileDrop->Value(), 0) << "the menu shows its title again";
        Seconds(0.5);  // windows slide
    }
    bool SaveWindowOpen() { return gc().saveWindow->active; }
    bool DialogOpen() { return gc().newProjectDialog->active; }
    // A directory iterator gives no fixed order, so the names are sorted before tests compare them
    // with a list.
    std::vector<std::string> ProjectFiles() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Projects())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns straight after the tap, while the button still blinks and the window is open. The
    // file is already written, but a test that needs the window gone has to let time pass.
    void SaveAs(const std::string& name) {
        Menu("Save Project As");
        Set("Save Name", name);
        Tap("Save Confirm");
    }
};

}  // namespace

TEST(FileMenu, OfferOnlyCommandsThatWork) {
    MenuFixture f;
    std::vector<std::string> options;
    for (const auto& o : f.gc().fileDrop->Options()) options.push_back(o.text);
    EXPECT_EQ(options, (std::vector<std::string>{"File", "Save Project", "Save Project As", "Export (.wav)", "Open Project",
                                                 "New Project"}));
    f.gc().FileOptions(0);  // the title does nothing
    EXPECT_FALSE(f.SaveWindowOpen());
    EXPECT_FALSE(f.DialogOpen());
}

TEST(FileMenu, SaveAsWritesTheTypedNameBlinksGreenAndCloses) {
    MenuFixture f;
    f.TapCell(0, 0);
    f.Menu("Save Project As");
    ASSERT_TRUE(f.SaveWindowOpen());
    EXPECT_FALSE(f.gc().ready2Export);
    engine::Object& confirm = f.Find("Save Confirm");
    const engine::Color normal = ColorOf(confirm);
    // The blanks around the name are there to be trimmed: the file and the project are both called
    // "first song".
    f.gc().saveInput->SetText("  first song ");  // typed, not yet confirmed (Return would save at once)
    f.Tap("Save Confirm");
    EXPECT_EQ(f.ProjectFiles(), (std::vector<std::string>{"first song.tqm"}));
    EXPECT_EQ(f.gc().currentProjectName, "first song");
    f.Frames(1);
    EXPECT_EQ(ColorOf(confirm), kBlinkGreen);
    EXPECT_TRUE(f.SaveWindowOpen());
    f.Seconds(0.7);  // the blink lasts 0.6 s, then the window closes
    EXPECT_EQ(ColorOf(confirm), normal);
    EXPECT_FALSE(f.SaveWindowOpen());

    // Save with a name writes at once and blinks the menu; a new name leaves the old file.
    f.TapCell(0, 4);
    f.Menu("Save Project");
    EXPECT_FALSE(f.SaveWindowOpen());
    // The note added on step 4 is in the file although no name was asked for, so Save used the
    // name kept from the first save.
    EXPECT_NE(f.FileText("first song.tqm").find("4:0.000"), std::string::npos);
    f.SaveAs("second");
    EXPECT_EQ(f.ProjectFiles(), (std::vector<std::string>{"first song.tqm", "second.tqm"}));
}

TEST(FileMenu, ANameThatCannotBeAFileNameBlinksTheFieldRedAndWritesNothing) {
    MenuFixture f;
    f.Menu("Save Project As");
    engine::Object& field = f.Find("Save Name");
    // Refused are empty and blank names, names that start with a dot, and names with either kind
    // of slash, since those could point outside the projects folder or hide the file.
    for (const std::string typed : {"", "   ", ".", "..", "../../escape", ".hidden", "a/b", "a\\b"}) {
        SCOPED_TRACE(testing::PrintToString(typed));
        f.gc().saveInput->SetText(typed);
        f.Tap("Save Confirm");
        f.Frames(1);
        EXPECT_EQ(ColorOf(field), kBlinkRed);
        // Lets the red blink run out, so that the next name has to cause a blink of its own.
        f.Seconds(0.7);
        EXPECT_TRUE(f.SaveWindowOpen());
        EXPECT_TRUE(f.ProjectFiles().empty());
        EXPECT_EQ(f.gc().currentProjectName, "");
    }
    // ProjectFiles lists only the projects folder, so a file written further up by "../../escape"
    // has to be looked for separately.
    EXPECT_FALSE(std::filesystem::exists(f.app().DataFolder() / "escape.tqm"));
}

TEST(FileMenu, SaveWithoutANameAsksForOne) {
    MenuFixture f;
    f.Menu("Save Project");
    EXPECT_TRUE(f.SaveWindowOpen());
    EXPECT_TRUE(f.ProjectFiles().empty());
}

TEST(NewProject, TheDialogsAnswersClearSaveFirstOrWaitForAName) {
    // Each case runs in a new fixture and says which way the dialog is answered, whether a name
    // must still be typed, and which files must exist at the end.
    struct Case {
        const char* what;
        bool named;        // the project has a name already
        bool yes;          // "Save first"
        bool windowAsks;   // the save window opens for a name
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"no: cleared unsaved", false, false, false, {}},
        {"yes on a named project: saved, then cleared", true, true, false, {"named.tqm"}},
        {"yes on an unnamed project: the save window asks", false, true, true, {"typed.tqm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f;
        if (c.named) {
            f.SaveAs("named");
            f.Seconds(1);
            // The file is removed after the project has got its name, so finding it again later
            // proves that the dialog's Yes wrote it.
            std::filesystem::remove(f.Projects() / "named.tqm");
        }
        f.TapCell(2, 2);
        // A changed effect beside the new note lets the test see that clearing covers the effects
        // as well as the pattern.
        f.fx().distSlider->SetValue(0.5f);
        const size_t undoEntries = f.gc().undoStack.size();
        ASSERT_GT(undoEntries, 0u);
        f.Menu("New Project");
        ASSERT_TRUE(f.DialogOpen());
        f.Tap(c.yes ? "New Project Yes" : "New Project No");
        f.Seconds(0.5);
        EXPECT_FALSE(f.DialogOpen());
        EXPECT_EQ(f.SaveWindowOpen(), c.windowAsks);
        if (c.windowAsks) {
            // With no name the save cannot happen yet, so the note has to stay until the typed
            // name is confirmed; clearing sooner would save an empty project.
            EXPECT_TRUE(f.kv().NoteAt(2, 2)->active) << "nothing is cleared before the save";
            f.Set("Save Name", "typed");
            f.Tap("Save Confirm");
        }
        EXPECT_EQ(f.ProjectFiles(), c.files);
        if (!c.files.empty()) {
            // The note on step 2 is in the file, so the save came before the clearing.
            EXPECT_NE(f.FileText(c.files[0]).find("#kick$Kick,2:"), std::string::npos);
        }
        EXPECT_FALSE(f.kv().NoteAt(2, 2)->active);
        EXPECT_EQ(f.fx().distSlider->Value(), 0);
        EXPECT_EQ(f.gc().currentProjectName, "");
        EXPECT_EQ(f.gc().saveInput->GetText(), "");
        EXPECT_FALSE(f.gc().needsNewProject);
        EXPECT_EQ(f.gc().undoStack.size(), undoEntries) << "the history survives";
    }
}

TEST(NewProject, CancellingTheSaveKeepsTheProject) {
    MenuFixture f;
    f.TapCell(2, 2);
    f.Menu("New Project");
    f.Tap("New Project Yes");
    f.Seconds(0.5);
    ASSERT_TRUE(f.SaveWindowOpen());
    f.Tap("Save Cancel");
    f.Seconds(0.5);
    EXPECT_FALSE(f.SaveWindowOpen());
    // Cancelling must also drop the waiting new project; if the flag stayed on, a later ordinary
    // save could clear the user's work.
    EXPECT_FALSE(f.gc().needsNewProject);
    EXPECT_TRUE(f.kv().NoteAt(2, 2)->active);
}

TEST(NewProject, ResetAllEffectsResetsEveryChannelAndKeepsTheCurrentOne) {
    MenuFixture f;
    Effects& fx = f.fx();
    for (int ch : {0, 3}) {
        // The effect controls belong to the channel chosen last, so the channel is set before they
        // are written, and again before they are read below.
        fx.channelChoice->SetValue(ch);
        fx.echoWetSlider->SetValue(0.6f);
        fx.echoDelaySlider->SetValue(900);  // not one of the reset controls
        fx.reverbDropDown->SetValue(4);
    }
    fx.ResetAllEffects();
    // Channel 3 was chosen last, and resetting the others must not leave a different one current.
    EXPECT_EQ(fx.i, 3);
    for (int ch : {0, 3}) {
        fx.channelChoice->SetValue(ch);
        EXPECT_EQ(fx.echoWetSlider->Value(), 0);
        EXPECT_EQ(fx.echoDelaySlider->Value(), 900);
        EXPECT_EQ(fx.reverbDropDown->Value(), 0);
    }
}

TEST(Transport, ThePlayButtonsPictureFollowsItsOwnTurns) {
    MenuFixture f;
    GlobalControls& gc = f.gc();
    const auto first = gc.playButtonImage->GetPicture();
    const bool wasRunning = f.kv().running;
    gc.Play();
    EXPECT_NE(f.kv().running, wasRunning);
    gc.Play();
    EXPECT_EQ(f.kv().running, wasRunning);  // PlayPause ran both times
    EXPECT_EQ(gc.playButtonImage->GetPicture(), first);

    // Picture and flag are put into the playing state by hand, so that Stop has something to
    // reset. The Play that follows must then start the sequencer and show the pause picture.
    gc.playButtonImage->SetPicture(gc.pauseSprite);
    gc.isPlaying = true;
    gc.Stop();
    EXPECT_EQ(gc.playButtonImage->GetPicture(), gc.playSprite);
    EXPECT_FALSE(gc.isPlaying);
    gc.Play();
    EXPECT_TRUE(f.kv().running);
    EXPECT_EQ(gc.playButtonImage->GetPicture(), gc.pauseSprite);
}

TEST(OpenProject, TheListWindowShowsTheProjectsFolderAndOpensOnlyProjects) {
    MenuFixture f;
    f.SaveAs("song");
    f.Seconds(1);
    // A file that is no project and a folder are added, to test both the order of the list and
    // what Okay accepts.
    std::ofstream(f.Projects() / "notes.wav") << "RIFF";
    std::filesystem::create_directory(f.Projects() / "Old");
    f.Menu("Open Project");
    WindowController& window = *f.gc().importWindow;
    EXPECT_TRUE(window.active);
    EXPECT_EQ(f.gc().activeWindow, "File Browser");
    std::vector<std::string> rows;
    for (const auto& e : f.app().GetScreen().browserUI->_tContent) rows.push_back(e._sLabel);
    EXPECT_EQ(rows, (std::vector<std::string>{"Old", "notes.wav", "song.tqm"}));  // folders first
    EXPECT_EQ(f.gc().importDrop->OptionText(f.gc().importDrop->Value()), "Open project");

    // Asked again while it is open and in front, it stays and lists the folder again.
    f.Menu("Open Project");
    EXPECT_TRUE(window.active);
    EXPECT_EQ(f.gc().activeWindow, "File Browser");

    // The capture has to exist before the taps, or the message would be missed. The overlay
    // staying hidden shows that no loading began.
    engine::LogCapture log;
    f.Tap("File List/notes.wav");
    f.Tap("File Okay");
    EXPECT_TRUE(log.Contains("Not a Project"));
    EXPECT_FALSE(f.gc().overlay->ActiveSelf());

    f.Tap("File List/Old");  // a second tap within the double-tap delay opens a folder
    f.Tap("File List/Old");
    EXPECT_EQ(f.app().GetScreen().browserUI->_tCurrentFolder, (f.Projects() / "Old").string());
    // The list now stands in the folder Old. Choosing the menu command brings it back to the
    // projects folder, where song.tqm can be tapped.
    f.Menu("Open Project");
    f.Tap("File List/song.tqm");
    f.Tap("File Okay");
    // The loading overlay is up right after Okay; the project opens behind it, and both overlay
    // and window are gone 1.2 s later.
    EXPECT_TRUE(f.gc().overlay->ActiveSelf());
    EXPECT_EQ(f.gc().overlay->GetComponentInChildren<engine::Text>()->GetText(), GlobalControls::kLoadingText);
    f.Seconds(1.2);
    EXPECT_FALSE(f.gc().overlay->ActiveSelf());
    EXPECT_FALSE(window.active);
    EXPECT_EQ(f.gc().currentProjectName, "song");
}

TEST(OpenProject, TheListGoesToTheDrivesAndIgnoresPathsThatAreNoFolder) {
    MenuFixture f;
    FileBrowser_Core& browser = *f.app().GetScreen().browser;
    FileBrowser_UI& ui = *f.app().GetScreen().browserUI;
    f.Menu("Open Project");
    browser.OpenFolder("  " + f.Projects().string() + "  ");  // blanks trimmed
    EXPECT_EQ(ui._tCurrentFolder, f.Projects().string());
    // Neither path exists, with or without the project ending, so the list must stay on the folder
    // it shows.
    browser.OpenFolder((f.Projects() / "missing").string());
    browser.OpenFolder((f.Projects() / "missing.tqm").string());
    EXPECT_EQ(ui._tCurrentFolder, f.Projects().string());  // ignored
    // "Root" is not a path on disk but the list's own word for the view of drives, and it is kept
    // as the current folder too.
    browser.OpenFolder("Root");
    EXPECT_EQ(ui._tCurrentFolder, "Root");
    std::vector<std::filesystem::path> drives;
    for (const auto& e : ui._tContent) drives.push_back(e._sPath);
    EXPECT_NE(std::find(drives.begin(), drives.end(), f.app().DataFolder()), drives.end());
    EXPECT_NE(std::find(drives.begin(), drives.end(), std::filesystem::path("/")), drives.end());
    // The frame lets the list build its rows for the drives before the first one is tapped by its
    // index.
    f.Frames(1);
    f.Tap("File List/0");  // a drive opens on the second tap
    f.Tap("File List/0");
    EXPECT_NE(ui._tCurrentFolder, "Root");
}
