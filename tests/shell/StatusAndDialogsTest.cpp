// The status line that tells the musician what went wrong or what was done, the keys of the
// dialogs, and the question a close asks about unsaved work, driven through the script driver as
// a headless run does it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/ScriptDriver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "sequencer/KV_Note.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"
#include "workspace/WindowController.h"

using shell_testing::ShellFixture;

namespace {

// While it lives, this thread obeys file permissions even when it runs as root (which otherwise
// writes into a read-only folder all the same).
class ObeyFilePermissions {
public:
    ObeyFilePermissions() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ObeyFilePermissions() {
        if (changed_) syscall(SYS_capset, &header_, saved_);
    }
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// While it lives, the process may write files of 100 bytes at the most: a project does not fit.
class SmallDisk {
public:
    SmallDisk() : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int);
};

bool Shown(ShellFixture& f, const std::string& name) { return f.Find(name).ActiveInHierarchy(); }

}  // namespace

// A save that cannot be written says why on the status line, in red, and leaves no file.
TEST(StatusLine, AFailedSaveSaysWhyInWordsForAMusician) {
    struct Case {
        const char* why;
        bool readOnly;
        const char* status;
    };
    const Case cases[] = {
        {"a read-only Projects folder", true, "Cannot save beat: the Projects folder cannot be written to"},
        {"a full disk", false, "Cannot save beat: the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShellFixture f;
        ScriptDriver driver(f.app());
        std::filesystem::create_directories(f.Projects());
        ASSERT_EQ(driver.RunText("tap Row 0/Cell 0\nset \"File Menu\" Save Project As\nwait 0.5\ntype beat\n"), 0);
        {
            std::unique_ptr<ObeyFilePermissions> obey;
            std::unique_ptr<SmallDisk> small;
            if (c.readOnly) {
                std::filesystem::permissions(f.Projects(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
                obey = std::make_unique<ObeyFilePermissions>();
            } else {
                small = std::make_unique<SmallDisk>();
            }
            ASSERT_EQ(driver.RunText("key return\n"), 0);
        }
        std::filesystem::permissions(f.Projects(), std::filesystem::perms::owner_all);
        EXPECT_EQ(f.gc().statusText, c.status);
        EXPECT_TRUE(f.gc().statusIsError);
        EXPECT_TRUE(Shown(f, "Status Line"));
        EXPECT_EQ(f.Find("Status Text").GetComponent<engine::Text>()->GetText(), c.status);
        EXPECT_FALSE(std::filesystem::exists(f.Projects() / "beat.tqm"));
        EXPECT_TRUE(f.gc().saveWindow->active) << "the window stays for another try";
        // It goes after a few seconds.
        f.Seconds(8);
        EXPECT_FALSE(Shown(f, "Status Line"));
    }
}

// A good save says so, and a name that cannot be a file's says why beside the field.
TEST(StatusLine, ASaveSaysItWasSavedAndARefusedNameSaysWhy) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("set \"File Menu\" Save Project As\nwait 0.5\ntype ../beat\nkey return\nframes 2\n"), 0);
    EXPECT_EQ(f.gc().saveStatus->GetText(), "A name cannot hold \"/\" or \"\\\".");
    EXPECT_TRUE(f.gc().saveWindow->active);
    ASSERT_EQ(driver.RunText("key ctrl+a\ntype My Beat\nkey return\nwait 1\n"), 0);
    EXPECT_EQ(f.gc().statusText, "Saved My Beat");
    EXPECT_FALSE(f.gc().statusIsError);
    EXPECT_TRUE(std::filesystem::exists(f.Projects() / "My Beat.tqm"));
    EXPECT_FALSE(f.gc().saveWindow->active);
}

// The save window opens with the caret in its field: typing goes in at once, Return saves,
// Escape closes it without a save.
TEST(Dialogs, ReturnConfirmsAndEscapeCancelsTheSaveWindow) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap Row 0/Cell 0\nset \"File Menu\" Save Project As\nwait 0.5\n"), 0);
    EXPECT_TRUE(f.gc().saveInput->IsFocused());
    ASSERT_EQ(driver.RunText("type first\nkey return\nwait 1\n"), 0);
    EXPECT_TRUE(std::filesystem::exists(f.Projects() / "first.tqm"));
    EXPECT_FALSE(f.gc().saveWindow->active);
    EXPECT_FALSE(f.gc().saveInput->IsFocused()) << "a closed window lets the keyboard go";

    ASSERT_EQ(driver.RunText("set \"File Menu\" Save Project As\nwait 0.5\ntype second\nkey escape\nwait 1\n"), 0);
    EXPECT_FALSE(f.gc().saveWindow->active);
    EXPECT_FALSE(std::filesystem::exists(f.Projects() / "second.tqm"));
    EXPECT_EQ(f.gc().currentProjectName, "first");
}

