// File operations on a temporary tree: listings that do not follow linked folders, moves, renames,
// copies and new folders that never overwrite, deletes that remove a link and never its target.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Platform.h"

namespace fs = std::filesystem;
using engine::EntryKind;
using engine::FileResult;

namespace {

// Gives each test its own new folder under the system's temporary folder. TearDown runs even when
// an ASSERT ends the test early, so the tree is removed then too.
class TempTree : public ::testing::Test {
protected:
    void SetUp() override { root = MakeTemp(fs::temp_directory_path()); }
    void TearDown() override {
        // With an error code remove_all reports trouble without throwing, and it removes links
        // without following them.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static fs::path MakeTemp(const fs::path& base) {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string of
        // our own. It also creates the folder, which leaves no gap in which another process could
        // take the name.
        std::string pattern = (base / "qs-fileops-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        return made ? fs::path(made) : base;
    }
    // Creates missing parent folders first, so a test can build a deep tree just by naming its
    // files. The stream closes at the end of the statement, and the text is on file for the next
    // call.
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty text, so comparing with non-empty text also
    // proves that the file exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // symlink_status looks at the entry itself, where status would follow the link and describe
    // its target.
    static bool IsLink(const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }

    fs::path root;
};

// Gives null when no entry has the name. The pointer leads into the listing and is valid only as
// long as that is.
const engine::FolderEntry* Find(const engine::FolderListing& l, const std::string& name) {
    for (const auto& e : l.entries)
        if (e.name == name) return &e;
    return nullptr;
}

TEST_F(TempTree, ListingShowsKindsSizesTimesAndDoesNotFollowLinkedFolders) {
    Write(root / "a.txt", "hello");
    Write(root / "sub" / "inner.wav", "123");
    fs::create_directory_symlink(root / "sub", root / "linkdir");
    fs::create_symlink(root / "a.txt", root / "linkfile.txt");
    fs::create_symlink(root / "missing", root / "dangling");
    // The first time is the last access, the second the last change. A fixed value lets the
    // listing's time be compared exactly.
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / "a.txt").c_str(), times, 0), 0);

    const auto listing = engine::ListFolder(root);
    ASSERT_TRUE(listing.result) << listing.result.error;
    std::vector<std::string> names;
    for (const auto& e : listing.entries) names.push_back(e.name);
    // Entries come sorted by name with folders and files mixed: "sub" is last although it is a
    // folder.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "dangling", "linkdir", "linkfile.txt", "sub"}));

    const auto* a = Find(listing, "a.txt");
    EXPECT_EQ(a->kind, EntryKind::File);
    EXPECT_EQ(a->size, 5u);
    EXPECT_EQ(a->path, root / "a.txt");
    EXPECT_EQ(std::chrono::system_clock::to_time_t(a->modified), 1'600'000'000);
    // The test cannot choose the creation time, so it only checks that one was filled in.
    EXPECT_GT(a->created.time_since_epoch().count(), 0);
    EXPECT_EQ(Find(listing, "sub")->kind, EntryKind::Folder);
    // A linked folder is never a folder to go into.
    EXPECT_EQ(Find(listing, "linkdir")->kind, EntryKind::Other);
    EXPECT_TRUE(Find(listing, "linkdir")->symlink);
    EXPECT_EQ(Find(listing, "linkfile.txt")->kind, EntryKind::File);
    // A link to a file shows its target's kind and size: the 5 bytes of "hello", not the length of
    // the link's path.
    EXPECT_EQ(Find(listing, "linkfile.txt")->size, 5u);
    EXPECT_EQ(Find(listing, "dangling")->kind, EntryKind::Other);

    // The pattern is held against the entry's own name, so the link counts by "linkfile.txt" and
    // not by what it points to.
    const auto texts = engine::ListFolder(root, "*.txt");
    ASSERT_EQ(texts.entries.size(), 2u);
    EXPECT_EQ(texts.entries[0].name, "a.txt");
    EXPECT_EQ(texts.entries[1].name, "linkfile.txt");
}

TEST_F(TempTree, ListingsNeverShowTheWritersTemporaryFiles) {
    Write(root / "song.tqm", "mine");
    Write(root / "song.tqm.Ab3dEf9hIj.tmp", "half a song");
    Write(root / "notes.tmp", "mine");
    std::vector<std::string> names;
    for (const auto& e : engine::ListFolder(root).entries) names.push_back(e.name);
    // Ending in ".tmp" is not enough to be hidden: the user's notes.tmp stays, while the name with
    // the extra random-looking part before ".tmp" is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"notes.tmp", "song.tqm"}));
}

