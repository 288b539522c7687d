// The background jobs on their own (this program also runs under ThreadSanitizer): the search
// equals find on a large tree, hits can be taken while it runs and a cancel ends it early; the
// thumbnail job shrinks pictures and refuses broken ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "library/Thread_Search.h"
#include "library/Thread_Thumbnails.h"

namespace fs = std::filesystem;

namespace {

// Builds `folders` top folders, each with one subfolder of `filesEach` empty files, and returns
// the root, which the caller must remove. Names mix cases on purpose: k = 0 gives "beat 0.txt", k
// = 1 "Take_1.WAV", k = 3 "beat 3.WAV". The process id keeps runs that overlap apart.
fs::path Tree(const std::string& name, int folders, int filesEach) {
    fs::path root = fs::path(QS_TEST_BINARY_DIR) / ("search-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (int d = 0; d < folders; ++d) {
        const fs::path dir = root / ("Dir" + std::to_string(d)) / (d % 2 ? "Deep Takes" : "more");
        fs::create_directories(dir);
        for (int k = 0; k < filesEach; ++k)
            std::ofstream(dir / ((k % 3 ? "Take_" : "beat ") + std::to_string(k) + (k % 2 ? ".WAV" : ".txt")));
    }
    return root;
}

// Lets the system's find give the expected answer. The result is a set because find's order need
// not be the search's; -mindepth 1 leaves out the root itself, which a pattern such as "**" would
// match too.
std::set<std::string> Find(const fs::path& root, const std::string& pattern) {
    std::set<std::string> out;
    // The tree's names hold no quote, so the pattern can be quoted for the shell as it is.
    const std::string command = "find '" + root.string() + "' -mindepth 1 -iname '" + pattern + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[4096];
    // If popen fails the loop is skipped and the set stays empty.
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        // fgets keeps the line's newline, which would make each path differ from the job's hits.
        if (!s.empty() && s.back() == '\n') s.pop_back();
        out.insert(s);
    }
    if (pipe) ::pclose(pipe);
    return out;
}

std::set<std::string> RunToEnd(Thread_Search& job) {
    std::set<std::string> hits;
    job.Start();
    // The main thread takes hits while the worker still finds more.
    while (!job.Update())
        for (auto& h : job.GetLastResults()) hits.insert(h);
    // Hits found between the loop's last take and the end of the work are still waiting here. If
    // the job is finished at the first Update, the loop body never runs and this takes them all.
    for (auto& h : job.GetLastResults()) hits.insert(h);
    return hits;
}

}  // namespace

TEST(Search, HitsEqualFindsOverOneHundredThousandFiles) {
    const fs::path root = Tree("big", 100, 1000);
    // The texts cover letters in another case, a folder name ("takes" fits the 50 "Deep Takes"
    // folders and no file), wildcards inside the text, and the empty text. The last becomes "**"
    // for find and matches all 100,200 entries: 100,000 files and 200 folders.
    for (const std::string text : {"aKe_1", "takes", "?eat 9*", ""}) {
        Thread_Search job(root.string(), text);
        EXPECT_EQ(RunToEnd(job), Find(root, "*" + text + "*")) << text;
    }
    fs::remove_all(root);
}

