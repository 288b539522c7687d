// Random and mutated pattern texts, read by the text reader and by the real grid: nothing may
// crash, write outside the grid or be reported wrongly (run under the sanitizers in CI).
#include <gtest/gtest.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/PatternText.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

// Damages valid pattern texts and genre lines at random and checks what the readers, the grid and
// the generator make of them. The readers are checked on the ranges of what they return. The grid
// tests write the pattern out, read that text back and expect the same text again. Each test seeds
// its generator with a fixed number, so a failing round comes up again on the next run.
const std::vector<std::string> kSeeds = {
    "0]0]0]0]0]0]120",
    "0.25#kick1$Kick,0:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000_8:0.000:0.000:0.800:1.000:1:1.0:25:0:0:0.000"
    "#snare2$Snare,4:0.000:-0.500:1.000:1.059:2:0.5:4:0:0:1.000]0]0]0]0]0]120",
    "0.3333333#pad$Tone,2:0.010:0.250:0.500:1.335:3:2.0:30:1:4:5.000]0.75]0.5#mine$User,15:-0.020:1.000:0.100:"
    "0.500:8:1.0:1:2:0:-2.500]0]0]0#k2$Kick,7:0.000:0.000:1.000:2.000:1:1.0:24:0:0:12.000]87",
};

// A genre line is a single row with the tempo in front, where a text of kSeeds has six rows and
// the tempo after the last bracket.
const std::vector<std::string> kGenreSeeds = {
    "120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000_8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000",
    "96#0.25",
    "140#0.3333333#Hat,1:0.010:-0.5:0.6:1.000:2:0.5:4_3:0.000:0.2:0.8:1.059#Synth,2:0.000:0.0:0.9:1.335:1:1.0:3:0:1:3.000",
};

// One random edit: a character of the text's own alphabet inserted, replaced or removed, or a
// piece of another seed spliced in.
std::string Mutate(std::string s, engine::Random& rng, const std::vector<std::string>& seeds = kSeeds) {
    static const std::string alphabet = "]#,_:$.-0123456789ekx";
    // Range leaves out its upper bound, which the indexing below relies on: this gives 1 to 5
    // edits, and a position in a text that is not empty is always that of a real character.
    const int edits = rng.Range(1, 6);
    for (int e = 0; e < edits; ++e) {
        // An earlier edit may have emptied the text. Position 0 still works for the two inserts
        // then, while replacing and erasing are skipped.
        const int at = s.empty() ? 0 : rng.Range(0, static_cast<int>(s.size()));
        switch (rng.Range(0, 4)) {
            case 0: s.insert(s.begin() + at, alphabet[static_cast<size_t>(rng.Range(0, static_cast<int>(alphabet.size())))]); break;
            case 1:
                if (!s.empty()) s[static_cast<size_t>(at)] = alphabet[static_cast<size_t>(rng.Range(0, static_cast<int>(alphabet.size())))];
                break;
            case 2:
                if (!s.empty()) s.erase(s.begin() + at);
                break;
            default: {
                const std::string& other = seeds[static_cast<size_t>(rng.Range(0, static_cast<int>(seeds.size())))];
                // The piece may start near the end of the seed, as substr stops there: from 10 in
                // the 15 characters of the first grid seed, it takes at most 5.
                const int from = rng.Range(0, static_cast<int>(other.size()));
                s.insert(static_cast<size_t>(at), other.substr(static_cast<size_t>(from), static_cast<size_t>(rng.Range(1, 40))));
            }
        }
    }
    return s;
}

}  // namespace

TEST(PatternFuzz, TheReaderSurvivesMutatedAndRandomTexts) {
    engine::Random rng(2024);
    for (int k = 0; k < 20'000; ++k) {
        std::string text = k % 10 == 0 ? std::string() : Mutate(kSeeds[static_cast<size_t>(k % 3)], rng);
        // Every tenth text is up to 199 raw bytes from 1 to 255, with nothing of a seed in it.
        if (k % 10 == 0)
            for (int n = rng.Range(0, 200); n > 0; --n) text.push_back(static_cast<char>(rng.Range(1, 256)));
        pattern_text::PatternRead r = pattern_text::ReadPattern(text, 6);
        if (!r.pattern) continue;
        ASSERT_EQ(r.pattern->rows.size(), 6u);
        for (const auto& row : r.pattern->rows)
            for (const auto& g : row.groups)
                for (const auto& e : g.entries) {
                    ASSERT_GE(e.step, 0);
                    ASSERT_LE(e.step, 15);
                    // A NaN fails these comparisons too.
                    ASSERT_GE(e.level, 0);
                    ASSERT_LE(e.level, 1);
                    ASSERT_GT(e.rate, 0);
                }
    }
}

