// Drum kits as users bring them: file names that do not follow the type rule, description and
// read-me files beside the sounds, packs still loading when they are picked, and headless runs
// that give the same result on every machine.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "support/AppFixture.h"
#include "workspace/AppControls.h"

namespace fs = std::filesystem;
using testing_support::AppFixture;

namespace {

// A flat mono block of `frames` samples at `level`, written 16-bit in the format of its extension.
void WriteHit(const fs::path& file, float level, int frames = 3000) {
    const std::vector<float> samples(static_cast<size_t>(frames), level);
    if (file.extension() != ".flac") {
        ASSERT_EQ(engine::WriteWavFile(file, samples, 1, 44'100, engine::WavFormat::Pcm16), "");
        return;
    }
    SF_INFO info{};
    info.samplerate = 44'100;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

// A kit folder as kits come: sounds named freely, with a description and a read-me.
fs::path KitData() {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path kit = data / "Sample Packs" / "GM Kit";
    fs::create_directories(kit);
    WriteHit(kit / "Kick_01.flac", 0.1f);
    WriteHit(kit / "Kick_02.flac", 0.2f);
    WriteHit(kit / "Snare Hard.wav", 0.3f);
    { std::ofstream(kit / "drumkit.xml") << "<drumkit_info><name>GM Kit</name></drumkit_info>\n"; }
    { std::ofstream(kit / "README") << "Recorded in a small room.\n"; }
    return data;
}

const SamPack* FindPack(Files& files, const std::string& name) {
    for (const auto& p : files.packs)
        if (p->name == name) return p.get();
    return nullptr;
}

// The kit's three sounds on steps 0, 4 and 8 of rows 0, 1 and 2.
const std::vector<std::pair<int, std::string>> kNotes = {{0, "Kick_01"}, {1, "Kick_02"}, {2, "Snare Hard"}};

// The level heard at each of the three notes, one second apart at 120 bpm.
std::vector<float> Heard(AppFixture& f) {
    f.StartRecording();
    f.kv().PlayPause();
    const std::int64_t first = f.audio().FrameAt(f.kv().nextEventTime16);
    f.Seconds(2.5);
    f.gc().Stop();
    std::vector<float> out;
    for (int k = 0; k < 3; ++k) out.push_back(f.At(first + k * 44'100 + 100));
    return out;
}

void ExpectOwnSounds(AppFixture& f, const char* when) {
    for (const auto& [row, name] : kNotes) {
        KV_Note* n = f.kv().NoteAt(row, row * 4);
        ASSERT_TRUE(n && n->active) << when;
        ASSERT_TRUE(n->Source().Clip()) << when;
        EXPECT_EQ(n->Source().Clip()->Name(), name) << when;
    }
    const std::vector<float> heard = Heard(f);
    ASSERT_GT(heard[0], 0.01f) << when;
    // Each note sounds its own file: levels 0.1, 0.2 and 0.3.
    EXPECT_NEAR(heard[1] / heard[0], 2.0f, 0.01f) << when;
    EXPECT_NEAR(heard[2] / heard[0], 3.0f, 0.01f) << when;
}

}  // namespace

TEST(Kit, FreelyNamedFilesStayApartThroughSaveUndoAndRestart) {
    const fs::path data = KitData();
    std::string saved;
    {
        engine::LogCapture log;
        AppFixture f(AppFixture::Packs::None, data);
        const SamPack* kit = FindPack(f.files(), "GM Kit");
        ASSERT_NE(kit, nullptr);
        std::vector<std::string> names;
        for (const SampleRef& s : kit->samps) names.push_back(s->clip->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"Kick_01", "Kick_02", "Snare Hard"}));
        for (const SampleRef& s : kit->samps) EXPECT_EQ(s->sprite->Name(), "User");
        const auto texts = log.Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.find("not audio") != std::string::npos; }),
                  1);
        EXPECT_TRUE(log.Contains("GM Kit: 2 files that are not audio were skipped"));
        EXPECT_FALSE(log.ContainsPart("drumkit.xml"));

        for (const auto& [row, name] : kNotes) {
            const SampleRef s = f.kv().GetSample(name + "$User");
            ASSERT_TRUE(s && s->clip) << name;
            f.kv().NoteAt(row, row * 4)->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        }
        saved = f.kv().Pattern2String();
        EXPECT_NE(saved.find("#Kick_01$User,"), std::string::npos) << saved;
        EXPECT_NE(saved.find("#Kick_02$User,"), std::string::npos) << saved;
        ExpectOwnSounds(f, "as made");

        // Cleared, then the clearing undone.
        f.kv().String2Pattern("0]0]0]0]0]0]120");
        f.gc().UndoPush({"Kovra::String2Pattern", [&f](const std::string& t) { f.kv().String2Pattern(t); }}, saved,
                        f.kv().Pattern2String());
        f.gc().Undo();
        ExpectOwnSounds(f, "after undo");
        EXPECT_EQ(f.kv().Pattern2String(), saved);
    }
    // The app started again on the same data, the saved pattern read back.
    AppFixture again(AppFixture::Packs::None, data);
    again.kv().String2Pattern(saved);
    ExpectOwnSounds(again, "after a restart");
    EXPECT_EQ(again.kv().Pattern2String(), saved);
}

