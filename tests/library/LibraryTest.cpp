// The sample library and the app's start-up on the virtual clock, with the built-in packs and
// a user's own folders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "resources/BuiltinContent.h"
#include "engine/audio/AudioClip.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"
#include "support/AppFixture.h"
#include "workspace/AppControls.h"

namespace fs = std::filesystem;
using testing_support::AppFixture;

namespace {

// Writes a flat mono WAV, 16-bit at 44.1 kHz, with every sample at 0.25. A count of 0 gives a file
// with a header and no audio. The assertion inside a helper ends only the helper, so a failed
// write is reported but the calling test goes on.
void WriteWav(const fs::path& file, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames), 0.25f);
    ASSERT_EQ(engine::WriteWavFile(file, samples, 1, 44'100, engine::WavFormat::Pcm16), "");
}

// Names and sizes of everything under a folder.
std::map<std::string, std::uintmax_t> Tree(const fs::path& root) {
    std::map<std::string, std::uintmax_t> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        // The settings file is left out, so a start that rewrites it does not count as a change.
        if (e.path().filename() == "settings.txt") continue;
        // Folders enter with size 0, so a new or vanished empty folder still makes two trees
        // differ. Files are compared by path and size, not by content.
        out[fs::relative(e.path(), root).string()] = e.is_regular_file() ? e.file_size() : 0;
    }
    return out;
}

// The app on `data` with the built-in packs, after `seconds` of its start-up.
std::unique_ptr<App> StartApp(const fs::path& data, double seconds = 4) {
    // Chosen before the App is built, so that its start-up finds the built-in packs.
    testing_support::UseResources(true);
    AppOptions o;
    o.headless = true;
    o.dataDir = data;
    auto app = std::make_unique<App>(o);
    // The virtual clock runs at 60 frames a second. With 0 seconds no frame runs, and the caller
    // can step through the start-up itself.
    app->RunFrames(static_cast<int>(seconds * 60));
    return app;
}

}  // namespace

TEST(Library, AFreshDataFolderGetsItsFoldersAndASecondStartChangesNothing) {
    const fs::path data = testing_support::FreshDataFolder();
    // The returned app is not kept, so it is destroyed at the end of this statement. The folder is
    // checked, and later started on again, with no app still using it.
    StartApp(data);
    for (const char* f : {"Projects", "Recordings", "Sample Packs", "Sample Packs/User Pack", "GenData"})
        EXPECT_TRUE(fs::is_directory(data / f)) << f;
    EXPECT_FALSE(fs::exists(data / "Loops"));
    for (std::string_view g : content::kGenres)
        EXPECT_EQ(engine::ReadWholeFile(data / "GenData" / (std::string(g) + ".txt")),
                  engine::ReadWholeFile(testing_support::BuiltInResources() / "Genres" / (std::string(g) + ".txt")))
            << g;
    // A trained line survives the next start.
    { std::ofstream(data / "GenData" / "Trap.txt", std::ios::app) << "140#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000\n"; }
    // Taken after the line was added to Trap.txt: a second start that put the built-in genre file
    // back would change its size and fail the comparison.
    const auto before = Tree(data);
    StartApp(data);
    EXPECT_EQ(Tree(data), before);
}

