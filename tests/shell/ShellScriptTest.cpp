// A whole save-new-open round through the script driver, as a headless run does it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "app/ScriptDriver.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "library/Files.h"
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

// The file menu's export: the save window asks for a name, then the song goes into "Recordings".
TEST(ShellScript, ExportThroughTheSaveWindowWritesTheSongIntoRecordings) {
    ShellFixture f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText(R"(
tap Row 0/Cell 0
tap Row 1/Cell 4
set "File Menu" Export (.wav)
wait 0.5
tap Save Confirm
wait 0.5
)"),
              0);
    // Without a name nothing is exported and the window stays open, saying what it does.
    EXPECT_TRUE(f.gc().saveWindow->active);
    EXPECT_FALSE(f.kv().isExporting);
    EXPECT_EQ(f.gc().saveTitle->GetText(), "Export the song as");
    ASSERT_EQ(driver.RunText(R"(
set "Save Name" beat
wait 12
)"),
              0);
    EXPECT_FALSE(f.gc().saveWindow->active);
    EXPECT_FALSE(f.kv().isExporting);
    const std::filesystem::path file = f.app().DataFolder() / "Recordings" / "beat.wav";
    ASSERT_TRUE(std::filesystem::exists(file));
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    sf_close(sf);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44'100);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_GT(info.frames, 44'100 * 4);  // the whole pattern: 16 steps of 0.25 s and its tail
    EXPECT_EQ(f.gc().statusText, "Exported beat.wav to Recordings");
}

// The file browser's import: a WAV file chosen in the list joins the user pack and its sound
// can be played.
TEST(ShellScript, AWavImportedIntoTheUserPackBecomesASample) {
    ShellFixture f;
    std::vector<float> samples(4410, 0.5f);
    ASSERT_EQ(engine::WriteWavFile(f.Projects() / "zap.wav", samples, 1, 44'100, engine::WavFormat::Pcm16), "");
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText(R"(
set "File Menu" Open Project
wait 0.5
tap File List/zap.wav
set "File Action" Import to Kovra
tap File Okay
wait 3
)"),
              0);
    EXPECT_TRUE(std::filesystem::exists(f.app().DataFolder() / "Sample Packs" / "User Pack" / "zap.wav"));
    EXPECT_TRUE(std::filesystem::exists(f.Projects() / "zap.wav"));  // a copy: the file stays
    std::shared_ptr<engine::AudioClip> zap;
    for (const auto& pack : f.files().packs)
        if (pack->name == "User Pack")
            for (const auto& s : pack->samps)
                if (s->clip && s->clip->Name() == "zap") zap = s->clip;
    ASSERT_NE(zap, nullptr);
    EXPECT_EQ(zap->Frames(), 4410);

    // Chosen in the sample chooser, it goes on a note and sounds in the mix for its whole length
    // (the library's kick and snare last 100 samples).
    ASSERT_EQ(driver.RunText(R"(
tap File Browser Close
wait 1
set "By Pack" on
wait 0.5
set "Sample List" User Pack
wait 0.5
tap Row 0/Cell 0
)"),
              0);
    KV_Note* note = f.kv().NoteAt(0, 0);
    ASSERT_TRUE(note->active);
    EXPECT_EQ(note->Source().Clip(), zap);
    f.StartRecording();
    f.kv().PlayPause();
    const std::int64_t start = f.audio().FrameAt(f.kv().nextEventTime16);
    f.Seconds(0.5);
    const auto onsets = f.Onsets();
    ASSERT_FALSE(onsets.empty());
    EXPECT_EQ(onsets.front(), start);
    EXPECT_GT(std::fabs(f.At(start + 4000)), 0.1f);  // still the imported sound, not a 100-sample kick
    EXPECT_LT(std::fabs(f.At(start + 4410 + 1000)), 1e-4f);  // and it ends with it
}
