// The genre-data sync on the virtual clock: the reachability check against a loopback server
// (never the internet), the status line's texts and times, and the training counters it resets.
#include <gtest/gtest.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Settings.h"
#include "engine/platform/Network.h"
#include "engine/ui/Text.h"
#include "library/Files.h"
#include "support/AppFixture.h"
#include "support/LoopbackServer.h"

namespace fs = std::filesystem;
using testing_support::AppFixture;
using testing_support::HttpAnswer;
using testing_support::LoopbackServer;

namespace {

// The app with three genres of its own (one named with "&" and blanks), each genre file holding
// ten lines.
struct SyncFixture : AppFixture {
    LoopbackServer server{HttpAnswer("204 No Content", "")};
    SyncFixture() {
        const fs::path resources = files().dataFolder / "test-resources";
        fs::create_directories(resources / "Genres");
        std::string ten;
        for (int k = 0; k < 10; ++k) ten += "120#0#Kick," + std::to_string(k) + ":0.000:0.0:1.0:1.000\n";
        for (const char* g : {"Drum & Bass", "House-Techno", "Trap"}) {
            EXPECT_EQ(engine::WriteFileAtomically(resources / "Genres" / (std::string(g) + ".txt"), ten), "");
            EXPECT_EQ(engine::WriteFileAtomically(files().dataFolder / "GenData" / (std::string(g) + ".txt"), ten), "");
        }
        files().resourcesFolder = resources;
    }
    engine::Settings& settings() { return engine::Settings::Shared(); }
    void Online() { settings().SetString(engine::kReachabilityUrlKey, server.Url("/")); }
    void Counters(int dnb, int house, int trap) {
        settings().SetInt("Drum & Bass-lineCount", dnb);
        settings().SetInt("House-Techno-lineCount", house);
        settings().SetInt("Trap-lineCount", trap);
    }
    std::vector<int> CountersNow() {
        return {settings().GetInt("Drum & Bass-lineCount", -1), settings().GetInt("House-Techno-lineCount", -1),
                settings().GetInt("Trap-lineCount", -1)};
    }
    // Asks for a sync and runs until the reachability answer is taken in (the pass starts then).
    void Request(bool goNow) {
        files().UpdateGenerationFiles(goNow);
        Seconds(0.5);
        ASSERT_TRUE(files().reachabilityCheck);
        files().reachabilityCheck->Wait();
        Frames(1);
    }
    bool Shown() { return files().syncText->GetObject().ActiveSelf(); }
    std::string Status() { return Shown() ? files().syncText->GetText() : "<hidden>"; }
};

}  // namespace

TEST(GenreSync, OfflineShowsTheNoticeForFourSecondsAndKeepsTheCounters) {
    SyncFixture f;  // no reachability address: no network
    f.Counters(3, 0, 1);
    f.Request(true);
    EXPECT_EQ(f.Status(), "No wifi / data...");
    f.Seconds(3.9);
    EXPECT_EQ(f.Status(), "No wifi / data...");
    f.Seconds(0.2);
    EXPECT_EQ(f.Status(), "<hidden>");
    EXPECT_EQ(f.CountersNow(), (std::vector<int>{3, 0, 1}));
    EXPECT_FALSE(f.files().updated);
    EXPECT_FALSE(f.files().noWifiTriggered) << "a forced request shows the notice again next time";

    f.Request(false);
    f.Seconds(4.1);
    EXPECT_TRUE(f.files().noWifiTriggered);
    f.Request(false);
    EXPECT_EQ(f.Status(), "<hidden>") << "no further notice";
}

TEST(GenreSync, AFirstSyncOnlineSetsEveryCounterAndShowsSyncingForTwoSeconds) {
    SyncFixture f;
    f.Online();
    f.settings().SetInt("Trap-lineCount", 4);  // no marker key yet: every counter starts at 0
    f.Request(true);
    EXPECT_TRUE(f.files().updated);
    EXPECT_EQ(f.CountersNow(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(f.Status(), "Syncing data...");
    f.Seconds(1.9);
    EXPECT_EQ(f.Status(), "Syncing data...");
    f.Seconds(0.2);
    EXPECT_EQ(f.Status(), "<hidden>");
    EXPECT_EQ(f.server.FirstRequest().rfind("HEAD / ", 0), 0u);
}

TEST(GenreSync, ACountedGenreIsTrainedFourSecondsIntoItsTurn) {
    struct Case {
        int counter;             // for "Drum & Bass", whose file holds 10 lines
        bool trained;            // the training text shows
        double counterZeroAfter;  // seconds into the pass
    };
    for (const Case& c : {Case{3, true, 8}, Case{12, false, 4}}) {
        SCOPED_TRACE(c.counter);
        SyncFixture f;
        f.Online();
        f.Counters(c.counter, 0, 0);
        f.Request(true);
        f.Seconds(3.9);
        EXPECT_EQ(f.Status(), "Syncing data...");
        EXPECT_EQ(f.CountersNow()[0], c.counter);
        f.Seconds(0.2);
        EXPECT_EQ(f.Status(), c.trained ? "Training Drum & Bass..." : "Syncing data...");
        EXPECT_EQ(f.CountersNow()[0], c.trained ? c.counter : 0);
        f.Seconds(c.counterZeroAfter - 4.1 + 0.1);
        EXPECT_EQ(f.CountersNow()[0], 0);
        f.Seconds(1.8);
        EXPECT_TRUE(f.Shown());
        f.Seconds(0.2);
        EXPECT_FALSE(f.Shown()) << "2 s after the last genre";
        // The pass adds no line to the genre file.
        EXPECT_EQ(engine::ReadWholeFile(f.files().dataFolder / "GenData" / "Drum & Bass.txt")->size(),
                  engine::ReadWholeFile(f.files().resourcesFolder / "Genres" / "Drum & Bass.txt")->size());
    }
}

TEST(GenreSync, ResetPrefsZeroesEveryCounterAtEachPassAndUpdatedBlocksUnforcedRequests) {
    SyncFixture f;
    f.Online();
    f.files().resetPrefs = true;
    f.Counters(3, 5, 2);
    f.Request(true);
    EXPECT_EQ(f.CountersNow(), (std::vector<int>{0, 0, 0}));
    f.Seconds(2.1);
    EXPECT_FALSE(f.Shown());

    // A sync ran: a request that does not force one checks nothing.
    auto previous = f.files().reachabilityCheck;
    f.files().UpdateGenerationFiles(false);
    f.Seconds(0.6);
    EXPECT_EQ(f.files().reachabilityCheck, previous);
    EXPECT_FALSE(f.Shown());
}

TEST(Download, AFinishedDownloadReplacesTheFileAndAFailedOneKeepsIt) {
    AppFixture f;
    LoopbackServer server{HttpAnswer("200 OK", "new bytes")};
    const fs::path file = f.files().dataFolder / "download.bin";
    ASSERT_EQ(engine::WriteFileAtomically(file, "old bytes"), "");
    f.files().StartRoutine(f.files().WriteDaFile(std::make_shared<engine::NetworkRequest>(), file));
    f.Frames(2);
    EXPECT_EQ(engine::ReadWholeFile(file).value_or(""), "old bytes");  // unreachable: nothing written
    auto download = std::make_shared<engine::NetworkRequest>(engine::NetworkRequest::Download(server.Url("/file")));
    f.files().StartRoutine(f.files().WriteDaFile(download, file));
    for (int k = 0; k < 600 && !download->Done(); ++k) f.Frames(1);
    f.Frames(2);
    EXPECT_EQ(engine::ReadWholeFile(file).value_or(""), "new bytes");
}