TEST(Library, FileNamesPickTheTypeAndTheName) {
    struct Case {
        const char* file;
        int type;
        const char* name;
    };
    AppFixture f;
    // In these cases the piece after the first underscore decides the type: "kick_k_extra" gives k
    // and the name "kick", while "bass_drum_k" gives "drum", which is no type, so the whole name
    // is kept as type 11. Capital letters do not count as types. Characters such as # $ ] and the
    // comma turn into "-", since saved patterns use them as separators. The order of the rows
    // matters: "kick" must come before "kick.wav" for the second to become "kick-2".
    const std::vector<Case> cases = {
        {"kick01_k.wav", 0, "kick01"},
        {"kick_k_extra.wav", 0, "kick"},
        {"ride_y.wav", 9, "ride"},
        {"a#b$c_k.wav", 0, "a-b-c"},
        {"x]y,z:w^v+u_o.wav", 10, "x-y-z-w-v-u"},
        // Not following the type rule: the whole name but the extension.
        {"snare.wav", 11, "snare"},
        {"bass_drum_k.wav", 11, "bass_drum_k"},
        {"clap_C.wav", 11, "clap_C"},
        {"kick_K.wav", 11, "kick_K"},
        {"Kick_01.flac", 11, "Kick_01"},
        {"Kick_02.flac", 11, "Kick_02"},
        {"Tom Hi 1.wav", 11, "Tom Hi 1"},
        {"Crash.Hard.aiff", 11, "Crash.Hard"},
        {"kick", 11, "kick"},
        {"kick.wav", 11, "kick-2"},  // a second user sample "kick": its key stays unique
        {"a#b$c.wav", 11, "a-b-c"},
    };
    const int pack = static_cast<int>(f.files().packs.size()) - 1;
    for (const Case& c : cases) {
        // The type lists may already hold samples, from the app or from earlier rows, so growth by
        // one is checked rather than a fixed size.
        const size_t before = f.files().TypeList(c.type).size();
        // The clip arrives named "raw", so the name checked below can only come from the file
        // name.
        f.files().Sort2Types(testing_support::BlockClip("raw", 10, 0.1f), c.file, pack);
        ASSERT_EQ(f.files().TypeList(c.type).size(), before + 1) << c.file;
        EXPECT_EQ(f.files().TypeList(c.type).back()->clip->Name(), c.name) << c.file;
        EXPECT_EQ(f.files().TypeList(c.type).back()->sprite->Name(), kSampleTypes[static_cast<size_t>(c.type)]) << c.file;
        // The pack and the type list must share one and the same sample, not hold two equal ones.
        EXPECT_EQ(f.files().packs[static_cast<size_t>(pack)]->samps.back(), f.files().TypeList(c.type).back());
    }
}

TEST(Library, BuiltInAndUserPacksFillTheChooserAndSkipBadFiles) {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path mine = data / "Sample Packs" / "My Beats";
    fs::create_directories(mine / "Nested");
    WriteWav(mine / "zap_o.wav", 500);
    WriteWav(mine / "a#b$c_k.wav", 300);
    WriteWav(mine / "Nested" / "deep_k.wav", 300);
    { std::ofstream(mine / "notes_k.txt") << "not audio at all"; }
    WriteWav(mine / "cut_s.wav", 2000);
    // Keeps the 44-byte header and 200 bytes of sound, which is 100 of the 2000 frames the header
    // still announces.
    fs::resize_file(mine / "cut_s.wav", 44 + 200);
    WriteWav(mine / "void_h.wav", 0);

    // The capture has to exist before the app starts, because the skipped files are logged during
    // start-up.
    engine::LogCapture log;
    auto app = StartApp(data);
    const Files& files = *app->GetScreen().files;

    ASSERT_EQ(files.packs.size(), 14u);  // 12 built-in, then "My Beats" and "User Pack"
    EXPECT_EQ(files.packs[0]->name, "Default Pack");
    for (size_t k = 1; k < 12; ++k) EXPECT_EQ(files.packs[k]->name, content::kBuiltinPacks[k].shown) << k;
    EXPECT_EQ(files.packs[12]->name, "My Beats");
    EXPECT_EQ(files.packs[13]->name, "User Pack");
    // The test never made this folder; start-up adds it, empty.
    EXPECT_TRUE(files.packs[13]->samps.empty());
    // Only types 0 to 10 are required of each built-in pack. Type 11 is for files whose names do
    // not follow the type rule.
    for (size_t k = 0; k < 12; ++k)
        for (int t = 0; t < 11; ++t)
            EXPECT_TRUE(std::any_of(files.packs[k]->samps.begin(), files.packs[k]->samps.end(),
                                    [&](const SampleRef& s) { return s->sprite->Name() == kSampleTypes[static_cast<size_t>(t)]; }))
                << files.packs[k]->name << " has no " << kSampleTypes[static_cast<size_t>(t)];

    std::vector<std::string> mineNames;
    for (const SampleRef& s : files.packs[12]->samps) mineNames.push_back(s->clip->Name());
    EXPECT_EQ(mineNames, (std::vector<std::string>{"a-b-c", "zap"}));  // in name order; bad files skipped
    // User packs load after the built-in ones and "User Pack" is empty, so the last kick is the
    // one from "My Beats".
    EXPECT_EQ(files.kicks.back()->clip->Name(), "a-b-c");
    // Files that are not audio are only counted per pack, while damaged audio files are each named
    // with their own line.
    EXPECT_FALSE(log.ContainsPart("notes_k.txt"));
    EXPECT_TRUE(log.ContainsPart("My Beats: 1 file that is not audio was skipped"));
    EXPECT_TRUE(log.ContainsPart("Skipped cut_s.wav"));
    EXPECT_TRUE(log.ContainsPart("Skipped void_h.wav"));
    for (const SampleRef& s : files.kicks) EXPECT_NE(s->clip->Name(), "deep") << "a nested folder was loaded";

    // Every sample stands once in its pack and once in its type list.
    std::map<const Sample*, int> inPacks, inTypes;
    for (auto& p : files.packs)
        for (auto& s : p->samps) ++inPacks[s.get()];
    for (int t = 0; t < 12; ++t)
        for (auto& s : files.TypeList(t)) ++inTypes[s.get()];
    // Equal maps mean that no sample is in a pack without being in a type list, or the reverse.
    // The check for a count of 1 below therefore covers both sides.
    EXPECT_EQ(inPacks, inTypes);
    for (auto& [s, n] : inPacks) EXPECT_EQ(n, 1);
}

