// Training genre files from the rows of the pattern, generating rows from them, and varying rows
// (augmentation, modify, humanize), on the real screen with a seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "app/ScriptDriver.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "resources/BuiltinContent.h"
#include "sequencer/Augment.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Message.h"
#include "sequencer/PatternText.h"
#include "support/AppFixture.h"

namespace fs = std::filesystem;
using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

// All of a note's text after its step, so a step number put in front makes a whole note: "8" +
// kNote is a note on step 8 at full level and normal rate.
const std::string kNote = ":0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";

// A genre line of one group of a type on the given steps.
std::string Line(int tempo, const std::string& shift, const std::string& type, std::vector<int> steps) {
    std::string s = std::to_string(tempo) + "#" + shift + "#" + type + ",";
    for (size_t k = 0; k < steps.size(); ++k) s += (k ? "_" : "") + std::to_string(steps[k]) + kNote;
    return s;
}

// A missing file gives a text that no test expects, so it can't be mistaken for an empty one.
std::string ReadText(const fs::path& p) { return engine::ReadWholeFile(p).value_or("<missing>"); }

// The real screen with one short sample of every type but "User" in the library.
struct GenreFixture : AppFixture {
    // Indexed by type number: 0 is a kick, 1 a snare, 2 a hat. Type 11, "User", has no entry, and
    // tests that need such a sample add their own.
    std::vector<SampleRef> samples;
    GenreFixture() {
        for (int t = 0; t < 11; ++t)
            samples.push_back(AddSample(BlockClip(std::string(kSampleTypes[static_cast<size_t>(t)]) + "A", 40, 0.5f), t));
        // The random source is shared by the whole process, so without a fixed seed a test's draws
        // would depend on the tests that ran before it.
        engine::Random::Shared().Seed(1234);
    }
    fs::path File(const std::string& genre) { return files().dataFolder / "GenData" / (genre + ".txt"); }
    // Replaces the genre's file; an empty list leaves an empty file, which is not the same as
    // none. The ASSERT inside returns only from this helper, so a failed write is reported but the
    // calling test goes on.
    void WriteGenre(const std::string& genre, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        fs::create_directories(File(genre).parent_path());
        ASSERT_EQ(engine::WriteFileAtomically(File(genre), text), "");
    }
    void Put(int i, int j, const SampleRef& s, float level = 1, float pitch = 1) {
        // The trailing 1, 1, 25, 0, 0, 0 are the values kNote spells out, so a note put with the
        // default level and pitch is written as its step followed by kNote.
        kv().NoteAt(i, j)->Create(*s, level, 0, pitch, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    }
    // The default of -1 tells a counter that was never written from one that stands at 0.
    int Count(const std::string& genre) { return engine::Settings::Shared().GetInt(genre + "-lineCount", -1); }
    std::vector<std::string> Infos() {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(kv().GetRowInfo(i, true));
        return out;
    }
    void Choose(const std::string& genre) {
        // Goes through the dropdown, as a user would, so that the screen's own handler sets the
        // current genre; the check after it catches a name the dropdown doesn't hold.
        kv().genreDrop->SetValue(kv().genreDrop->FindOption(genre));
        ASSERT_EQ(kv().currentGenre, genre);
    }
    std::vector<std::string> TypesOfRow(int i) {
        std::vector<std::string> out;
        auto parts = engine::SplitText(kv().GetRowInfo(i, true), '#');
        // Parts 0 and 1 are the tempo and the shift, so the groups start at 2. A type with two
        // samples is listed twice, and an empty row, whose info is "blank", gives an empty list.
        for (size_t k = 2; k < parts.size(); ++k) out.push_back(parts[k].substr(0, parts[k].find(',')));
        return out;
    }
};

}  // namespace

// --- training ------------------------------------------------------------------------------------

TEST(Training, APatternsRowsAreAppendedOnceAndCounted) {
    GenreFixture f;
    f.WriteGenre("Trap", {});
    f.Put(0, 0, f.samples[0]);
    f.Put(0, 8, f.samples[0]);
    f.kv().SaveGenPattern("Trap");
    const std::string example =
        "120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000_8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    EXPECT_EQ(ReadText(f.File("Trap")), example + "\n");
    EXPECT_EQ(f.Count("Trap"), 1);

    // Trained again, at another tempo too: already there.
    f.kv().SaveGenPattern("Trap");
    // The tempo is left out of the comparison with stored lines, so the same rows at 97 add
    // nothing to the example stored at 120.
    f.kv().tempoSli->SetValue(97);
    f.kv().SaveGenPattern("Trap");
    EXPECT_EQ(ReadText(f.File("Trap")), example + "\n");
    EXPECT_EQ(f.Count("Trap"), 1);

    // A row whose line is the start of a stored one counts as present (the test is a substring
    // test); an identical second row is found after the first is appended.
    f.kv().Clear();
    // Row 1 is the start of the stored example, which goes on with step 8, so it is not added. Row
    // 2 is new, and row 3 equals row 2, so three rows add a single line and the count goes from 1
    // to 2. The slider still stands at 97, hence the tempo of the new line.
    f.Put(1, 0, f.samples[0]);
    f.Put(2, 3, f.samples[2], 0.5f);
    f.Put(3, 3, f.samples[2], 0.5f);
    f.kv().patList[0]->shift[2] = f.kv().patList[0]->shift[3] = 1.0f / 3;
    f.kv().SaveGenPattern("Trap");
    EXPECT_EQ(ReadText(f.File("Trap")), example + "\n97#0.3333333#Hat,3:0.000:0.0:0.5:1.000:1:1.0:25:0:0:0.000\n");
    EXPECT_EQ(f.Count("Trap"), 2);
}

