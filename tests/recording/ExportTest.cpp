// The song export in the real app, headless: the arrangement played once while the recording
// window captures the mix, saved into "Recordings" without its leading silence.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "support/AppFixture.h"
#include "support/ReadRecording.h"
#include "workspace/WindowController.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

constexpr int kRate = 44'100;
constexpr int kStep = 11'025;  // one step at 120 bpm: 30/120 s
constexpr float kGain = 32767.0f * 0.65f;

class ExportApp : public AppFixture {
public:
    ExportApp() {
        exportAs = &engine::MakeInputField(*app().GetScreen().canvas, "Export Name", {0, 0, 300, 40});
        kv().exportAs = exportAs;
    }
    Record& rec() { return *app().GetScreen().rec; }
    std::filesystem::path Recordings() { return app().GetScreen().recorder->RecordingsFolder(); }
    bool OverlayShown() { return kv().overlay->ActiveSelf(); }

    void Fill(KV_Pattern& pattern, const SampleRef& s) {
        for (int j = 0; j < 16; ++j) pattern.Note(0, j)->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    }
    KV_Pattern& AddPattern() {
        KV_Pattern& next = kv().GetRuntime().CreateObject("Pattern " + std::to_string(kv().patList.size() + 1))
                               .AddComponent<KV_Pattern>();
        kv().patList.push_back(&next);
        kv().arrangeSli->SetMaxValue(static_cast<float>(kv().patList.size() - 1));
        Frames(2);
        return next;
    }
    // Runs the export until its overlay is gone and its clip is listed (at most `limit` s).
    void RunExport(double limit, std::size_t listed) {
        for (int k = 0; k < static_cast<int>(limit * 60) && (OverlayShown() || rec().myClips.size() < listed); ++k)
            Frames(1);
    }
    engine::InputField* exportAs = nullptr;
};

}  // namespace

TEST(SongExport, ATwoPatternSongLandsEveryStepExactlyFromTheFilesFirstSample) {
    ExportApp f;
    SampleRef loud = f.AddSample(BlockClip("loud", 300, 0.5f), 0);
    SampleRef soft = f.AddSample(BlockClip("soft", 300, 0.25f), 0);
    f.Fill(*f.kv().patList[0], loud);
    f.Fill(f.AddPattern(), soft);
    f.kv().playChoice = 2;
    f.kv().Export(false);
    EXPECT_TRUE(f.OverlayShown());
    EXPECT_EQ(f.kv().overlay->GetComponentInChildren<engine::Text>()->GetText().rfind("Recording Kovra, please", 0), 0u);
    EXPECT_EQ(f.kv().playChoice, 1);
    f.RunExport(20, 1);
    ASSERT_FALSE(f.OverlayShown());
    EXPECT_EQ(f.kv().playChoice, 2);
    EXPECT_FALSE(f.kv().isExporting);

    const testkit::Recording file = testkit::ReadRecording(f.Recordings() / "Kovra120.wav");
    const SF_INFO& info = file.info;
    const std::vector<short>& w = file.samples;
    ASSERT_EQ(info.channels, 2);
    ASSERT_EQ(info.samplerate, kRate);
    ASSERT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 32 steps, the first at the file's first sample, each exactly one step after the one
    // before over the whole file; pattern 0 first, then pattern 1.
    ASSERT_GE(info.frames, 31 * kStep + static_cast<sf_count_t>(0.6 * kRate));
    const short loudValue = recording::ToPcm16(0.5f * kGain);
    const short softValue = recording::ToPcm16(0.25f * kGain);
    for (int step = 0; step < 32; ++step) {
        const std::size_t at = static_cast<std::size_t>(step) * kStep * 2;
        EXPECT_EQ(w[at], step < 16 ? loudValue : softValue) << step;
        if (step > 0) {
            EXPECT_EQ(w[at - 2], 0) << step;
        }
    }
    // Nothing after the song: no 33rd step.
    for (std::size_t k = 32u * kStep * 2; k < w.size(); ++k) ASSERT_EQ(w[k], 0) << k;

    // The window lists the clip and comes to the front.
    ASSERT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().myClips[0]->Name(), "Kovra120");
    auto* window = f.rec().GetObject().GetComponent<WindowController>();
    EXPECT_TRUE(window->active);
    EXPECT_EQ(f.gc().activeWindow, "Record");
}

