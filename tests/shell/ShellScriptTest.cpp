// A whole save-new-open round through the script driver, as a headless run does it.
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "sequencer/KV_Note.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"

using shell_testing::ShellFixture;

TEST(ShellScript, ABeatSavedAsSongComesBackAfterANewProject) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText(R"(
tap Row 0/Cell 0
tap Row 0/Cell 8
tap Row 2/Cell 4
set Distortion 0.4
set "Echo Wet" 0.3
set Tempo 97.5
set "File Menu" Save Project As
wait 0.5
set "Save Name" song
tap Save Confirm
wait 1
set "File Menu" New Project
wait 0.5
tap New Project No
wait 0.5
)"),
              0);
    ASSERT_TRUE(std::filesystem::exists(f.Projects() / "song.tqm"));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 16; ++j) EXPECT_FALSE(f.kv().NoteAt(i, j)->active) << i << "," << j;
    EXPECT_EQ(f.fx().distSlider->Value(), 0);
    EXPECT_EQ(f.gc().currentProjectName, "");
    f.kv().tempoSli->SetValue(120);

    ASSERT_EQ(driver.RunText(R"(
set "File Menu" Open Project
wait 0.5
tap File List/song.tqm
tap File Okay
wait 2.5
)"),
              0);
    EXPECT_TRUE(f.kv().NoteAt(0, 0)->active);
    EXPECT_TRUE(f.kv().NoteAt(0, 8)->active);
    EXPECT_TRUE(f.kv().NoteAt(2, 4)->active);
    EXPECT_FLOAT_EQ(f.fx().distSlider->Value(), 0.4f);
    EXPECT_FLOAT_EQ(f.fx().echoWetSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(f.kv().tempoSli->Value(), 97.5f);
    EXPECT_EQ(f.gc().currentProjectName, "song");
    EXPECT_FALSE(f.gc().overlay->ActiveSelf());
}