TEST(Training, ACounterAtTheIntegerLimitStaysThere) {
    GenreFixture f;
    f.WriteGenre("Trap", {});
    const int most = std::numeric_limits<int>::max();
    // One more would overflow a signed int. The two rows differ in type and step, so both are new
    // and the counter is asked to rise twice.
    engine::Settings::Shared().SetInt("Trap-lineCount", most);
    f.Put(0, 0, f.samples[0]);
    f.Put(1, 4, f.samples[1]);
    f.kv().SaveGenPattern("Trap");
    EXPECT_EQ(f.Count("Trap"), most);
    const std::string text = ReadText(f.File("Trap"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "both rows are trained";
}

TEST(Training, UserSamplesLeaveTempoAndShiftAndTwoKicksTwoGroups) {
    GenreFixture f;
    // Type 11 is "User". Such samples exist only in this user's library, so a genre line leaves
    // their groups out.
    SampleRef mine = f.AddSample(BlockClip("mine", 40, 0.5f), 11);
    SampleRef kick2 = f.AddSample(BlockClip("KickB", 40, 0.5f), 0);
    f.kv().tempoSli->SetValue(96);
    f.Put(0, 2, mine);
    f.kv().patList[0]->shift[0] = 0.25f;
    // Two samples of one type in one row: groups are formed by sample, not by type, so the trained
    // line has two Kick groups of one note each.
    f.Put(1, 0, f.samples[0]);
    f.Put(1, 4, kick2);
    f.kv().SaveGenPattern("IDM");  // no file yet: made empty first
    // Row 0 held only a user sample, yet it is still trained, as a line of just tempo and shift.
    // The reader accepts such a line as a row without groups.
    EXPECT_EQ(ReadText(f.File("IDM")), "96#0.25\n96#0#Kick,0" + kNote + "#Kick,4" + kNote + "\n");
    // The row info keeps user samples and can name every sample.
    EXPECT_EQ(f.kv().GetRowInfo(0, true), "96#0.25#User,2" + kNote);
    // With false, the head of a group is the sample name, a dollar sign and the type, the form
    // ReadGenreLine takes with GroupHead::Sample.
    EXPECT_EQ(f.kv().GetRowInfo(0, false), "96#0.25#mine$User,2" + kNote);
    EXPECT_EQ(f.kv().GetRowInfo(5, true), "blank");
}

TEST(Training, AnEmptyPatternAppendsNothingButTheButtonStillBlinks) {
    GenreFixture f;
    // A known line, so that an untouched file can be told from one that was rewritten empty.
    f.WriteGenre("Garage", {"120#0"});
    auto* image = f.kv().trainButton->GetComponent<engine::Image>();
    const engine::Color before = image->GetColor();
    f.kv().SaveGenPattern("Garage");
    EXPECT_EQ(ReadText(f.File("Garage")), "120#0\n");
    // Still the default: with nothing to add, the counter is not even created.
    EXPECT_EQ(f.Count("Garage"), -1);
    EXPECT_EQ(image->GetColor().g, 1.0f);
    EXPECT_EQ(image->GetColor().r, 0.0f);
    // Long enough for the green blink to end; the button must get back the colour read before
    // training.
    f.Seconds(0.7);
    EXPECT_EQ(image->GetColor().r, before.r);
}

TEST(Training, TheDialogAsksForEveryGenreButOtherNone) {
    GenreFixture f;
    f.Put(0, 0, f.samples[0]);
    engine::Object* train = f.app().Resolve("Train");
    EXPECT_FALSE(train->ActiveInHierarchy()) << "Mixed Genre cannot be trained";
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Dock Genre")), "");
    f.Seconds(1);
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Genre Choice"), "Hardcore"), "");
    EXPECT_EQ(f.kv().currentGenre, "Hardcore");
    ASSERT_EQ(f.app().Tap(*train), "");
    EXPECT_TRUE(f.kv().messages->trainingBarrier->ActiveSelf());
    EXPECT_TRUE(f.kv().messages->background->Enabled());
    EXPECT_EQ(f.kv().messages->trainText->GetText(), "Does the beat you just made sound like Hardcore?");
    // Written while the question is open, so the file's content is known before either answer. No
    // must leave it as it is, and Yes must add to it rather than replace it.
    f.WriteGenre("Hardcore", {Line(170, "0", "Hat", {0})});
    const std::string seeded = ReadText(f.File("Hardcore"));
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Train No")), "");
    EXPECT_FALSE(f.kv().messages->trainingBarrier->ActiveSelf());
    EXPECT_FALSE(f.kv().messages->background->Enabled());
    EXPECT_EQ(ReadText(f.File("Hardcore")), seeded);
    ASSERT_EQ(f.app().Tap(*train), "");
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Train Yes")), "");
    EXPECT_EQ(ReadText(f.File("Hardcore")), seeded + "120#0#Kick,0" + kNote + "\n");
    // The counter goes up by trained rows and is not taken from the file, which now has two lines,
    // one of them written by the test.
    EXPECT_EQ(f.Count("Hardcore"), 1);

    // For this genre the button trains at once: no question appears, and the counter shows that
    // the row was stored.
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Genre Choice"), "Other-None"), "");
    ASSERT_EQ(f.app().Tap(*train), "");
    EXPECT_FALSE(f.kv().messages->trainingBarrier->ActiveSelf());
    EXPECT_EQ(f.Count("Other-None"), 1);
}

// The question takes the keys as a dialog does: Escape says no, Return trains.
TEST(Training, EscapeDeclinesTheQuestionAndReturnTrains) {
    GenreFixture f;
    f.Put(0, 0, f.samples[0]);
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Dock Genre")), "");
    f.Seconds(1);
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Genre Choice"), "Hardcore"), "");
    // One line is already there, so a declined question shows as an unchanged file and an accepted
    // one as exactly one line more.
    f.WriteGenre("Hardcore", {Line(170, "0", "Hat", {0})});
    const std::string seeded = ReadText(f.File("Hardcore"));
    engine::Object* train = f.app().Resolve("Train");
    ASSERT_EQ(f.app().Tap(*train), "");
    f.Seconds(0.1);
    ASSERT_EQ(f.app().Key("escape"), "");
    EXPECT_FALSE(f.kv().messages->trainingBarrier->ActiveSelf());
    EXPECT_EQ(ReadText(f.File("Hardcore")), seeded);
    ASSERT_EQ(f.app().Tap(*train), "");
    f.Seconds(0.1);
    ASSERT_EQ(f.app().Key("return"), "");
    EXPECT_FALSE(f.kv().messages->trainingBarrier->ActiveSelf());
    EXPECT_EQ(ReadText(f.File("Hardcore")), seeded + "120#0#Kick,0" + kNote + "\n");
}

// --- generation ----------------------------------------------------------------------------------

TEST(Generation, FillsEveryRowWithDissimilarLinesInOneUndoStep) {
    GenreFixture f;
    const char* types[] = {"Kick", "Snare", "Hat", "Tom", "Clap", "Perc", "Vocal", "Cymbal"};
    std::vector<std::string> lines;
    // Eight lines of one shift and eight different types: six rows can be filled without repeating
    // a type, with two lines to spare. Each tempo belongs to one type, so the type of a row tells
    // which line it came from.
    for (int k = 0; k < 8; ++k) lines.push_back(Line(100 + k, "0", types[k], {k, k + 8}));
    f.WriteGenre("House-Techno", lines);
    f.Choose("House-Techno");
    f.kv().adjustTempoTog->SetIsOn(true);
    const std::string before = f.kv().Pattern2String();
    f.kv().GenerateButton();
    EXPECT_TRUE(f.kv().running) << "playback restarts";
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        auto t = f.TypesOfRow(i);
        ASSERT_EQ(t.size(), 1u) << i;
        // The insert reports false for a type that is already in the set, which would mean two
        // rows took similar lines.
        EXPECT_TRUE(seen.insert(t[0]).second) << "rows of one shift share no type";
    }
    // The tempo of the last row's line.
    const std::string last = f.kv().GetRowInfo(5, true);
    // Finds the line behind row 5 by its type. If that row holds Tom, index 3, the slider must
    // stand at 103.
    const int k = static_cast<int>(std::find(std::begin(types), std::end(types), f.TypesOfRow(5)[0]) - std::begin(types));
    EXPECT_EQ(f.kv().tempoSli->Value(), 100 + k) << last;
    f.gc().Undo();
    // The pattern text ends with the tempo, so this also shows that the same undo step takes back
    // the tempo change.
    EXPECT_EQ(f.kv().Pattern2String(), before);
}

TEST(Generation, ALineWrittenLongerThanARowGeneratesWhatARowHolds) {
    GenreFixture f;
    // Five ordinary lines, one of a Kick group of 100,000 notes and one of 100,000 Hat groups.
    std::vector<std::string> lines;
    // With the two long lines this makes seven usable lines, enough for the genre to generate at
    // all.
    for (int k = 0; k < 5; ++k) lines.push_back(Line(100, "0", "Snare", {k}));
    std::string manyNotes = "120#0#Kick,";
    // The steps wrap at 16, so all of these notes are valid by themselves and only the limit on
    // their number leaves any out.
    for (int k = 0; k < 100000; ++k) manyNotes += (k ? "_" : "") + std::to_string(k % 16) + kNote;
    std::string manyGroups = "120#0";
    for (int k = 0; k < 100000; ++k) manyGroups += "#Hat," + std::to_string(k % 16) + kNote;
    lines.push_back(manyNotes);
    lines.push_back(manyGroups);
    f.WriteGenre("Trap", lines);
    f.Choose("Trap");
    engine::LogCapture log;
    for (int round = 0; round < 6; ++round) {
        // Clears the rows before each round, so the sizes checked below come from one generation
        // and not from groups piled up over several.
        f.kv().clearPreviousPatTog->SetIsOn(true);
        f.kv().Generate("Trap");
        for (int i = 0; i < 6; ++i) {
            const std::string info = f.kv().GetRowInfo(i, true);
            // A note is about 42 characters, so 16 of them stay under 700, while the full line of
            // 100,000 would run to some 4 million.
            EXPECT_LT(info.size(), 2000u) << "row " << i;
            EXPECT_LE(f.TypesOfRow(i).size(), 16u);
        }
    }
    // Each long line says once per read what it left out, and nothing for each note or group.
    EXPECT_TRUE(log.ContainsPart("line 6: sample group \"Kick\" has more than 16 notes; the rest are skipped"));
    EXPECT_TRUE(log.ContainsPart("line 7: the line has more than 16 sample groups; the rest are skipped"));
    // A message for each skipped note would give about 100,000 entries from a single read.
    EXPECT_LT(log.Texts().size(), 200u);
}

TEST(Generation, AScriptWithASeedGeneratesTheSameRowsEachTime) {
    std::vector<std::string> patterns;
    for (int run = 0; run < 2; ++run) {
        // A new screen for each run, so nothing can carry over from the first to the second except
        // through the script itself.
        GenreFixture f;
        std::vector<std::string> lines;
        for (const char* type : {"Kick", "Snare", "Hat", "Tom", "Clap", "Perc", "Synth", "Tone", "Vocal"})
            for (int k = 0; k < 3; ++k) lines.push_back(Line(120 + k, k ? "0.5" : "0", type, {k, k + 5}));
        f.WriteGenre("Drum & Bass", lines);
        const std::string script =
            "seed 7\ntap \"Dock Genre\"\nwait 1\nset \"Genre Choice\" Drum & Bass\nset Augmentation on\n"
            "tap Generate\ntap Humanize\n";
        ASSERT_EQ(ScriptDriver(f.app()).RunText(script), 0);
        // One step for Generate and one for Humanize, which shows that both taps did something
        // before the results are compared.
        ASSERT_EQ(f.gc().undoStack.size(), 2u);
        patterns.push_back(f.kv().Pattern2String());
    }
    EXPECT_EQ(patterns[0], patterns[1]);
    // Two empty patterns would also be equal, so the result must differ from six empty rows at
    // tempo 120.
    EXPECT_NE(patterns[0], "0]0]0]0]0]0]120");
}

TEST(Generation, TheTypeFilterKeepsDrumsOrMelodies) {
    const char* shifts[] = {"0", "0.25", "0.3333333", "0.5", "0.6666667", "0.75"};
    const char* drums[] = {"Kick", "Snare", "Hat", "Tom", "Clap", "Perc"};
    for (int filter : {1, 2}) {
        GenreFixture f;
        std::vector<std::string> lines;
        for (int k = 0; k < 6; ++k) {
            // There are only two melodic types, and rows of one shift may not share a type, so at
            // a single shift they could fill just two rows. Six different shifts give six lines
            // that can stand together; k = 1, for example, is Synth at 0.25. The drums need no
            // such spread, having six types of their own.
            lines.push_back(Line(120, shifts[k], k % 2 ? "Synth" : "Tone", {k}));
            lines.push_back(Line(120, "0", drums[k], {k}));
        }
        f.WriteGenre("Trance", lines);
        f.Choose("Trance");
        f.kv().GenType(filter);
        f.kv().GenerateButton();
        for (int i = 0; i < 6; ++i) {
            auto t = f.TypesOfRow(i);
            ASSERT_EQ(t.size(), 1u);
            // Filter 1 must leave only drums and filter 2 only Synth and Tone, so this has to be
            // true exactly when the filter is 2.
            const bool melodic = t[0] == "Synth" || t[0] == "Tone";
            EXPECT_EQ(melodic, filter == 2) << "filter " << filter << " row " << i << " " << t[0];
        }
    }
}

TEST(Generation, SelectedRowsAreComparedWithWhatTheyHeld) {
    GenreFixture f;
    // Two lines only differ by type: a selected kick row, kept (no clearing), never takes the
    // kick line again.
    f.WriteGenre("HipHop", {Line(90, "0", "Kick", {0}), Line(90, "0", "Snare", {4}), Line(90, "0", "Hat", {2}),
                            Line(90, "0", "Tom", {6}), Line(90, "0", "Clap", {8}), Line(90, "0", "Perc", {10})});
    f.Choose("HipHop");
    f.Put(2, 0, f.samples[0]);
    f.kv().selectedRows->SetIsOn(true);
    f.kv().clearPreviousPatTog->SetIsOn(false);
    f.kv().rowSel[2]->SetIsOn(true);
    // The choice of line is random, so one round without a second kick would show little. Each
    // round starts again from the lone kick, or the row would fill up with the groups of earlier
    // rounds.
    for (int round = 0; round < 20; ++round) {
        f.kv().Clear();
        f.Put(2, 0, f.samples[0]);
        f.kv().GenerateButton();
        EXPECT_EQ(f.kv().GetRowInfo(0, true), "blank") << "unselected rows stay";
        auto t = f.TypesOfRow(2);
        // The row is not cleared, so it holds two groups: the kick it had, and then the one
        // generated beside it.
        ASSERT_EQ(t.size(), 2u) << f.kv().GetRowInfo(2, true);
        EXPECT_NE(t[1], "Kick");
    }
}

TEST(Generation, NoSelectedRowGeneratesNothingAndTakesTempo120) {
    GenreFixture f;
    std::vector<std::string> lines;
    for (int k = 0; k < 6; ++k) lines.push_back(Line(150, "0", "Kick", {k}));
    f.WriteGenre("Trap", lines);
    f.Choose("Trap");
    f.kv().selectedRows->SetIsOn(true);
    f.kv().adjustTempoTog->SetIsOn(true);
    // Neither 120 nor the 150 of the lines. With no row filled there is no line to take a tempo
    // from, and the 120 expected below can only be the default.
    f.kv().tempoSli->SetValue(99);
    f.kv().GenerateButton();
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]120");
    EXPECT_TRUE(f.kv().running);
}