// The new-project dialog's Cancel and Escape keep the project; so does "Save first" followed by
// a cancelled save window.
TEST(Dialogs, EveryWayOutOfANewProjectButDontSaveKeepsTheProject) {
    const char* ways[] = {
        "tap New Project Cancel\nwait 0.5\n",
        "key escape\nwait 0.5\n",
        "tap New Project Yes\nwait 0.5\ntap Save Cancel\nwait 0.5\n",
        "key return\nwait 0.5\nkey escape\nwait 0.5\n",  // "Save first", then the save window's Escape
    };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ShellFixture f;
        ScriptDriver driver(f.app());
        ASSERT_EQ(driver.RunText(std::string("tap Row 1/Cell 2\nset \"File Menu\" New Project\nwait 0.5\n") + way), 0);
        EXPECT_TRUE(f.kv().NoteAt(1, 2)->active);
        EXPECT_FALSE(f.gc().newProjectDialog->active);
        EXPECT_FALSE(f.gc().saveWindow->active);
        EXPECT_FALSE(f.gc().needsNewProject);
    }
}

// The effects' "Reset all" question: Escape keeps the channels, Return resets them.
TEST(Dialogs, TheResetAllQuestionTakesEscapeAndReturn) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    f.fx().distSlider->SetValue(0.4f);
    engine::Object* sure = f.app().Resolve("Reset All Confirm");
    ASSERT_NE(sure, nullptr);
    ASSERT_EQ(driver.RunText("wait 1\ntap Reset All Effects\nwait 0.2\n"), 0);
    ASSERT_TRUE(sure->ActiveSelf());
    ASSERT_EQ(driver.RunText("key escape\nwait 0.2\n"), 0);
    EXPECT_FALSE(sure->ActiveSelf());
    EXPECT_FLOAT_EQ(f.fx().distSlider->Value(), 0.4f);
    ASSERT_EQ(driver.RunText("tap Reset All Effects\nwait 0.2\nkey return\nwait 0.2\n"), 0);
    EXPECT_FALSE(sure->ActiveSelf());
    EXPECT_FLOAT_EQ(f.fx().distSlider->Value(), 0.0f);
}

// The title names the project and marks unsaved work; a close with unsaved work asks first:
// Cancel keeps the app running, Don't save ends the run there.
TEST(UnsavedWork, TheTitleMarksItAndACloseAsksAboutIt) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("wait 1\n"), 0);
    EXPECT_EQ(f.gc().windowTitle, "Quorlan Sorvane");
    ASSERT_EQ(driver.RunText("tap Row 0/Cell 0\nwait 1\n"), 0);
    EXPECT_EQ(f.gc().windowTitle, "Untitled \u2022 \u2014 Quorlan Sorvane") << "a new project with notes is unsaved";
    ASSERT_EQ(driver.RunText("set \"File Menu\" Save Project As\nwait 0.5\ntype My Beat\nkey return\nwait 1\n"), 0);
    EXPECT_EQ(f.gc().windowTitle, "My Beat \u2014 Quorlan Sorvane");
    ASSERT_EQ(driver.RunText("tap Row 0/Cell 4\nwait 1\n"), 0);
    EXPECT_EQ(f.gc().windowTitle, "My Beat \u2022 \u2014 Quorlan Sorvane");

    ASSERT_EQ(driver.RunText("close\nwait 0.5\n"), 0);
    EXPECT_FALSE(f.app().QuitRequested());
    EXPECT_TRUE(f.gc().closeDialog->active);
    EXPECT_EQ(f.gc().closeQuestion->GetText(), "Save changes to My Beat?");
    ASSERT_EQ(driver.RunText("tap Close Cancel\nwait 0.5\n"), 0);
    EXPECT_FALSE(f.app().QuitRequested());
    EXPECT_FALSE(f.gc().closeDialog->active);
    EXPECT_TRUE(f.kv().NoteAt(0, 4)->active);

    // Don't save ends the run: the line after it is never reached.
    ASSERT_EQ(driver.RunText("close\nwait 0.5\ntap Close Dont Save\ntap No Such Object\n"), 0);
    EXPECT_TRUE(f.app().QuitRequested());
}

// Save in the close question saves (through the save window when the project has no name yet)
// and then quits; with nothing unsaved, a close quits at once.
TEST(UnsavedWork, SaveInTheCloseQuestionSavesThenQuits) {
    {
        ShellFixture f;
        ScriptDriver driver(f.app());
        ASSERT_EQ(driver.RunText("wait 1\nclose\ntap No Such Object\n"), 0);
        EXPECT_TRUE(f.app().QuitRequested());
    }
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap Row 0/Cell 0\nclose\nwait 0.5\nkey return\nwait 0.5\n"), 0);
    EXPECT_FALSE(f.app().QuitRequested()) << "the save window asks for a name first";
    EXPECT_TRUE(f.gc().saveWindow->active);
    ASSERT_EQ(driver.RunText("type kept\nkey return\nwait 1\ntap No Such Object\n"), 0);
    EXPECT_TRUE(f.app().QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(f.Projects() / "kept.tqm"));
}