TEST(Kit, APackPickedWhileItLoadsGrowsItsSliderAsSamplesArrive) {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path kit = data / "Sample Packs" / "Late Kit";
    fs::create_directories(kit);
    AppFixture f(AppFixture::Packs::None, data);
    Kovra& kv = f.kv();
    kv.byPack->SetIsOn(true);
    const int index = kv.kovraDrop->FindOption("Late Kit");
    ASSERT_GE(index, 0);
    kv.kovraDrop->SetValue(index);
    EXPECT_EQ(kv.sampSli->MaxValue(), 0.0f);
    EXPECT_FALSE(kv.samp && kv.samp->clip);  // "None"

    for (const char* n : {"Tom Hi 1.wav", "Tom Lo 1.wav", "Tom Mid 1.wav"}) WriteHit(kit / n, 0.2f);
    f.files().RefreshSamplesInExistingPacks();
    f.Frames(3);  // the loads complete; the sequencer's own re-read comes 2.4 s later
    EXPECT_EQ(kv.sampSli->MaxValue(), 2.0f);
    EXPECT_EQ(kv.sampSli->Value(), 0.0f);
    ASSERT_TRUE(kv.samp && kv.samp->clip);
    EXPECT_EQ(kv.samp->clip->Name(), "Tom Hi 1");
    kv.NextSample();
    kv.NextSample();
    EXPECT_EQ(kv.samp->clip->Name(), "Tom Mid 1");
}

TEST(Kit, ABigKitDecodedSideBySideListsItsSamplesInNameOrderAndEachBadFileOnce) {
    const fs::path data = testing_support::FreshDataFolder();
    const fs::path kit = data / "Sample Packs" / "Big Kit";
    fs::create_directories(kit);
    // The first file takes longest to decode, so the others are read before it.
    std::vector<std::string> good;
    WriteHit(kit / "A Long Crash.flac", 0.5f, 400'000);
    good.push_back("A Long Crash");
    for (int k = 0; k < 40; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Hit %02d.wav", k);
        WriteHit(kit / name, 0.01f * static_cast<float>(k + 1), 500 + 40 * k);
        good.push_back(fs::path(name).stem().string());
    }
    const std::vector<std::string> bad = {"Hit 05b.wav", "Hit 17b.wav", "Hit 30b.wav"};
    { std::ofstream(kit / bad[0]) << "Recorded in a small room.\n"; }
    { std::ofstream(kit / bad[1]) << ""; }
    fs::copy_file(kit / "Hit 30.wav", kit / bad[2]);
    fs::resize_file(kit / bad[2], 44 + 100);

    engine::LogCapture log;
    AppFixture f(AppFixture::Packs::None, data);
    const SamPack* pack = FindPack(f.files(), "Big Kit");
    ASSERT_NE(pack, nullptr);
    std::vector<std::string> names;
    for (const SampleRef& s : pack->samps) names.push_back(s->clip->Name());
    EXPECT_EQ(names, good);
    const std::vector<std::string> texts = log.Texts();
    for (const std::string& file : bad) {
        const std::string line = "Skipped " + file + ": " + engine::LoadAudioClip(kit / file).error;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 1) << line;
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(file) != std::string::npos; }), 1)
            << file;
    }
}