TEST(Generation, AShortFileAsksForASyncAndLeavesPlaybackStopped) {
    GenreFixture f;
    // Five of the seven lines can be used, one fewer than the six rows; the HipHop file above,
    // with six, does generate.
    f.WriteGenre("Downtempo", {Line(90, "0", "Kick", {0}), "", "not a line", Line(90, "0", "Hat", {2}),
                               Line(90, "0", "Tom", {3}), Line(90, "0", "Clap", {4}), Line(90, "0", "Perc", {5})});
    f.Choose("Downtempo");
    // Playback is running when the button is pressed, so the check after it shows that it was
    // stopped and not restarted.
    f.kv().PlayPause();
    engine::LogCapture log;
    f.kv().GenerateButton();
    EXPECT_FALSE(f.kv().running);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    // An undo step is pushed even so, but its two pattern texts are equal, so undoing it changes
    // nothing.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], f.gc().undoStack[0].arg[1]);
    // The blank second line gets no message of its own here but still counts, so the number
    // matches the place in the file.
    EXPECT_TRUE(log.ContainsPart("line 3: line \"not a line\" has no row shift"));
    // No reachability address is set: the sync says there is no network.
    f.Seconds(0.6);
    EXPECT_TRUE(f.files().syncText->GetObject().ActiveSelf());
    EXPECT_EQ(f.files().syncText->GetText(), "No wifi / data...");
}

