// The waveform panel and its clip sources: pictures, the crop range and its loop, the three
// crops with their names and list entries, the thumbnails, the project clip list and the
// recording window's "To Timeline".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "library/FileBrowser_FolderManagement.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "support/WaveRuns.h"
#include "shell/GlobalControls.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

// Frames in one second at 44.1 kHz. It counts frames, not values, so a stereo second holds twice
// as many floats.
constexpr int kSecond = 44'100;

// Builds a clip with the same level in every value of every channel. The vector holds frames x
// channels interleaved values, and zero frames give an empty clip, which the clip list cases rely
// on.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, std::int64_t frames, int channels, int rate,
                                        float level = 0.25f) {
    return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(frames * channels), level),
                                          channels, rate);
}

using testsupport::GreenRuns;

using testsupport::AllRuns;

// Expands counted runs into one string per picture column, so a golden picture stays short: {{2,
// "50"}, {1, ""}} becomes "50", "50", "".
std::vector<std::string> Repeat(std::vector<std::pair<int, std::string>> parts) {
    std::vector<std::string> out;
    for (auto& [n, s] : parts) out.insert(out.end(), static_cast<size_t>(n), s);
    return out;
}

// The names of the .wav files in the recordings folder, without extension. Directory iteration has
// no fixed order, so the names are sorted before they are compared with a literal list.
std::vector<std::string> RecordingNames() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(Velkor::Instance()->RecordingsFolder()))
        if (e.path().extension() == ".wav") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A point covers a sixtieth of a second's worth of values, counted over interleaved channels:
// 44,100 / 60 = 735 and 48,000 / 60 = 800. Stereo therefore gets twice the points, 88,200 / 735 =
// 120, and 44,800 mono values give 60 whole blocks with 700 values left over.
TEST(WaveformPanel, PointCountsPictureSizesAndSliderRanges) {
    struct Case {
        const char* what;
        std::int64_t frames;
        int channels;
        int rate;
        int block;     // values per point
        size_t points;
    };
    const Case cases[] = {
        {"1 s mono at 44.1 kHz", kSecond, 1, 44'100, 735, 60},
        {"1 s stereo at 44.1 kHz", kSecond, 2, 44'100, 735, 120},
        {"1 s mono at 48 kHz", 48'000, 1, 48'000, 800, 60},
        {"an incomplete last block is not drawn", kSecond + 700, 1, 44'100, 735, 60},
    };
    for (const Case& c : cases) {
        // Each case gets an app of its own, so no picture, slider range or resolution carries over
        // from the case before.
        TimelineApp t("");
        WaveFormTest& panel = *t.edit->waver;
        panel.okStart(Clip("c", c.frames, c.channels, c.rate));
        EXPECT_EQ(panel.resolution, c.block) << c.what;
        EXPECT_EQ(panel.waveForm.size(), c.points) << c.what;
        ASSERT_TRUE(panel.texture) << c.what;
        EXPECT_EQ(panel.texture->Width(), static_cast<int>(c.points)) << c.what;
        EXPECT_EQ(panel.texture->Height(), 100) << c.what;
        // The sliders count interleaved values, not frames: one stereo second runs to 88,200. Code
        // that turns a slider position into a time has to divide by the channel count.
        const double values = static_cast<double>(c.frames * c.channels);
        for (engine::Slider* s : {panel.playback, panel.leftcrop, panel.rightcrop})
            EXPECT_EQ(s->PreciseMaxValue(), values) << c.what;
        EXPECT_EQ(panel.sampleStart, 0) << c.what;
        EXPECT_EQ(panel.sampleEnd, static_cast<int>(values)) << c.what;
        EXPECT_EQ(panel.rightcrop->PreciseValue(), values) << c.what;
    }
}

TEST(WaveformPanel, GoldenPicturesOfAMonoAndAStereoClipAndAThumbnail) {
    TimelineApp t("");
    WaveFormTest& panel = *t.edit->waver;
    // Mono: a third at 0.1, a third silent, a third at 0.2 (h = int(v x 250) about row 50).
    std::vector<float> mono(kSecond, 0.0f);
    // Negative samples, which must draw like positive ones: a block's height comes from the size
    // of its values, not their sign.
    for (int i = 0; i < 20 * 735; ++i) mono[static_cast<size_t>(i)] = -0.1f;
    for (int i = 40 * 735; i < kSecond; ++i) mono[static_cast<size_t>(i)] = 0.2f;
    panel.okStart(engine::AudioClip::FromSamples("mono", mono, 1, 44'100));
    // A height h fills the rows from 50 - (h - 1) to 50 + (h - 1). 0.1 gives h = 25 and rows
    // 26-74, 0.2 gives h = 50 and rows 1-99, and silence leaves the centre row alone.
    EXPECT_EQ(AllRuns(*panel.texture), Repeat({{20, "26-74"}, {20, "50"}, {19, "1-99"}, {1, ""}}));
    // Stereo at 0.25 (h = 25): even points in the upper lane, odd ones in the lower; the first
    // column holds only point 0, the last point draws nothing.
    panel.okStart(Clip("stereo", kSecond, 2, 44'100, 0.25f));
    // Each lane has its own centre, row 75 or row 25, and h = 25 reaches 24 rows to either side.
    // Row 50 stays empty between the lanes. The columns in the middle hold two neighbouring
    // points, one from each lane.
    EXPECT_EQ(AllRuns(*panel.texture), Repeat({{1, "51-99"}, {118, "1-49,51-99"}, {1, ""}}));
    // The thumbnail of the mono clip: 100 points a second, blocks of 441.
    auto thumb = panel.GetWaveformTex(engine::AudioClip::FromSamples("mono", mono, 1, 44'100));
    ASSERT_TRUE(thumb);
    // Making a thumbnail overwrites the panel's resolution, which was 735 after okStart. The field
    // describes the latest picture made, not always the one on show.
    EXPECT_EQ(panel.resolution, 441);
    // Block 33 holds 147 values of the first third (h 8), block 66 147 of the last (h 16).
    std::vector<std::string> expected =
        Repeat({{33, "26-74"}, {1, "43-57"}, {32, "50"}, {1, "35-65"}, {32, "1-99"}, {1, ""}});
    EXPECT_EQ(AllRuns(*thumb), expected);
    // The panel's own picture stays shown; `texture` is the latest one made.
    EXPECT_EQ(panel.texture, thumb);
}

// A block normally covers a hundredth of a second's worth of values, and is widened when that
// would give more than 4,096 points. 60 s of stereo is 5,292,000 values, or 12,000 points at 441.
// Dividing by 4,096 and rounding up gives blocks of 1,292, and 4,095 of them are whole.
TEST(WaveformPanel, ThumbnailsTakeOneColumnPerPointUpTo4096) {
    struct Case {
        const char* what;
        std::int64_t frames;
        int channels;
        int rate;
        int columns;
        int block;
    };
    const Case cases[] = {
        {"2 s stereo at 48 kHz", 96'000, 2, 48'000, 400, 480},
        {"1 s mono at 44.1 kHz", kSecond, 1, 44'100, 100, 441},
        {"60 s stereo widens its blocks", 60 * kSecond, 2, 44'100, 4095, 1292},
    };
    for (const Case& c : cases) {
        TimelineApp t("");
        auto thumb = t.edit->waver->GetWaveformTex(Clip("c", c.frames, c.channels, c.rate));
        ASSERT_TRUE(thumb) << c.what;
        EXPECT_EQ(thumb->Width(), c.columns) << c.what;
        EXPECT_EQ(t.edit->waver->resolution, c.block) << c.what;
    }
}

TEST(WaveformPanel, PlaybackLoopsInsideTheCropRangeAndTheSlidersNeverCross) {
    TimelineApp t("");
    WaveFormTest& panel = *t.edit->waver;
    auto clip = Clip("c", 3 * kSecond, 1, 44'100);
    panel.okStart(clip);
    panel.velkorPlay->SetClip(clip);
    // Moving a slider updates sampleStart or sampleEnd at once, without a frame. The trim button,
    // the loop and the clamping of crossed sliders are checked only after a frame has run.
    panel.leftcrop->SetValue(44'100);
    panel.rightcrop->SetValue(88'200);
    EXPECT_EQ(panel.sampleStart, 44'100);
    EXPECT_EQ(panel.sampleEnd, 88'200);
    t.f.Frames(1);
    EXPECT_TRUE(panel.trimbutton->ActiveSelf());
    // The end of the range still counts as inside: a playhead on 88,200 stays there, and 88,201
    // jumps back to the start of the crop. The clip is mono, so slider values and frames are the
    // same numbers here.
    panel.velkorPlay->SetTimeSamples(88'200);
    t.f.Frames(1);
    EXPECT_EQ(panel.velkorPlay->TimeSamples(), 88'200);
    panel.velkorPlay->SetTimeSamples(88'201);
    t.f.Frames(1);
    EXPECT_EQ(panel.velkorPlay->TimeSamples(), 44'100);
    // The start dragged past the end goes back to it in the next frame.
    panel.leftcrop->SetValue(100'000);
    t.f.Frames(1);
    EXPECT_EQ(panel.leftcrop->PreciseValue(), 88'200);
    EXPECT_EQ(panel.rightcrop->PreciseValue(), 88'200);
    // The whole clip again hides the trim button.
    panel.okStart(clip);
    t.f.Frames(1);
    EXPECT_FALSE(panel.trimbutton->ActiveSelf());
}

// CropManager only replaces the panel's clip in memory. crop writes a numbered file and adds it to
// the companion's list, and CropManagerZuv writes a file under the clip's own name and adds it to
// the recorder's list.
TEST(WaveformPanel, TheThreeCropsWithTheirNamesAndListEntries) {
    TimelineApp t("");
    WaveFormTest& panel = *t.edit->waver;
    Record& rec = *t.f.app().GetScreen().rec;
    // A file of an earlier run keeps its name: the first crop takes a free one.
    Velkor::Instance()->ExportClip("exportClip0", Clip("old", 100, 1, 44'100), nullptr, nullptr);
    auto stereo = Clip("take", 2 * kSecond, 2, 44'100);
    // Loads the full take again before each crop, because a crop can leave the panel holding the
    // shortened clip. The slider positions are frames x 2 channels, so the range is 0.5 s to 1.5
    // s, or 44,100 frames.
    auto narrow = [&] {
        panel.okStart(stereo);
        panel.leftcrop->SetValue(2 * 22'050);
        panel.rightcrop->SetValue(2 * 66'150);
    };

    narrow();
    panel.CropManager();
    // In memory, the stereo crop keeps its whole range in time.
    ASSERT_TRUE(panel.Clip());
    EXPECT_EQ(panel.Clip()->Frames(), 44'100);
    EXPECT_EQ(panel.Clip()->Channels(), 2);
    // The sliders are scaled anew to the shortened clip, again in values: 44,100 frames x 2
    // channels.
    EXPECT_EQ(panel.rightcrop->PreciseMaxValue(), 2.0 * 44'100);
    EXPECT_EQ(panel.sampleEnd, 2 * 44'100);

    narrow();
    panel.crop();
    narrow();
    panel.crop();
    t.f.Frames(3);
    // The number in the name comes from a counter, not from the files present. The first crop asks
    // for exportClip0, finds it taken and gets " (1)"; the second asks for exportClip1, which is
    // free.
    EXPECT_EQ(RecordingNames(), (std::vector<std::string>{"exportClip0", "exportClip0 (1)", "exportClip1"}));
    EXPECT_EQ(panel.basicAud->numRecordings, 2);
    ASSERT_EQ(panel.basicAud->myClips.size(), 2u);
    // The list shows the name the file really got, suffix included, not the one first asked for.
    EXPECT_EQ(panel.basicAud->myClips[0]->Name(), "exportClip0 (1)");
    EXPECT_EQ(panel.basicAud->myClips[1]->Frames(), 44'100);

    narrow();
    panel.CropManagerZuv();
    t.f.Frames(3);
    EXPECT_EQ(RecordingNames(), (std::vector<std::string>{"exportClip0", "exportClip0 (1)", "exportClip1", "take"}));
    ASSERT_FALSE(rec.myClips.empty());
    EXPECT_EQ(rec.myClips.back()->Name(), "take");
    // Options count from 0, so the newest entry is at OptionCount() - 1.
    EXPECT_EQ(rec.recordDropdown->OptionText(rec.recordDropdown->OptionCount() - 1), "take");
    // The panel shows the crop, with sliders of its own range.
    EXPECT_EQ(panel.Clip()->Frames(), 44'100);
    EXPECT_EQ(panel.rightcrop->PreciseMaxValue(), 2.0 * 44'100);
}

TEST(WaveformPanel, ACropRangeWithoutAWholeFrameIsRefusedAndChangesNothing) {
    TimelineApp t("");
    WaveFormTest& panel = *t.edit->waver;
    auto stereo = Clip("take", kSecond, 2, 44'100);
    panel.okStart(stereo);
    // 1,001 .. 1,002 lies inside one stereo frame.
    panel.rightcrop->SetValue(1'002);
    panel.leftcrop->SetValue(1'001);
    t.f.gc().statusText.clear();
    // All three crops run on the same range without loading the clip again, since a refused crop
    // must leave the panel as it was.
    for (void (WaveFormTest::*crop)() : {&WaveFormTest::CropManager, &WaveFormTest::crop, &WaveFormTest::CropManagerZuv}) {
        (panel.*crop)();
        // Compares the pointers, so an equal copy of the clip would fail too.
        EXPECT_EQ(panel.Clip(), stereo);
        EXPECT_NE(t.f.gc().statusText.find("holds no sound"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Velkor::Instance()->RecordingsFolder() / "exportClip0.wav"));
}

// The name alone decides what counts as a duplicate: a 10-frame clip called "take" is skipped
// although its sound differs. Duplicates are passed over silently, while unusable clips leave a
// status line.
TEST(ClipList, OffersListEachNameOnceAndRefuseClipsWithoutSound) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::AudioClip> clip;
        bool listed;
        bool refused;  // with a status line
    };
    TimelineApp t("");
    MediaDropDownManager& list = *t.f.app().GetScreen().clipList;
    RecordToTimeline& offer = *t.f.app().GetScreen().toTimeline;
    // The offer takes its clip from this audio source, so each case swaps the source's clip before
    // calling TimelineImport.
    engine::AudioSource& source = *offer.recordAudio;
    auto take = Clip("take", kSecond, 1, 44'100);
    const Case cases[] = {
        {"a take", take, true, false},
        {"the same take again", take, false, false},
        {"another clip of the same name", Clip("take", 10, 1, 44'100), false, false},
        {"a clip without frames", Clip("empty", 0, 1, 44'100), false, true},
        {"a clip at 4,000 Hz", Clip("low", 4'000, 1, 4'000), false, true},
        {"a second take", Clip("take 2", 100, 2, 48'000), true, false},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        t.f.gc().statusText.clear();
        source.SetClip(c.clip);
        offer.TimelineImport();
        if (c.listed) ++count;
        EXPECT_EQ(list.projectClips.size(), count) << c.what;
        // The dropdown has one option more than there are clips, as option 0 is the placeholder.
        EXPECT_EQ(list.droper->OptionCount(), static_cast<int>(count) + 1) << c.what;
        EXPECT_EQ(!t.f.gc().statusText.empty(), c.refused) << c.what;
    }
    // With no clip in the source, an offer adds nothing to the list.
    source.SetClip(nullptr);
    offer.TimelineImport();
    EXPECT_EQ(list.projectClips.size(), count);
    // Choosing an option loads its clip into the panel; the placeholder does nothing.
    list.droper->SetValue(2);
    EXPECT_EQ(t.edit->waver->Clip()->Name(), "take 2");
    // 200 values make no whole block of 800: a picture of one column of ground.
    EXPECT_EQ(t.edit->waver->texture->Width(), 1);
    list.droper->SetValue(0);
    EXPECT_EQ(t.edit->waver->Clip()->Name(), "take 2");
    EXPECT_TRUE(list.firsttime);
}

TEST(PanelCompanion, PlayStartsAtTheFrameThePositionSliderShows) {
    TimelineApp t("");
    WaveFormTest& panel = *t.edit->waver;
    BasicAudio1& companion = *panel.basicAud;
    auto stereo = Clip("take", 2 * kSecond, 2, 44'100);
    panel.okStart(stereo);
    companion.playback->SetClip(stereo);
    // Here playback is the panel's slider, while companion.playback is an audio source. The slider
    // counts values, so 88,200 in a stereo clip is frame 44,100.
    panel.playback->SetValue(88'200);
    companion.PlayStopRecording();
    EXPECT_TRUE(companion.isplaying);
    EXPECT_EQ(companion.playback->TimeSamples(), 44'100);
    EXPECT_EQ(companion.play->GetText(), "Stop Clip");
    // The same call starts and stops, and the button text names what the next press will do.
    companion.PlayStopRecording();
    EXPECT_FALSE(companion.isplaying);
    EXPECT_EQ(companion.play->GetText(), "Play Clip");
    // Its list maps option v to the v-th clip for the playback and the panel alike.
    companion.ClipLoaded(Clip("a", 100, 1, 44'100), "a");
    // A clip loaded with an empty name is listed as "untitled".
    companion.ClipLoaded(Clip("b", 200, 1, 44'100), "");
    EXPECT_EQ(companion.myClips[1]->Name(), "untitled");
    companion.DropdownChanged(1);
    EXPECT_EQ(companion.playback->Clip()->Name(), "a");
    EXPECT_EQ(panel.Clip()->Name(), "a");
    companion.DropdownChanged(2);
    EXPECT_EQ(companion.playback->Clip()->Name(), "untitled");
    EXPECT_EQ(panel.Clip()->Name(), "untitled");
}

TEST(ClipList, TheFileBrowsersImportListsTheFileUnderItsName) {
    TimelineApp t("");
    MediaDropDownManager& list = *t.f.app().GetScreen().clipList;
    Velkor::Instance()->ExportClip("Loop One", Clip("x", 4'410, 2, 44'100), nullptr, nullptr);
    const std::string path = (Velkor::Instance()->RecordingsFolder() / "Loop One.wav").string();
    FileBrowser_FolderManagement& actions = *t.f.app().GetScreen().fileActions;
    ASSERT_TRUE(actions.importToTimeline);
    // The same path is imported twice in a row, and the list must still end up with one entry.
    actions.importToTimeline(path);
    actions.importToTimeline(path);
    t.f.Frames(5);
    ASSERT_EQ(list.projectClips.size(), 1u);
    EXPECT_EQ(list.projectClips[0]->Name(), "Loop One");
    // Frames are counted per channel, so the stereo file comes back with 4,410 and not 8,820.
    EXPECT_EQ(list.projectClips[0]->Frames(), 4'410);
    EXPECT_EQ(list.droper->OptionText(1), "Loop One");
    // FindOption gives -1 for a missing text, so this checks that the browser's action menu offers
    // the import.
    EXPECT_NE(actions.actionDropdown->FindOption(FileBrowser_FolderManagement::kImportToTimeline), -1);
}