TEST_F(TempTree, ListingAMissingFolderIsAnError) {
    const auto listing = engine::ListFolder(root / "nope");
    EXPECT_FALSE(listing.result.ok);
    // The error text has to name the folder, so that a message made from it tells the user which
    // one failed.
    EXPECT_NE(listing.result.error.find("nope"), std::string::npos);
    EXPECT_TRUE(listing.entries.empty());
}

TEST_F(TempTree, NothingEverOverwritesAnExistingName) {
    struct Case {
        const char* what;
        std::function<FileResult(const fs::path& src, const fs::path& dst)> op;
        bool sourceIsFolder;
    };
    // Each operation is wrapped to take the same two paths. A rename needs only the last part of
    // dst, which works because src and dst share a folder; creating a folder ignores src.
    const std::vector<Case> cases = {
        {"move file", [](auto& s, auto& d) { return engine::MoveEntry(s, d); }, false},
        {"move folder", [](auto& s, auto& d) { return engine::MoveEntry(s, d); }, true},
        {"rename file", [](auto& s, auto& d) { return engine::RenameEntry(s, d.filename().string()); }, false},
        {"rename folder", [](auto& s, auto& d) { return engine::RenameEntry(s, d.filename().string()); }, true},
        {"copy file", [](auto& s, auto& d) { return engine::CopyEntry(s, d); }, false},
        {"copy folder", [](auto& s, auto& d) { return engine::CopyEntry(s, d); }, true},
        {"create folder", [](auto&, auto& d) { return engine::CreateFolder(d); }, true},
    };
    for (const auto& c : cases) {
        for (bool targetIsFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (targetIsFolder ? " onto a folder" : " onto a file"));
            // A fresh folder for each of the 14 runs (seven operations, two kinds of target) keeps
            // a failure in one from upsetting the next.
            const fs::path dir = MakeTemp(root);
            const fs::path src = dir / "src";
            const fs::path dst = dir / "dst";
            if (c.sourceIsFolder) Write(src / "s.txt", "source");
            else Write(src, "source");
            if (targetIsFolder) Write(dst / "d.txt", "target");
            else Write(dst, "target");

            // The system's plain rename replaces an existing file without a word, so the refusal
            // tested here has to be asked for explicitly.
            const FileResult r = c.op(src, dst);
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.error.empty());
            EXPECT_EQ(Read(targetIsFolder ? dst / "d.txt" : dst), "target");
            EXPECT_EQ(Read(c.sourceIsFolder ? src / "s.txt" : src), "source");
            if (targetIsFolder) {
                // Guards against merging: a folder moved or copied onto an existing one must not
                // drop its files into it.
                EXPECT_FALSE(fs::exists(dst / "s.txt"));
            }
        }
    }
}

TEST_F(TempTree, MoveRenameAndCreateFolder) {
    Write(root / "a.wav", "aa");
    Write(root / "Drums" / "k.wav", "kick");
    ASSERT_TRUE(engine::CreateFolder(root / "Recordings"));
    EXPECT_TRUE(fs::is_directory(root / "Recordings"));

    // The second path is the entry's full new name, not the folder to put it in.
    ASSERT_TRUE(engine::MoveEntry(root / "a.wav", root / "Recordings" / "a.wav"));
    EXPECT_FALSE(fs::exists(root / "a.wav"));
    EXPECT_EQ(Read(root / "Recordings" / "a.wav"), "aa");

    ASSERT_TRUE(engine::RenameEntry(root / "Drums", "Beats"));
    EXPECT_EQ(Read(root / "Beats" / "k.wav"), "kick");
    EXPECT_FALSE(fs::exists(root / "Drums"));

    // A move of a link moves the link, not what it points to.
    fs::create_directory_symlink(root / "Beats", root / "link");
    ASSERT_TRUE(engine::MoveEntry(root / "link", root / "Recordings" / "link"));
    EXPECT_TRUE(IsLink(root / "Recordings" / "link"));
    EXPECT_EQ(Read(root / "Beats" / "k.wav"), "kick");

    // Only the last folder of a path is created, so a missing parent is an error.
    EXPECT_FALSE(engine::CreateFolder(root / "no" / "such" / "parent"));
    EXPECT_FALSE(engine::MoveEntry(root / "gone.wav", root / "there.wav"));
}