TEST(Generation, MixedGenreUsesOnlyGenresWithLinesAndEndsWhenAllAreEmpty) {
    GenreFixture f;
    // All the genres are emptied, as the mixed genre may draw from any of them and would otherwise
    // find lines elsewhere.
    for (std::string_view g : content::kGenres) f.WriteGenre(std::string(g), {});
    f.kv().GenerateButton();  // every file empty: ends, nothing generated
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]120");
    EXPECT_FALSE(f.kv().running);
    f.WriteGenre("Moombahton", {Line(108, "0", "Perc", {1}), Line(108, "0.5", "Perc", {3})});
    f.kv().GenerateButton();
    // Two lines have to serve six rows, so lines repeat. Mixed Genre neither refuses so few lines
    // nor searches forever for a row that is unlike the others.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.TypesOfRow(i), std::vector<std::string>{"Perc"});
    EXPECT_TRUE(f.kv().running);
}

TEST(Generation, FiveFieldNotesTakeRollOneSpeedOneLength25) {
    GenreFixture f;
    // Two notes of one group: the first stops after the rate and takes the defaults, the second
    // gives roll 3, speed 2 and length 4. The defaults must be set per note, not per group.
    f.kv().ApplyString2Row4Generation("130#0.25#Tom,3:0.010:-0.5:0.4:1.200_5:0.000:0.0:0.8:1.000:3:2.0:4", 1);
    KV_Note* n = f.kv().NoteAt(1, 3);
    ASSERT_TRUE(n->active);
    EXPECT_EQ(n->roll, 1);
    EXPECT_EQ(n->rollSpeed, 1);
    EXPECT_EQ(n->length, 25);
    EXPECT_FLOAT_EQ(n->nudge, 0.01f);
    EXPECT_FLOAT_EQ(n->Source().Pan(), -0.5f);
    EXPECT_FLOAT_EQ(n->Source().Pitch(), 1.2f);
    KV_Note* m = f.kv().NoteAt(1, 5);
    EXPECT_EQ(m->roll, 3);
    EXPECT_EQ(m->rollSpeed, 2);
    EXPECT_EQ(m->length, 4);
    EXPECT_FLOAT_EQ(f.kv().patList[0]->shift[1], 0.25f);
    EXPECT_EQ(f.kv().rowText[1]->GetText(), "+1/4");
}

