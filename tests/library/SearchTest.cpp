// The search job on its own (this program also runs under ThreadSanitizer): its hits equal
// find's on a large tree, hits can be taken while it runs, and a cancel ends it early.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

#include "library/Thread_Search.h"

namespace fs = std::filesystem;

namespace {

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

std::set<std::string> Find(const fs::path& root, const std::string& pattern) {
    std::set<std::string> out;
    // The tree's names hold no quote, so the pattern can be quoted for the shell as it is.
    const std::string command = "find '" + root.string() + "' -mindepth 1 -iname '" + pattern + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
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
    for (auto& h : job.GetLastResults()) hits.insert(h);
    return hits;
}

}  // namespace

TEST(Search, HitsEqualFindsOverOneHundredThousandFiles) {
    const fs::path root = Tree("big", 100, 1000);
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
        job.Start();
        while (job.GetLastResults().empty() && !job.IsDone()) std::this_thread::yield();
        job.Abort();
        job.Join();
        EXPECT_TRUE(job.IsDone());
        EXPECT_TRUE(job.Update());
    }
    {
        // Destroyed while its worker runs: the destructor cancels and waits.
        Thread_Search job(root.string(), "");
        job.Start();
    }
    fs::remove_all(root);
}