TEST_F(TempTree, RenameTakesOnlyOnePlainName) {
    Write(root / "x" / "f.txt", "f");
    // Names that are empty, mean a folder itself or its parent, or contain a slash are refused.
    // Otherwise "../f.txt" would turn a rename into a move one level up, which the check after the
    // loop looks for.
    for (const std::string bad : {"", ".", "..", "../f.txt", "a/b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::RenameEntry(root / "x" / "f.txt", bad));
        EXPECT_EQ(Read(root / "x" / "f.txt"), "f");
    }
    EXPECT_FALSE(fs::exists(root / "f.txt"));
}

TEST_F(TempTree, AFolderNeverGoesInsideItself) {
    Write(root / "Drums" / "k.wav", "kick");
    // Neither target exists yet, so these refusals come from the place and not from a taken name.
    // Without them a copy could keep finding its own output. The check must compare whole path
    // parts: "Drums (0)" beside "Drums" starts with the same letters but is a valid target, as
    // shown below.
    EXPECT_FALSE(engine::CopyEntry(root / "Drums", root / "Drums" / "Drums (0)"));
    EXPECT_FALSE(engine::MoveEntry(root / "Drums", root / "Drums" / "inner"));
    EXPECT_FALSE(fs::exists(root / "Drums" / "Drums (0)"));
    EXPECT_EQ(Read(root / "Drums" / "k.wav"), "kick");
    // Beside itself is fine.
    ASSERT_TRUE(engine::CopyEntry(root / "Drums", root / "Drums (0)"));
    EXPECT_EQ(Read(root / "Drums (0)" / "k.wav"), "kick");
}

TEST_F(TempTree, CopyOfAFolderCopiesEverythingAndLinksAsLinks) {
    Write(root / "outside" / "big.wav", "outside data");
    Write(root / "Pack" / "a.wav", "a");
    Write(root / "Pack" / "deep" / "b.wav", "b");
    fs::create_directory_symlink(root / "outside", root / "Pack" / "linked");
    // Mode 0640 differs from what a new file usually gets, so finding it on the copy shows that
    // the permissions were carried over.
    ASSERT_EQ(chmod((root / "Pack" / "a.wav").c_str(), 0640), 0);

    ASSERT_TRUE(engine::CopyEntry(root / "Pack", root / "Copy"));
    EXPECT_EQ(Read(root / "Copy" / "a.wav"), "a");
    EXPECT_EQ(Read(root / "Copy" / "deep" / "b.wav"), "b");
    EXPECT_TRUE(IsLink(root / "Copy" / "linked"));
    // The copied link still leads to the original folder outside Pack; its contents were not
    // copied in its place.
    EXPECT_EQ(fs::read_symlink(root / "Copy" / "linked"), root / "outside");
    EXPECT_EQ(fs::status(root / "Copy" / "a.wav").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The original is untouched.
    EXPECT_EQ(Read(root / "Pack" / "a.wav"), "a");

    ASSERT_TRUE(engine::CopyEntry(root / "Pack" / "a.wav", root / "one.wav"));
    EXPECT_EQ(Read(root / "one.wav"), "a");
    EXPECT_FALSE(engine::CopyEntry(root / "none.wav", root / "two.wav"));
    // A copy with no source must fail before it leaves an empty target file.
    EXPECT_FALSE(fs::exists(root / "two.wav"));
}

TEST_F(TempTree, AFailedCopyLeavesNoPartCopyBehind) {
    Write(root / "Pack" / "a.wav", "a");
    Write(root / "Pack" / "deep" / "b.wav", "b");
    // A pipe is neither file, folder nor link, and opening one to read waits for a writer. A copy
    // that treated it as a file would hang.
    ASSERT_EQ(mkfifo((root / "Pack" / "zz-pipe").c_str(), 0600), 0);  // copied last, and refused

    const FileResult r = engine::CopyEntry(root / "Pack", root / "Copy");
    EXPECT_FALSE(r.ok);
    // The error names the entry that stopped the copy, not just the folder that was asked for.
    EXPECT_NE(r.error.find("zz-pipe"), std::string::npos);
    // The whole target goes, including what had been copied before the pipe was reached.
    EXPECT_FALSE(fs::exists(root / "Copy"));
    EXPECT_EQ(Read(root / "Pack" / "deep" / "b.wav"), "b");
}

TEST_F(TempTree, DeleteRemovesALinkAndNeverItsTarget) {
    Write(root / "target" / "keep.wav", "keep");
    Write(root / "file.wav", "keep too");
    fs::create_directory_symlink(root / "target", root / "linkdir");
    fs::create_symlink(root / "file.wav", root / "linkfile");
    Write(root / "doomed" / "x.wav", "x");
    Write(root / "doomed" / "sub" / "y.wav", "y");
    // This link sits deep inside a folder to be deleted: the recursion must remove the link and
    // not go through it into "target".
    fs::create_directory_symlink(root / "target", root / "doomed" / "sub" / "escape");

    ASSERT_TRUE(engine::DeleteEntry(root / "linkdir"));
    ASSERT_TRUE(engine::DeleteEntry(root / "linkfile"));
    // A trailing slash names the link too, not the folder it points to.
    fs::create_directory_symlink(root / "target", root / "linkdir2");
    ASSERT_TRUE(engine::DeleteEntry(root.string() + "/linkdir2/"));
    ASSERT_TRUE(engine::DeleteEntry(root / "doomed"));

    // Asks about the link itself. A plain exists follows it, so a link left behind with its target
    // deleted would wrongly look gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linkdir")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linkfile")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linkdir2")));
    EXPECT_FALSE(fs::exists(root / "doomed"));
    EXPECT_EQ(Read(root / "target" / "keep.wav"), "keep");
    EXPECT_EQ(Read(root / "file.wav"), "keep too");

    // Deleting something already gone is a failure and not a silent success, and the file system's
    // root is refused outright.
    EXPECT_FALSE(engine::DeleteEntry(root / "doomed"));
    EXPECT_FALSE(engine::DeleteEntry("/"));
}

// A move to another file system copies and then deletes; it needs a second file system, which
// /dev/shm usually is.
TEST_F(TempTree, MoveAcrossFileSystemsCopiesThenDeletes) {
    struct stat a, b;
    // Different device numbers mean different file systems, between which a plain rename is
    // impossible. If either place cannot be examined, or both are on one device, there is nothing
    // to test.
    if (stat("/dev/shm", &b) != 0 || stat(root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // This folder lies outside root, so TearDown does not reach it and the test removes it itself
    // at the end.
    const fs::path other = MakeTemp("/dev/shm");
    Write(root / "Take" / "t.wav", "take");
    // The link's target is relative, so it still finds t.wav after both have moved together.
    fs::create_symlink("t.wav", root / "Take" / "l.wav");
    Write(root / "f.wav", "file");
    Write(other / "taken.wav", "there");

    EXPECT_TRUE(engine::MoveEntry(root / "Take", other / "Take"));
    EXPECT_TRUE(engine::MoveEntry(root / "f.wav", other / "f.wav"));
    EXPECT_FALSE(engine::MoveEntry(other / "f.wav", root / "Take2" / "f.wav"));  // no such folder
    Write(root / "g.wav", "g");
    // A taken name is refused across file systems too, and the source must survive: g.wav and
    // taken.wav are both read again below.
    EXPECT_FALSE(engine::MoveEntry(root / "g.wav", other / "taken.wav"));

    EXPECT_EQ(Read(other / "Take" / "t.wav"), "take");
    EXPECT_TRUE(IsLink(other / "Take" / "l.wav"));
    EXPECT_EQ(Read(other / "f.wav"), "file");
    EXPECT_EQ(Read(other / "taken.wav"), "there");
    EXPECT_EQ(Read(root / "g.wav"), "g");
    // The sources are gone, which shows that these were moves and not just copies.
    EXPECT_FALSE(fs::exists(root / "Take"));
    EXPECT_FALSE(fs::exists(root / "f.wav"));
    fs::remove_all(other);
}

TEST_F(TempTree, DriveListNamesRootHomeDataAndRemovableMedia) {
    // The places are handed in, so the list can be tested on a made-up tree whatever this machine
    // has mounted.
    engine::DrivePlaces places;
    places.root = root / "sys";
    places.home = root / "home";
    places.data = root / "home";  // the same folder is listed once
    places.user = "ann";
    places.media = root / "media";
    places.runMedia = root / "run-media";  // missing: nothing from there
    places.mnt = root / "mnt";
    for (auto p : {places.root, places.home, places.media / "ann" / "USB", places.media / "bob" / "Other",
                   places.mnt / "disk"})
        fs::create_directories(p);
    Write(places.mnt / "note.txt", "not a drive");

    const auto drives = engine::DriveList(places);
    // Four remain: root, home, ann's USB and the disk under mnt. The data folder repeats home,
    // bob's medium belongs to another user, and note.txt is not a folder. The order is fixed as
    // well.
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].kind, engine::DriveKind::Root);
    EXPECT_EQ(drives[0].path, places.root);
    EXPECT_EQ(drives[1].kind, engine::DriveKind::Home);
    EXPECT_EQ(drives[2].kind, engine::DriveKind::Removable);
    EXPECT_EQ(drives[2].path, places.media / "ann" / "USB");
    EXPECT_EQ(drives[3].path, places.mnt / "disk");

    // On the real machine only the start can be foretold: at least two places, with "/" first.
    const auto real = engine::DriveList(engine::DefaultDrivePlaces(root));
    ASSERT_GE(real.size(), 2u);
    EXPECT_EQ(real.front().path, fs::path("/"));
}

}  // namespace