TEST(Generation, TypeFilterAndSimilarityRules) {
    GenreFixture f;
    const std::string perc = Line(120, "0", "Perc", {0}), synth = Line(120, "0", "Synth", {0});
    struct Case {
        int genType;
        std::string line;
        bool rejected;
    };
    // Type 0 lets everything through, 1 rejects a melodic line and 2 a drum line. A line without
    // groups has no type to object to and passes under both filters.
    for (const Case& c : {Case{0, synth, false}, Case{1, synth, true}, Case{1, perc, false}, Case{2, perc, true},
                          Case{2, synth, false}, Case{2, "120#0", false}, Case{1, "120#0", false}}) {
        f.kv().GenType(c.genType);
        EXPECT_EQ(f.kv().HasSynthOrTone(c.line), c.rejected) << c.genType << " " << c.line;
    }
    const std::string kickHat25 = "120#0.25#Kick,2" + kNote + "#Hat,3" + kNote;
    struct Pair {
        std::string next, prev;
        bool similar;
    };
    // Tempo and steps don't matter: Kick at 90 and at 140 are similar. At one shift a shared type
    // is enough. At different shifts Kick alone is not, but Kick and Hat together are. An empty
    // row is similar to nothing, and sharing a step means nothing when the types differ.
    for (const Pair& p : {Pair{Line(90, "0", "Kick", {0}), Line(140, "0", "Kick", {0}), true},
                          Pair{Line(90, "0", "Kick", {0}), "blank", false},
                          Pair{"120#0#Kick,4" + kNote + "#Hat,5" + kNote, kickHat25, true},
                          Pair{Line(120, "0", "Kick", {0}), kickHat25, false},
                          Pair{Line(120, "0", "Hat", {1}), Line(120, "0", "Kick", {1}), false}})
        EXPECT_EQ(Kovra::Rows2Similar(p.next, p.prev), p.similar) << p.next << " / " << p.prev;
}

// --- every seed text ----------------------------------------------------------------------------