TEST(Search, AFoldersOwnHitsComeBeforeThoseInsideItAndFoldersBeforeFiles) {
    const fs::path root = fs::path(QS_TEST_BINARY_DIR) / ("search-order-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "kick" / "inner");
    std::ofstream(root / "kick.wav");
    std::ofstream(root / "kick" / "inner" / "kick2.wav");
    Thread_Search job(root.string(), "KICK");
    job.Start();
    job.Join();
    // Joining first and taking the hits in one call keeps them in a vector, so their order can be
    // compared; RunToEnd's set would lose it. "inner" does not match, yet the search must still go
    // into it to reach kick2.wav.
    const auto hits = job.GetLastResults();
    EXPECT_EQ(hits, (std::vector<std::string>{(root / "kick").string(), (root / "kick.wav").string(),
                                              (root / "kick" / "inner" / "kick2.wav").string()}));
    fs::remove_all(root);
}

TEST(Search, PatternsMatchWholeNamesWithWildcardsInAnyCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern must cover the whole name, so "kick" alone fails on "Kick.WAV". A "?" takes
    // exactly one character: "a?b" needs something between the two letters. The last row has no
    // "c" to find, and a matcher that tried every way to share the letters among the stars would
    // need a huge number of steps to say so.
    for (const Case& c : std::vector<Case>{{"Kick.WAV", "*kick*", true},
                                           {"Kick.WAV", "kick", false},
                                           {"a.b", "?.?", true},
                                           {"ab", "a?b", false},
                                           {"", "**", true},
                                           {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false}})
        EXPECT_EQ(Thread_Search::Matches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(Search, ACancelEndsTheWorkEarlyAndADroppedJobIsSafeToDestroy) {
    const fs::path root = Tree("cancel", 40, 500);
    {
        Thread_Search job(root.string(), "");
        // The loop below waits for the first hit, so that the cancel normally arrives in the
        // middle of the work. Its IsDone check keeps it from spinning forever if the worker ends
        // without one.
        job.Start();
        while (job.GetLastResults().empty() && !job.IsDone()) std::this_thread::yield();
        job.Abort();
        job.Join();
        EXPECT_TRUE(job.IsDone());
        // A cancelled job must also report its end through Update, or a polling loop like the one
        // in RunToEnd would never stop.
        EXPECT_TRUE(job.Update());
    }
    {
        // Destroyed while its worker runs: the destructor cancels and waits.
        Thread_Search job(root.string(), "");
        job.Start();
    }
    // The tree may go only now: both jobs are out of scope, so no worker is still walking it.
    fs::remove_all(root);
}

namespace {

// A PNG of one colour, written through SDL_image.
void WritePng(const fs::path& file, int w, int h, engine::Color32 c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

}  // namespace

TEST(Thumbnails, SizesKeepTheRatioWithTheLongerSideAtMostTheSize) {
    struct Case {
        int w, h, size, outW, outH;
    };
    // 1024 x 768 scales by 128/1024, giving 96 for the height. For 1 x 50,000 the width would
    // shrink to nothing, so it is held at 1. A picture smaller than the limit is not enlarged, and
    // one with an empty side gives 1 x 1.
    for (const Case& c : std::vector<Case>{{1024, 768, 128, 128, 96}, {768, 1024, 128, 96, 128}, {1, 50'000, 128, 1, 128},
                                           {50'000, 1, 128, 128, 1}, {64, 32, 128, 64, 32}, {0, 10, 128, 1, 1}}) {
        int w = 0, h = 0;
        Thread_Thumbnails::ThumbnailSize(c.w, c.h, c.size, w, h);
        EXPECT_EQ(w, c.outW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.outH) << c.w << " x " << c.h;
    }
}

TEST(Thumbnails, BilinearResamplingAveragesNeighbours) {
    // Two columns, black and white: halving the width gives the mean grey.
    const std::vector<engine::Color32> src = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    // The mean of 0 and 255 is 127.5 and must round up to 128; cutting off the fraction would give
    // 127.
    const auto out = Thread_Thumbnails::Resample(src, 2, 2, 1, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].r, 128);
    EXPECT_EQ(out[0].a, 255);
    // Resampling to the same size must return the exact input, so sample positions may not drift
    // by part of a pixel.
    const auto same = Thread_Thumbnails::Resample(src, 2, 2, 2, 2);
    EXPECT_EQ(same, src);
}

TEST(Thumbnails, PicturesAreShrunkOnTheWorkerAndBrokenOnesGiveNone) {
    const fs::path dir = fs::path(QS_TEST_BINARY_DIR) / ("thumbs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WritePng(dir / "big.png", 1024, 768, {10, 200, 30, 255});
    WritePng(dir / "strip.png", 1, 50'000, {1, 2, 3, 255});
    {
        std::ifstream in(dir / "big.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Keeping only the first third leaves a file that starts as a PNG but ends too soon. The
        // stream is a temporary, so it is flushed and closed before the job opens the file.
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    }
    struct Case {
        const char* file;
        int w, h;
    };
    // A width of 0 marks a picture that must fail, with no result and an error text.
    for (const Case& c : std::vector<Case>{{"big.png", 128, 96}, {"strip.png", 1, 128}, {"cut.png", 0, 0}}) {
        Thread_Thumbnails job(dir / c.file, 128);
        job.Start();
        while (!job.Update()) std::this_thread::yield();
        if (c.w == 0) {
            EXPECT_EQ(job._tResult, nullptr) << c.file;
            EXPECT_FALSE(job.error.empty());
            continue;
        }
        ASSERT_NE(job._tResult, nullptr) << c.file << ": " << job.error;
        EXPECT_EQ(job._tResult->GetTexture()->Width(), c.w);
        EXPECT_EQ(job._tResult->GetTexture()->Height(), c.h);
        // One flat colour survives averaging unchanged, so the green value tells which picture was
        // loaded: 200 for big.png, 2 for strip.png.
        EXPECT_EQ(job._tResult->GetTexture()->GetPixel32(0, 0).g, c.w == 128 ? 200 : 2);
    }
    fs::remove_all(dir);
}