TEST(PatternFuzz, TheGridSurvivesMutatedTexts) {
    AppFixture f;
    // Names and types match the sample keys in kSeeds, so an undamaged group finds its sample and
    // a damaged key takes the path for missing ones.
    for (const char* n : {"kick1", "k2"}) f.AddSample(BlockClip(n, 10, 0.5f), 0);
    f.AddSample(BlockClip("snare2", 10, 0.5f), 1);
    f.AddSample(BlockClip("pad", 10, 0.5f), 7);
    f.AddSample(BlockClip("mine", 10, 0.5f), 11);
    engine::Log::SetEcho(false);
    engine::Random rng(77);
    for (int k = 0; k < 1'500; ++k) {
        const std::string text = Mutate(kSeeds[static_cast<size_t>(k % 3)], rng);
        // The grid is not reset between rounds: after a refused text, the pattern of an earlier
        // round is checked again.
        f.kv().String2Pattern(text);
        // Whatever was read, writing it again gives a text that reads back to itself.
        const std::string written = f.kv().Pattern2String();
        f.kv().String2Pattern(written);
        ASSERT_EQ(f.kv().Pattern2String(), written) << "from " << text;
    }
    engine::Log::SetEcho(true);
}

TEST(PatternFuzz, TheGenreLineReaderSurvivesMutatedLines) {
    engine::Random rng(4242);
    for (int k = 0; k < 20'000; ++k) {
        std::string text = Mutate(kGenreSeeds[static_cast<size_t>(k % 3)], rng, kGenreSeeds);
        // Here the raw bytes go behind the mutated line instead of replacing it, so a readable
        // start can run into garbage.
        if (k % 10 == 0)
            for (int n = rng.Range(0, 200); n > 0; --n) text.push_back(static_cast<char>(rng.Range(1, 256)));
        for (auto head : {pattern_text::GroupHead::Type, pattern_text::GroupHead::Sample}) {
            pattern_text::GenreLineRead r = pattern_text::ReadGenreLine(text, head);
            if (!r.line) {
                ASSERT_FALSE(r.problems.empty()) << "a refused line says why: " << text;
                continue;
            }
            ASSERT_GT(r.line->tempo, 0);
            for (const auto& g : r.line->row.groups) {
                // An accepted line may have no groups at all, but a group without entries must not
                // come out of the reader.
                ASSERT_FALSE(g.entries.empty());
                ASSERT_LE(g.entries.size(), pattern_text::kMaxGroupEntries);
                for (const auto& e : g.entries) {
                    ASSERT_TRUE(e.MakesNote());
                    ASSERT_GE(e.step, 0);
                    ASSERT_LE(e.step, 15);
                }
            }
        }
    }
}

TEST(PatternFuzz, GenerationSurvivesMutatedGenreFiles) {
    AppFixture f;
    for (int t = 0; t < 11; ++t) f.AddSample(BlockClip("s" + std::to_string(t), 10, 0.5f), t);
    engine::Log::SetEcho(false);
    engine::Random rng(99);
    const auto file = f.files().dataFolder / "GenData" / "Trap.txt";
    f.kv().currentGenre = "Trap";
    for (int round = 0; round < 60; ++round) {
        std::string text;
        // Each seed gives four lines, mutated separately. Neither the seeds nor the alphabet hold
        // a newline, so a round has twelve lines.
        for (int n = 0; n < 12; ++n) text += Mutate(kGenreSeeds[static_cast<size_t>(n % 3)], rng, kGenreSeeds) + "\n";
        ASSERT_EQ(engine::WriteFileAtomically(file, text), "");
        f.kv().augmentation->SetIsOn(round % 2 == 0);
        f.kv().GenerateButton();
        // Whatever was generated is a pattern that reads back to itself.
        const std::string written = f.kv().Pattern2String();
        f.kv().String2Pattern(written);
        ASSERT_EQ(f.kv().Pattern2String(), written);
    }
    engine::Log::SetEcho(true);
}