TEST(Generation, EverySeedTextGeneratesRowsThatPlayOnTheirSteps) {
    GenreFixture f;
    const fs::path seeds = testing_support::BuiltInResources() / "Genres";
    f.kv().adjustTempoTog->SetIsOn(true);
    for (std::string_view g : content::kGenres) {
        SCOPED_TRACE(std::string(g));
        const std::string genre(g);
        // Overwrites whatever an earlier step left in the data folder, so the genre is generated
        // from the built-in text alone.
        fs::copy_file(seeds / (genre + ".txt"), f.File(genre), fs::copy_options::overwrite_existing);
        f.Choose(genre);
        // The loop variable is a reference into kGenres, so the pointer difference is the genre's
        // index; with a copy it would be meaningless. The three filters take turns over the
        // genres, and augmentation below depends on the length of the name, so that several
        // combinations are run.
        f.kv().GenType(static_cast<int>(&g - content::kGenres.data()) % 3);
        f.kv().augmentation->SetIsOn(genre.size() % 2 == 0);
        f.gc().Stop();
        f.kv().GenerateButton();
        // Generating restarts playback, which must be stopped again so that the recording below
        // begins with the bar's first step.
        f.gc().Stop();
        for (int i = 0; i < 6; ++i) ASSERT_NE(f.kv().GetRowInfo(i, true), "blank") << i;
        // One bar heard from its first step: every note with a level starts a sound at its step.
        f.StartRecording();
        f.kv().PlayPause();
        // Read right after starting, while it is still the time of step 0; once playback runs on,
        // it would no longer mark the start of the bar.
        const double start = f.kv().nextEventTime16;
        // Seconds per step. At tempo 120 a step lasts 0.25 s, so the 16 steps take 4 s and the
        // wait below is 4.5 s.
        const double step = 30.0 / f.kv().tempoSli->Value();
        f.Seconds(0.5 + 16 * step);
        const auto onsets = f.Onsets(0, 1e-6f);
        f.gc().Stop();
        // The ends planned for this bar's notes would cut the next genre's notes on those cells.
        f.kv().DropPendingEnds();
        int checked = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 16; ++j) {
                KV_Note* n = f.kv().NoteAt(i, j);
                // A note with almost no level may not rise above the onset threshold, so it is not
                // expected to be heard.
                if (!n->active || n->vol < 0.05f) continue;
                // The shift is a part of a step and is added before scaling, while the nudge is
                // already in seconds. At tempo 120, step 4 with a shift of 0.5 is due 0.25 * 4.5 =
                // 1.125 s after the start.
                const double t = start + step * (j + f.kv().patList[0]->shift[static_cast<size_t>(i)]) + n->nudge;
                const std::int64_t at = f.audio().FrameAt(t);
                // The clips are 40 samples long, so a note starting while another still sounds
                // may join its onset.
                const bool heard = std::any_of(onsets.begin(), onsets.end(), [&](std::int64_t o) { return o >= at - 60 && o <= at + 1; });
                EXPECT_TRUE(heard) << "row " << i << " step " << j << " of " << f.kv().Pattern2String();
                ++checked;
            }
        // Without this the test would pass for a genre whose rows hold nothing loud enough to
        // check.
        EXPECT_GT(checked, 0);
    }
}

// --- augmentation ---------------------------------------------------------------------------------

TEST(Augmentation, PositionVariantsMoveStepsAsTheTableSays) {
    GenreFixture f;
    Augment& a = *f.kv().augment;
    struct Case {
        const char* type;
        std::vector<int> script;  // the pass draws, the variant and its own draws
        std::vector<int> steps, expected;
    };
    // The first step of each quarter of the row, so that a swap of quarters shows as a change in
    // the order of these four numbers.
    const std::vector<int> q{0, 4, 8, 12};
    // The drawn number picks from the variants allowed for the type, so 0 means variant 2 for a
    // kick, and so does 1 for a clap. The Perc script makes two passes: 0 and 15 shifted by 5 wrap
    // to 5 and 4, and swapping halves turns those into 13 and 12. The sporadic script draws 3
    // three times; the repeats are thrown away and 3, 5, 7, 9 remain.
    const Case cases[] = {
        {"Hat", {1, 4, 1}, q, {8, 12, 0, 4}},                      // swap halves
        {"Hat", {1, 1, 5, 1}, q, {5, 9, 13, 1}},                   // shift by 5
        {"Hat", {1, 5, 1}, q, {2, 6, 10, 14}},                     // swap eighths
        {"Hat", {1, 2, 1}, q, {4, 0, 12, 8}},                      // swap 1st & 2nd then 3rd & 4th
        {"Hat", {1, 3, 1}, q, {12, 8, 4, 0}},                      // swap 1st & 4th, then 2nd & 3rd
        {"Hat", {1, 6, 1}, q, {12, 4, 8, 0}},                      // swap 1st & 4th
        {"Hat", {1, 7, 1}, q, {4, 0, 8, 12}},                      // swap 1st & 2nd
        {"Perc", {2, 1, 5, 2, 4, 1}, {0, 15}, {13, 12}},           // shift by 5, then swap halves
        {"Tom", {1, 0, 3, 3, 5, 3, 7, 9, 1}, q, {3, 5, 7, 9}},     // sporadic: distinct steps
        {"Kick", {1, 0, 1}, q, {4, 0, 12, 8}},                     // no sporadic for a kick: variant 2
        {"Clap", {1, 1, 1}, q, {4, 0, 12, 8}},                     // nor a shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::Random::Shared().ScriptInts(c.script);
        engine::LogCapture log;
        EXPECT_EQ(a.Position(c.steps, c.type), c.expected);
        // Draws a case did not use up would otherwise be handed to the next one.
        engine::Random::Shared().ClearScript();
    }
    // Two passes of the same swap cancel out, so the steps alone can't show that anything
    // happened. The log does: it must name the type and the variant once per pass.
    engine::Random::Shared().ScriptInts({2, 4, 2, 4, 1});
    engine::LogCapture log;
    EXPECT_EQ(a.Position(q, "Snare"), q) << "swap halves twice";
    auto lines = log.Texts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Snare!"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Position: swap halves"), 2);
    engine::Random::Shared().ClearScript();
}