TEST(SongExport, ATypedNameIsMadeFreeAndAnUnsafeOneFallsBackToTheDefault) {
    ExportApp f;
    f.Fill(*f.kv().patList[0], f.AddSample(BlockClip("blip", 300, 0.5f), 0));
    struct Case {
        std::string typed;
        bool named;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"My Song", true, "My Song"},
        {"  My Song ", true, "My Song (1)"},
        {"../Outside", true, "Kovra120"},
        {"", true, "Kovra120 (1)"},
        {"Ignored", false, "Kovra120 (2)"},
    };
    std::size_t listed = 0;
    for (const Case& c : cases) {
        f.exportAs->SetText(c.typed);
        f.kv().Export(c.named);
        f.RunExport(10, ++listed);
        EXPECT_FALSE(f.kv().exportNeedsName);
        EXPECT_TRUE(std::filesystem::exists(f.Recordings() / (c.file + ".wav"))) << c.typed;
        // The first export opens the window in front; the later ones leave it open.
        f.Seconds(0.5);
        EXPECT_TRUE(f.rec().GetObject().GetComponent<WindowController>()->active) << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(f.Recordings().parent_path() / "Outside.wav"));
}

TEST(SongExport, RefusedExportsChangeNothing) {
    ExportApp f;
    // The current pattern empty (pattern 0 is not): refused, and the name flag stays clear.
    f.Fill(*f.kv().patList[0], f.AddSample(BlockClip("blip", 300, 0.5f), 0));
    f.AddPattern();
    f.kv().arrangeSli->SetValue(1);
    f.Frames(2);
    f.kv().Export(true);
    EXPECT_FALSE(f.OverlayShown());
    EXPECT_FALSE(f.kv().exportNeedsName);
    // The window records: refused.
    f.kv().arrangeSli->SetValue(0);
    f.rec().ListenerStartStop();
    f.kv().Export(true);
    EXPECT_FALSE(f.OverlayShown());
    EXPECT_FALSE(f.kv().exportNeedsName);
    f.rec().ListenerStartStop();
    f.Frames(5);
    // A second export while the first is starting is refused: one file comes out.
    f.kv().Export(false);
    f.Seconds(0.5);
    f.kv().Export(false);
    f.RunExport(20, 2);
    f.Seconds(3);
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Kovra120.wav"));
    EXPECT_FALSE(std::filesystem::exists(f.Recordings() / "Kovra120 (1).wav"));
}

TEST(RowInfo, RowsWriteTheGenreGrammarOrBlank) {
    ExportApp f;
    SampleRef kick = f.AddSample(BlockClip("kick", 300, 0.5f), 0);
    SampleRef hat = f.AddSample(BlockClip("hat", 300, 0.5f), 2);
    KV_Pattern& P = *f.kv().patList[0];
    P.Note(1, 0)->Create(*kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    P.Note(1, 8)->Create(*kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    P.Note(1, 4)->Create(*hat, 0.5f, -0.3f, 1, 0.01f, engine::Color::White(), 2, 0.5f, 4, 1, 2, 3);
    P.shift[1] = 1.0f / 3;
    f.kv().tempoSli->SetValue(95.5f);
    EXPECT_EQ(f.kv().GetRowInfo(0, true), "blank");
    EXPECT_EQ(f.kv().GetRowInfo(1, true),
              "95.5#0.3333333#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000_8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000"
              "#Hat,4:0.010:-0.3:0.5:1.000:2:0.5:4:1:2:3.000");
    EXPECT_EQ(f.kv().GetRowInfo(1, false).substr(0, 24), "95.5#0.3333333#kick$Kick");
    EXPECT_FALSE(f.kv().IsPatternEmpty());
}
