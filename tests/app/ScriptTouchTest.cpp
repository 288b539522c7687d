// `wait until` in the real app: it returns when the object can take a touch, not while its
// window still slides in, so that the next tap lands.
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "support/AppFixture.h"
#include "workspace/WindowController.h"

using testing_support::AppFixture;

TEST(ScriptTouch, WaitUntilReturnsOnceTheWindowHasStoppedSlidingIn) {
    AppFixture f;
    ScriptDriver driver(f.app());
    WindowController& note = *f.app().Resolve("Note Window")->GetComponent<WindowController>();
    // To the front, then closed.
    ASSERT_EQ(driver.RunText("tap Dock Note\ntap Dock Note\nwait 1\n"), 0);
    ASSERT_FALSE(note.active);
    ASSERT_EQ(driver.RunText("tap Dock Note\nwait until \"Note Window Title Bar\"\n"), 0);
    EXPECT_TRUE(note.active);
    EXPECT_FALSE(note.moving);
    // Shown and still: the tap lands on what it names.
    EXPECT_EQ(driver.RunText("tap Note Window Help\n"), 0);
}
