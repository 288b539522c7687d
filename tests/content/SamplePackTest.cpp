// The built-in sample packs as the build wrote them: the pack list, the file names and the type
// each sorts into, the WAV format, levels and edges, the pitch of the tuned sounds, the sound of
// each type, and that the generator writes the same bytes every time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "resources/BuiltinContent.h"
#include "tests/content/ContentFiles.h"

using namespace contenttest;
namespace fs = std::filesystem;

namespace {

constexpr int kUser = 11;

double Db(double gain) { return 20.0 * std::log10(gain); }

double Peak(const std::vector<float>& x) {
    double p = 0.0;
    for (float v : x) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

std::uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Fundamental frequency of a stretch of sound by the cumulative-mean difference method: the
// first lag whose normalised difference dips clearly is the period. Lags up to maxLag are tried.
double Fundamental(const std::vector<float>& x, size_t start, size_t window, size_t maxLag) {
    if (start + window + maxLag > x.size()) return 0.0;
    std::vector<double> d(maxLag, 0.0), c(maxLag, 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag < maxLag; ++lag) {
        double s = 0.0;
        for (size_t j = 0; j < window; ++j) {
            double a = x[start + j] - x[start + j + lag];
            s += a * a;
        }
        d[lag] = s;
        running += s;
        c[lag] = running > 0 ? s * static_cast<double>(lag) / running : 1.0;
    }
    size_t best = 0;
    for (size_t lag = 20; lag + 1 < maxLag; ++lag) {
        if (c[lag] < 0.2) {
            while (lag + 2 < maxLag && c[lag + 1] < c[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best == 0) return 0.0;
    double a = c[best - 1], b = c[best], e = c[best + 1];
    double den = a - 2.0 * b + e;
    double offset = den != 0.0 ? 0.5 * (a - e) / den : 0.0;
    return 44100.0 / (static_cast<double>(best) + offset);
}

// The note a pitched sample's name ends in ("BassC2", "PadCs3"), as a MIDI note number.
std::optional<int> NamedNote(const std::string& name) {
    static const std::map<char, int> kSemitone{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name.back()))) return std::nullopt;
    size_t at = name.size() - 2;
    int sharp = 0;
    if (name[at] == 's') {
        sharp = 1;
        if (at == 0) return std::nullopt;
        --at;
    }
    auto letter = kSemitone.find(name[at]);
    if (letter == kSemitone.end()) return std::nullopt;
    return 12 * (name.back() - '0' + 1) + letter->second + sharp;
}

// Share of a sound's energy below a frequency (second-order low-pass).
double EnergyBelow(const std::vector<float>& x, double hz) {
    double w = 2.0 * 3.14159265358979 * hz / 44100.0, alpha = std::sin(w) / (2.0 * 0.7071), cw = std::cos(w);
    double b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, low = 0, all = 0;
    for (float v : x) {
        double y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        low += y * y;
        all += static_cast<double>(v) * v;
    }
    return all > 0 ? low / all : 0.0;
}

// Runs a program with the given arguments (no shell) and returns its exit status.
int RunProgram(const std::string& program, std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TempFolder {
public:
    explicit TempFolder(const std::string& name) : path_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
    return files;
}

}  // namespace

TEST(FileNameRule, SortsNamesAsTheLibraryDoes) {
    struct Case {
        const char* file;
        const char* name;
        int type;
    };
    const Case cases[] = {
        {"kick01_k.wav", "kick01", 0}, {"BassC2_n.wav", "BassC2", 6}, {"AahC4_v.wav", "AahC4", 8},
        {"Ride_y.wav", "Ride", 9},     {"Riser_o.wav", "Riser", 10},  {"snare.wav", "snare", kUser},
        {"bass_drum_k.wav", "bass", kUser}, {"clap_C.wav", "clap", kUser}, {"kick_k_extra.wav", "kick", 0},
        {"kick", "kick", kUser},
    };
    for (const Case& c : cases) {
        Sorted s = SortByFileName(c.file);
        EXPECT_EQ(s.name, c.name) << c.file;
        EXPECT_EQ(s.type, c.type) << c.file;
    }
}

TEST(SamplePacks, PackListNamesTwelveFoldersInChooserOrder) {
    std::string text = ReadBytes(Resources() / "packs.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::string> folders = PackFolders();
    ASSERT_EQ(folders.size(), content::kBuiltinPacks.size());
    EXPECT_EQ(folders[0], "DefaultPack");
    EXPECT_EQ(content::kBuiltinPacks[0].shown, "Default Pack");
    for (size_t i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(folders[i], content::kBuiltinPacks[i].folder);
        EXPECT_TRUE(fs::is_directory(Resources() / folders[i])) << folders[i];
        if (i > 0) {
            EXPECT_EQ(content::kBuiltinPacks[i].folder, content::kBuiltinPacks[i].shown);
        }
    }
}

TEST(SamplePacks, EveryPackHoldsAtLeastTwoSamplesOfEveryTypeAndNoUserSamples) {
    for (const std::string& pack : PackFolders()) {
        std::vector<SampleFile> files = SamplesOf(pack);
        std::array<int, 12> count{};
        for (const SampleFile& f : files) {
            ++count[static_cast<size_t>(f.type)];
            EXPECT_NE(f.type, kUser) << pack << "/" << f.file << " would become a user sample";
            EXPECT_EQ(fs::path(f.file).extension(), ".wav") << pack << "/" << f.file;
        }
        for (int t = 0; t < 11; ++t)
            EXPECT_GE(count[static_cast<size_t>(t)], 2) << pack << " has too few of " << content::kSampleTypes[static_cast<size_t>(t)];
    }
}

TEST(SamplePacks, NamesAreLettersAndDigitsAndFindOneSampleInTheirType) {
    // Pattern strings store a sample as its clip name and type; a name used twice in one type
    // would bring back the wrong sample, and a separator in a name would break the text.
    std::set<std::pair<std::string, int>> seen;
    for (const SampleFile& f : AllSamples()) {
        std::string expected = f.name + "_" + content::kTypeLetters[static_cast<size_t>(f.type)] + ".wav";
        EXPECT_EQ(f.file, expected) << "only the name, one letter and .wav";
        EXPECT_TRUE(std::all_of(f.name.begin(), f.name.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
            << f.pack << "/" << f.file;
        EXPECT_TRUE(seen.insert({f.name, f.type}).second) << f.name << " appears twice as " << f.type;
    }
    EXPECT_GT(seen.size(), 12u * 22u);
}

TEST(SamplePacks, EveryFileIsMonoSixteenBitPcmAtCdRateWithTheShortHeader) {
    for (const SampleFile& f : AllSamples()) {
        std::string b = ReadBytes(f.path);
        SCOPED_TRACE(f.pack + "/" + f.file);
        ASSERT_GT(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le32(b, 16), 16u);      // plain PCM format chunk
        EXPECT_EQ(Le16(b, 20), 1u);       // PCM
        EXPECT_EQ(Le16(b, 22), 1u);       // mono
        EXPECT_EQ(Le32(b, 24), 44100u);
        EXPECT_EQ(Le32(b, 28), 88200u);   // bytes per second
        EXPECT_EQ(Le16(b, 32), 2u);       // bytes per frame
        EXPECT_EQ(Le16(b, 34), 16u);
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(Le32(b, 40), b.size() - 44);  // the samples start right after 44 bytes
    }
}

TEST(SamplePacks, EverySamplePeaksAtMinusOneDbfsWithoutDcAndStartsAndEndsAtRest) {
    for (const auto& [f, sound] : AllSounds()) {
        SCOPED_TRACE(f.pack + "/" + f.file);
        const std::vector<float>& x = sound.samples;
        EXPECT_EQ(sound.rate, 44100);
        ASSERT_GT(x.size(), 441u) << "decodes, and lasts at least 10 ms";
        EXPECT_NEAR(Db(Peak(x)), -1.0, 0.1);
        double sum = 0.0;
        for (float v : x) sum += v;
        EXPECT_LT(std::abs(sum / static_cast<double>(x.size())), 1e-4) << "mean below -80 dBFS";
        // A fade at each end: no step at the start or the end that would click.
        EXPECT_LT(std::abs(x.front()), 0.002);
        EXPECT_LT(std::abs(x.back()), 0.002);
        EXPECT_LT(std::abs(x[1] - x[0]), 0.05);
    }
}

TEST(SamplePacks, TunedSamplesNameTheirNoteAndSoundIt) {
    // Synths and tones are pitched by the sequencer's scales, so each must sound the note in
    // its name: its fundamental, in the named octave or one either side, within 40 cents.
    int measured = 0;
    for (const auto& [f, sound] : AllSounds()) {
        bool pitched = f.type == 6 || f.type == 7;
        std::optional<int> note = NamedNote(f.name);
        if (pitched) {
            EXPECT_TRUE(note) << f.pack << "/" << f.file << " names no note";
        }
        if (!note || f.name.find("Chord") != std::string::npos) continue;
        SCOPED_TRACE(f.pack + "/" + f.file);
        const std::vector<float>& x = sound.samples;
        // Periods up to an octave below the named note are searched.
        double period = 44100.0 / (440.0 * std::pow(2.0, (*note - 69) / 12.0));
        size_t maxLag = static_cast<size_t>(2.2 * period) + 2;
        std::vector<double> found;
        for (double at : {0.2, 0.3, 0.4, 0.5}) {
            size_t start = std::max<size_t>(static_cast<size_t>(at * static_cast<double>(x.size())), 2646);
            double hz = Fundamental(x, start, 1024, maxLag);
            if (hz > 0) found.push_back(hz);
        }
        ASSERT_GE(found.size(), 2u) << "no steady pitch found";
        std::sort(found.begin(), found.end());
        double hz = found[found.size() / 2];
        double semis = 69.0 + 12.0 * std::log2(hz / 440.0) - *note;
        double octaves = std::round(semis / 12.0);
        EXPECT_LE(std::abs(octaves), 1.0) << hz << " Hz";
        EXPECT_LT(std::abs(semis - 12.0 * octaves), 0.4) << hz << " Hz";
        ++measured;
    }
    EXPECT_GT(measured, 12 * 5);
}

TEST(SamplePacks, EachTypeSoundsLikeItsInstrument) {
    // Kicks live in the low end and stop within a few seconds; hats and cymbals live in the
    // top, hats are short and cymbals ring on.
    for (const auto& [f, sound] : AllSounds()) {
        SCOPED_TRACE(f.pack + "/" + f.file);
        const std::vector<float>& x = sound.samples;
        double seconds = static_cast<double>(x.size()) / 44100.0;
        EXPECT_LT(seconds, 6.0);
        switch (f.type) {
            case 0:
                EXPECT_GT(EnergyBelow(x, 200.0), 0.6);
                EXPECT_LT(seconds, 2.6);
                break;
            case 2:
                EXPECT_LT(EnergyBelow(x, 3000.0), 0.2);
                EXPECT_LT(seconds, 1.2);
                break;
            case 9:
                EXPECT_LT(EnergyBelow(x, 1500.0), 0.25);
                EXPECT_GT(seconds, 0.7);
                break;
            default:
                break;
        }
    }
}

TEST(SampleGenerator, WritesTheSameBytesOnEveryRun) {
    TempFolder first("qs-samples-a"), second("qs-samples-b");
    ASSERT_EQ(RunProgram(QS_SAMPLEGEN, {first.Path().string()}), 0);
    ASSERT_EQ(RunProgram(QS_SAMPLEGEN, {second.Path().string()}), 0);
    std::map<std::string, std::string> a = FilesUnder(first.Path()), b = FilesUnder(second.Path());
    EXPECT_GT(a.size(), 12u * 22u);
    EXPECT_TRUE(a == b) << "two runs differ";
    // And the build's own copy is the same as well.
    for (const auto& [file, bytes] : a) EXPECT_TRUE(ReadBytes(Resources() / file) == bytes) << file;
}

TEST(SampleGenerator, WithoutAnOutputFolderWritesNothingAndSaysHowToCallIt) {
    EXPECT_EQ(RunProgram(QS_SAMPLEGEN, {}), 2);
    EXPECT_EQ(RunProgram(QS_SAMPLEGEN, {"a", "b"}), 2);
}