TEST(Library, AUserSampleNamedLikeABuiltInOneGetsAKeyOfItsOwn) {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path user = data / "Sample Packs" / "User Pack";
    fs::create_directories(user);
    WriteWav(user / "BoomKick_k.wav", 300);
    WriteWav(user / "BoomKick_s.wav", 300);  // another type: a key of its own already
    engine::LogCapture log;
    auto app = StartApp(data);
    Kovra& kv = *app->GetScreen().kv;
    const Files& files = *app->GetScreen().files;
    // A key is the sample's name, "$" and its type, so the same name may stand under two types
    // without a clash.
    const SampleRef builtin = kv.GetSample("BoomKick$Kick");
    ASSERT_TRUE(builtin && builtin->clip);
    EXPECT_TRUE(std::any_of(files.packs[0]->samps.begin(), files.packs[0]->samps.end(),
                            [&](const SampleRef& s) { return s == builtin; }));
    const SampleRef mine = kv.GetSample("BoomKick-2$Kick");
    ASSERT_TRUE(mine && mine->clip);
    // The length of 300 frames identifies the file written above.
    EXPECT_EQ(mine->clip->Frames(), 300);
    EXPECT_EQ(kv.GetSample("BoomKick$Snare")->clip->Frames(), 300);
    EXPECT_TRUE(log.ContainsPart("is loaded as \"BoomKick-2\""));

    // A built-in BoomKick note keeps its sound through an unrelated undo.
    KV_Note* n = kv.NoteAt(0, 0);
    n->Create(*builtin, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    const std::string before = kv.Pattern2String();
    kv.NoteAt(1, 1)->Create(*mine, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    // Undo hands the earlier text back to String2Pattern, which looks samples up by key again. If
    // both kicks shared the key "BoomKick$Kick", the first note could come back with the user's
    // sound.
    kv.gc->UndoPush({"Kovra::String2Pattern", [&kv](const std::string& t) { kv.String2Pattern(t); }}, before,
                    kv.Pattern2String());
    kv.gc->Undo();
    EXPECT_EQ(kv.NoteAt(0, 0)->Source().Clip(), builtin->clip);
}

TEST(Library, StartUpRunsInThreeStagesBehindTheLoadingScreen) {
    auto started = StartApp(testing_support::FreshDataFolder(), 0);
    App& app = *started;
    const Files& files = *app.GetScreen().files;
    Kovra& kv = *app.GetScreen().kv;
    app.RunFrames(1);
    EXPECT_TRUE(files.loadingScreen->ActiveSelf());
    ASSERT_EQ(files.packs.size(), 1u);
    EXPECT_TRUE(files.packs[0]->samps.empty());  // the first frame is drawn before anything decodes
    EXPECT_TRUE(kv.byPack->IsOn());
    EXPECT_EQ(kv.kovraDrop->OptionText(0), "Default Pack");
    // 31 frames have run by now, just past half a second.
    app.RunFrames(30);  // 0.5 s
    EXPECT_FALSE(files.packs[0]->samps.empty());
    EXPECT_EQ(files.packs.size(), 1u);
    app.RunFrames(40);  // about 1.2 s
    // The 12 built-in packs and the "User Pack" that start-up creates.
    EXPECT_EQ(files.packs.size(), 13u);
    EXPECT_EQ(kv.kovraDrop->OptionCount(), 13);
    EXPECT_TRUE(files.loadingScreen->ActiveSelf());
    EXPECT_FALSE(kv.running);
    app.RunFrames(120);  // about 3.2 s: handed over
    EXPECT_FALSE(files.loadingScreen->ActiveSelf());
    EXPECT_FALSE(kv.byPack->IsOn());
    // With "By Pack" off the chooser lists the 12 sample types instead of the 13 packs.
    EXPECT_EQ(kv.kovraDrop->OptionText(0), "Kicks");
    EXPECT_EQ(kv.kovraDrop->OptionCount(), 12);
    EXPECT_TRUE(kv.running);
    EXPECT_EQ(kv.samp, files.kicks.front());
    EXPECT_EQ(kv.Pattern2String(), "0]0]0]0]0]0]120");
}

TEST(Library, ARefreshDuringLoadsKeepsEverySampleOnce) {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path user = data / "Sample Packs" / "User Pack";
    fs::create_directories(user);
    for (const char* n : {"one_k.wav", "two_k.wav", "three_s.wav"}) WriteWav(user / n, 4000);
    auto app = StartApp(data);
    Files& files = *app->GetScreen().files;
    // Written once the app is running, so only a refresh can bring it in.
    WriteWav(user / "four_k.wav", 4000);
    files.RefreshSamplesInExistingPacks();
    files.RefreshSamplesInExistingPacks();  // again before the first refresh's loads are done
    app->RunFrames(3 * 60);
    std::vector<std::string> names;
    for (const SampleRef& s : files.packs[12]->samps) names.push_back(s->clip->Name());
    // "four" loaded last but stands first, as the pack stays in name order. The list is compared
    // whole, so a second copy would fail even under a changed name such as "four-2".
    EXPECT_EQ(names, (std::vector<std::string>{"four", "one", "three", "two"}));
    int userKicks = 0;
    // Each match adds 1. "three" is left out because its file name makes it a snare.
    for (const SampleRef& s : files.kicks)
        for (const char* n : {"one", "two", "four"}) userKicks += s->clip->Name() == n;
    EXPECT_EQ(userKicks, 3);
}

TEST(Library, EveryUnwantedSampleOfGenerationNamesABuiltInSample) {
    auto app = StartApp(testing_support::FreshDataFolder());
    const Kovra& kv = *app->GetScreen().kv;
    const Files& files = *app->GetScreen().files;
    std::set<std::string> names;
    // The data folder is fresh and its user pack empty, so the names gathered here are those of
    // built-in samples.
    for (int t = 0; t < 12; ++t)
        for (const SampleRef& s : files.TypeList(t)) names.insert(s->clip->Name());
    for (const auto* list : {&kv.generalBad, &kv.houseTechBad, &kv.hipHopBad, &kv.trapBad, &kv.drumBassBad, &kv.IDMBad,
                             &kv.jukeFootBad, &kv.downtempBad, &kv.dubDubBad, &kv.garageBad, &kv.moombahBad,
                             &kv.tranceBad, &kv.hardcoreBad})
        for (const std::string& n : *list) EXPECT_TRUE(names.count(n)) << n;
    // With empty lists the loop above would check nothing and still pass.
    EXPECT_FALSE(kv.generalBad.empty());
}
