// Share requests: headless runs record them and start nothing; the desktop's opener gets the
// file's folder as one argument whatever characters the path holds.

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

namespace {

TEST(Share, HeadlessOnlyRecords) {
    // The shared items are read through free functions rather than an object of this test, so the
    // list is emptied first: the sizes 1 and 2 expected below count from zero.
    engine::ClearSharedItems();
    ASSERT_FALSE(engine::ShareOnDesktop());
    const engine::ShareRequest request{"rec/Autotune.wav", "audio/wav", "Made with Quorlan Sorvane"};
    const auto item = engine::Share(request);
    EXPECT_FALSE(item.revealed);
    EXPECT_FALSE(item.onClipboard);

    const auto items = engine::SharedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].request.file, request.file);
    EXPECT_EQ(items[0].request.mimeType, "audio/wav");
    EXPECT_EQ(items[0].request.text, "Made with Quorlan Sorvane");
    // A relative file is resolved to an absolute path in the item, while the request keeps the
    // path as it was given.
    EXPECT_TRUE(items[0].absolutePath.is_absolute());
    EXPECT_EQ(items[0].absolutePath.filename(), "Autotune.wav");

    engine::Share({"/data/Recordings/b.wav", "audio/wav", ""});
    ASSERT_EQ(engine::SharedItems().size(), 2u);
    EXPECT_EQ(engine::SharedItems()[1].absolutePath, "/data/Recordings/b.wav");
    engine::ClearSharedItems();
    EXPECT_TRUE(engine::SharedItems().empty());
}

TEST(Share, RevealPassesTheFolderAsOneArgument) {
    struct Case {
        const char* file;
        const char* folder;
    };
    // The second folder holds spaces, a semicolon, a substitution and backticks, and is expected
    // back unquoted and unescaped, as one element of the argument list. The third checks that a
    // file directly under the root gives "/" and not an empty folder.
    for (const Case c : {Case{"/data/Recordings/Autotune.wav", "/data/Recordings"},
                         Case{"/tmp/my songs; rm -rf ~/$(x) `y`/a b.wav", "/tmp/my songs; rm -rf ~/$(x) `y`"},
                         Case{"/top.wav", "/"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(engine::RevealCommand(c.file), (std::vector<std::string>{"xdg-open", c.folder}));
    }
}

}  // namespace