TEST(Kit, AScriptPickingAUserPackRightAfterStartUpRecordsTheSameOnEveryRun) {
    const fs::path base = testing_support::FreshDataFolder();
    std::vector<std::vector<float>> recordings;
    for (int run = 0; run < 2; ++run) {
        const fs::path data = base / ("run" + std::to_string(run));
        const fs::path kit = data / "Sample Packs" / "Big Kit";
        fs::create_directories(kit);
        // Enough files that the loader threads take longer than the virtual second they are given.
        for (int k = 0; k < 48; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Hit_%02d.flac", k);
            WriteHit(kit / name, 0.01f * static_cast<float>(k + 1), 22'050);
        }
        const fs::path wav = data / "mix.wav";
        const fs::path script = data / "pick.txt";
        std::ofstream(script) << "wait 3.05\n"
                                 "set \"By Pack\" on\n"
                                 "set \"Sample List\" Big Kit\n"
                                 "set \"Sample Slider\" 40\n"
                                 "tap \"Row 0/Cell 0\"\n"
                                 "record "
                              << wav.string()
                              << "\n"
                                 "wait 4.5\n"
                                 "stoprecord\n"
                                 "quit\n";
        testing_support::UseResources(false);
        AppOptions o;
        o.headless = true;
        o.dataDir = data;
        o.script = script;
        App app(o);
        ASSERT_EQ(app.Run(), 0);
        auto loaded = engine::LoadAudioClip(wav);
        ASSERT_TRUE(loaded.clip) << loaded.error;
        const std::vector<float> mix = loaded.clip->Data();
        // Hit_40 (level 0.41) sounds: the note, and the preview where they overlap.
        EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](float v) { return std::fabs(v - 0.41f) < 0.005f; }))
            << "run " << run;
        EXPECT_FALSE(std::any_of(mix.begin(), mix.end(), [](float v) { return std::fabs(v - 0.40f) < 0.003f; }))
            << "run " << run << ": a neighbour of Hit_40 sounds";
        recordings.push_back(mix);
    }
    // Compared whole, without printing a million samples on a difference.
    EXPECT_TRUE(recordings[0] == recordings[1]) << "the two runs recorded different mixes";
}

TEST(Kit, ABigKitWithLongNamesFitsTheChooserAndIsSteppedAndScrolled) {
    const fs::path data = testing_support::FreshDataFolder();
    const std::string packName = "Millo Multi Layered Studio Drum Kit, Third Edition";
    const fs::path kit = data / "Sample Packs" / packName;
    fs::create_directories(kit);
    for (int k = 0; k < 132; ++k) {
        char name[80];
        std::snprintf(name, sizeof name, "Overhead Left Crash Cymbal Hard Velocity %03d.wav", k);
        WriteHit(kit / name, 0.1f, 64);
    }
    AppFixture f(AppFixture::Packs::None, data);
    Kovra& kv = f.kv();
    kv.byPack->SetIsOn(true);
    kv.kovraDrop->SetValue(kv.kovraDrop->FindOption(packName));
    ASSERT_EQ(kv.sampSli->MaxValue(), 131.0f);
    ASSERT_EQ(f.app().Screenshot((data / "chooser.png").string()), "");  // drawn

    // The pack's and the sample's names are shortened to their controls, not drawn across them.
    engine::Text* caption = kv.kovraDrop->CaptionText();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), packName);
    EXPECT_LT(caption->ShownText().size(), packName.size());
    EXPECT_TRUE(caption->ShownText().ends_with("…")) << caption->ShownText();
    auto* sampleName = kv.sampButton->Child(1)->GetComponent<engine::Text>();
    ASSERT_NE(sampleName, nullptr);
    EXPECT_EQ(sampleName->GetText(), "Overhead Left Crash Cymbal Hard Velocity 000");
    EXPECT_TRUE(sampleName->ShownText().ends_with("…")) << sampleName->ShownText();

    // Stepped to the last sample and past it.
    for (int k = 0; k < 140; ++k) kv.NextSample();
    EXPECT_EQ(kv.sampSli->Value(), 131.0f);
    EXPECT_EQ(kv.samp->clip->Name(), "Overhead Left Crash Cymbal Hard Velocity 131");
    // The wheel over the slider: three notches down, then one up over the sample button.
    auto& input = f.app().GetInput();
    input.Scroll(kv.sampSli->GetObject().WorldRect().Center(), {0, -3});
    f.Frames(1);
    EXPECT_EQ(kv.sampSli->Value(), 128.0f);
    input.Scroll(kv.sampButton->WorldRect().Center(), {0, 1});
    f.Frames(1);
    EXPECT_EQ(kv.sampSli->Value(), 129.0f);
    EXPECT_EQ(kv.samp->clip->Name(), "Overhead Left Crash Cymbal Hard Velocity 129");
    // Each notch is one undo step, as an arrow's.
    f.gc().Undo();
    EXPECT_EQ(kv.sampSli->Value(), 128.0f);
}