TEST(Augmentation, VolumeVariantsKeepTheirRanges) {
    GenreFixture f;
    Augment& a = *f.kv().augment;
    struct Case {
        const char* type;
        int choice;  // index into the type's set of variants
        // Even and odd are places in the list, not steps. They differ only for Hat 1, which
        // alternates softer and louder notes; the other variants give both the same range.
        float evenLo, evenHi, oddLo, oddHi;
        bool constant;
    };
    // The choice is an index into the type's own set, so equal ranges can have different numbers:
    // 0.6 to 0.8 is choice 4 for a hat but 0 for a kick.
    const Case cases[] = {
        {"Hat", 0, 0, 1, 0, 1, false},         {"Hat", 1, 0.4f, 0.6f, 0.7f, 0.9f, false},
        {"Hat", 2, 0.2f, 0.4f, 0.2f, 0.4f, false}, {"Hat", 3, 0.4f, 0.6f, 0.4f, 0.6f, false},
        {"Hat", 4, 0.6f, 0.8f, 0.6f, 0.8f, false}, {"Hat", 5, 0.8f, 1, 0.8f, 1, false},
        {"Hat", 6, 0.1f, 1, 0.1f, 1, true},     {"Hat", 7, 0.8f, 1, 0.8f, 1, true},
        {"Kick", 0, 0.6f, 0.8f, 0.6f, 0.8f, false}, {"Synth", 1, 0.8f, 1, 0.8f, 1, false},
        {"Tone", 2, 0.8f, 1, 0.8f, 1, true},
    };
    for (const Case& c : cases)
        for (int seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.choice));
            // Only the choice of variant is scripted. The levels are really random, so the range
            // is tried with 20 seeds.
            engine::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
            engine::Random::Shared().ScriptInts({c.choice});
            auto l = a.Volume({1, 1, 1, 1, 1}, c.type);
            ASSERT_EQ(l.size(), 5u);
            for (size_t k = 0; k < l.size(); ++k) {
                EXPECT_GE(l[k], k % 2 ? c.oddLo : c.evenLo);
                EXPECT_LE(l[k], k % 2 ? c.oddHi : c.evenHi);
            }
            // A constant variant draws one level and gives it to all five notes, so the set
            // collapses to a single value.
            if (c.constant) {
                EXPECT_EQ(std::set<float>(l.begin(), l.end()).size(), 1u);
            }
        }
    engine::Random::Shared().ClearScript();
}

TEST(Augmentation, PitchesAreDrawnWithinEachNotesTuningAndScale) {
    GenreFixture f;
    Augment& a = *f.kv().augment;
    struct Case {
        const char* type;
        int tuning, scale;
        std::vector<int> ints;
        std::vector<float> floats;
        float slider, rate;
    };
    // The slider holds the degree or semitones as drawn, the rate the playback speed that follows.
    // Major degree 4 keeps 4 on the slider, but its rate is 1.05946 to the 7th power, about 1.498.
    // In tuning 2 the draw is a float, so 2.5 semitones are possible.
    const Case cases[] = {
        {"Synth", 0, 1, {0, 0, 4}, {}, 4, std::pow(1.05946f, 7.0f)},  // Major degree 4 is 7 semitones
        {"Synth", 1, 1, {0, 0, 5}, {}, 5, 1.6667f},                    // just major sixth
        {"Tone", 2, 0, {0, 0}, {2.5f}, 2.5f, std::pow(1.05946f, 2.5f)},
        {"Perc", 0, 0, {5, 5, -30}, {}, -19, std::pow(1.05946f, -19.0f)},  // held to -24 + 5
        {"Hat", 0, 1, {0, 0, 4}, {}, 0, 1},                            // a hat keeps its pitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::Random::Shared().ScriptInts(c.ints);
        engine::Random::Shared().ScriptFloats(c.floats);
        // Parallel lists with one entry per note, here a single note: rate, tuning, scale and
        // slider. Rate 1 and slider 0 are the starting values, which is what the hat must give
        // back.
        auto [pitch, slider] = a.PitchAndPitchSli({1}, {c.tuning}, {c.scale}, {0}, c.type);
        engine::Random::Shared().ClearScript();
        EXPECT_FLOAT_EQ(slider[0], c.slider);
        EXPECT_NEAR(pitch[0], c.rate, 1e-4);
    }
    // Pitches are drawn between these two bounds, so a scale that left them reversed would have no
    // valid range to draw from.
    for (int scale = 0; scale < 9; ++scale) {
        a.Pitch_SetMinAndMax(scale);
        EXPECT_LE(a.pitchMin, a.pitchMax);
    }
}

TEST(Augmentation, ModifyKeepsEachRowsSamplesAndShiftInOneUndoStep) {
    GenreFixture f;
    SampleRef kick2 = f.AddSample(BlockClip("KickB", 40, 0.5f), 0);
    // Two samples of one type in the row, so a Modify that kept only the type and drew a new
    // sample would show in the names.
    f.Put(0, 0, f.samples[0]);
    f.Put(0, 4, kick2);
    f.Put(0, 8, f.samples[0]);
    f.Put(3, 2, f.samples[6]);
    f.kv().patList[0]->shift[0] = 0.5f;
    f.kv().rowSel[0]->SetIsOn(true);
    f.kv().rowSel[1]->SetIsOn(true);  // empty: stays empty
    const std::string before = f.kv().Pattern2String();
    const std::string row3 = f.kv().Pattern2StringRow(3);
    // Modify draws at random, so it is repeated, each time on the result of the round before.
    // Whatever moves, both kicks must keep at least one note and no other sample may come in.
    for (int round = 0; round < 10; ++round) {
        f.kv().Modify();
        EXPECT_TRUE(f.kv().running);
        std::set<std::string> names;
        for (int j = 0; j < 16; ++j)
            if (KV_Note* n = f.kv().NoteAt(0, j); n->active) names.insert(n->Source().Clip()->Name());
        EXPECT_EQ(names, (std::set<std::string>{"KickA", "KickB"}));
        EXPECT_FLOAT_EQ(f.kv().patList[0]->shift[0], 0.5f);
        EXPECT_EQ(f.kv().GetRowInfo(1, true), "blank");
        EXPECT_EQ(f.kv().Pattern2StringRow(3), row3) << "an unselected row stays";
    }
    EXPECT_EQ(f.gc().undoStack.size(), 10u);
    // Ten rounds are taken back one by one, down to the exact text from before the first.
    for (int k = 0; k < 10; ++k) f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), before);
}

TEST(Augmentation, GroupsWithoutTuningFieldsKeepTheirPitches) {
    GenreFixture f;
    // Whether and how a row is changed depends on the draws, so many seeds are tried.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
        // The new notes may land on other steps, so notes left from the previous seed would be
        // checked as if they were new.
        f.kv().ClearRow(0);
        // One note stops after the rate and the other after the length, so neither says which
        // tuning or scale its pitch of 1.5 was made in. Synth notes are otherwise repitched, but
        // here there is nothing to draw within.
        f.kv().AugmentRow("120#0#Synth,1:0.000:0.0:0.5:1.500_5:0.000:0.0:0.5:1.500:1:1.0:25", 0, true);
        for (int j = 0; j < 16; ++j)
            if (KV_Note* n = f.kv().NoteAt(0, j); n->active) {
                EXPECT_FLOAT_EQ(n->Source().Pitch(), 1.5f) << seed;
            }
    }
}

TEST(Augmentation, HumanizeNudgesTheSelectedNotesAndUndoesInSteps) {
    GenreFixture f;
    f.Put(0, 0, f.samples[0], 0.5f, 1);
    f.Put(1, 4, f.samples[1], 0.5f, 1);
    f.kv().rowSel[0]->SetIsOn(true);
    const std::string start = f.kv().Pattern2String();
    f.kv().Humanize();
    KV_Note* n = f.kv().NoteAt(0, 0);
    // The fixture's fixed seed makes the draws the same on each run, so asking for a value other
    // than zero can't fail by chance.
    EXPECT_NE(n->nudge, 0);
    EXPECT_LE(std::fabs(n->nudge), 0.006f);
    EXPECT_LE(std::fabs(n->vol - 0.5f), 0.07f);
    EXPECT_NE(n->vol, 0.5f);
    EXPECT_LE(std::fabs(n->Source().Pitch() - 1), 0.006f);
    // The level is held in three places, the note, its audio source and the opacity of its cell,
    // and a change has to reach all of them.
    EXPECT_EQ(n->Source().Volume(), n->vol);
    EXPECT_FLOAT_EQ(f.kv().arr[0][0]->GetObject().GetComponent<engine::Image>()->GetColor().a, n->vol);
    // Row 1 is not selected, so its note keeps its exact values.
    KV_Note* other = f.kv().NoteAt(1, 4);
    EXPECT_EQ(other->nudge, 0);
    EXPECT_EQ(other->vol, 0.5f);
    // Starts from the values the first call left, and must still be a step of its own: two undos
    // are needed to get back to the start.
    f.kv().Humanize();
    ASSERT_EQ(f.gc().undoStack.size(), 2u);
    f.gc().Undo();
    f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), start);
}

// --- sample draw ----------------------------------------------------------------------------------

TEST(SampleDraw, UserFallsBackToOthersAndUnwantedNamesAreAvoided) {
    GenreFixture f;
    EXPECT_EQ(f.kv().GetRandomSampleFromType("User"), f.samples[10]) << "no user samples: an other";
    SampleRef mine = f.AddSample(BlockClip("mine", 40, 0.5f), 11);
    EXPECT_EQ(f.kv().GetRandomSampleFromType("User"), mine);
    // A type name that is not known draws from the user samples as well.
    EXPECT_EQ(f.kv().GetRandomSampleFromType("Cowbell"), mine);

    SampleRef kick2 = f.AddSample(BlockClip("KickB", 40, 0.5f), 0);
    // The general list holds for Mixed Genre and HipHop, while the other one counts only for Trap,
    // as KickB is still drawn for the first two. For Trap both kicks are unwanted, so the draw
    // must give up avoiding them instead of looping forever. Other-None uses neither list.
    f.kv().generalBad = {"KickA"};
    f.kv().trapBad = {"KickB"};
    struct Case {
        const char* genre;
        std::set<std::string> drawn;
    };
    for (const Case& c : {Case{"Mixed Genre", {"KickB"}}, Case{"HipHop", {"KickB"}}, Case{"Other-None", {"KickA", "KickB"}},
                          Case{"Trap", {"KickA", "KickB"}}}) {
        f.kv().currentGenre = c.genre;
        std::set<std::string> drawn;
        // Twenty draws, so that where two kicks are allowed both turn up, and where one is
        // unwanted it has many chances to slip through.
        for (int k = 0; k < 20; ++k) drawn.insert(f.kv().GetRandomSampleFromType("Kick")->clip->Name());
        EXPECT_EQ(drawn, c.drawn) << c.genre << ": with every kick unwanted the tenth draw is taken";
    }
    // Empties one type in the library after the screen is built. The line below names Tom first,
    // so the hat shows that the groups after a skipped one are still placed.
    f.files().toms.clear();
    f.kv().ClearRow(0);
    f.kv().ApplyString2Row4Generation("120#0#Tom,1" + kNote + "#Hat,2" + kNote, 0);
    EXPECT_FALSE(f.kv().NoteAt(0, 1)->active) << "no tom in the library: the group is skipped";
    EXPECT_TRUE(f.kv().NoteAt(0, 2)->active);
}
