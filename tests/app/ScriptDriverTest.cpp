// The script driver: parsing, dispatch to the app, and its errors.
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

// Records what the driver asked for.
class FakeHost : public ScriptHost {
public:
    engine::Runtime rt;
    // Tapped, dragged and otherwise addressed objects appear here by their own name, not by the
    // path in the script. Frames run are not listed, they go into the sum below.
    std::vector<std::string> calls;
    int frames = 0;

    // "Ok" and "Cell 3" are children, so scripts can name them by path. "Row 0", "Cell 3" and
    // "Create Mode" contain a space, which makes the driver tell the end of a name from the next
    // argument.
    FakeHost() {
        auto& w = rt.CreateObject("Window");
        rt.CreateObject("Ok", &w);
        rt.CreateObject("Cell 3", &rt.CreateObject("Row 0"));
        rt.CreateObject("Create Mode");
    }
    void RunFrames(int count) override { frames += count; }
    // Turns seconds into frames for the wait command: at 60 frames a second, "wait 0.5" comes to
    // 30 frames.
    double FrameSeconds() const override { return 1.0 / 60; }
    // Gives null for a name that is not in the runtime, which the driver reports as "no object
    // named". An inactive object is still found.
    engine::Object* Resolve(std::string_view path) override { return rt.FindPath(path); }
    std::string Tap(engine::Object& o) override { return Note("tap " + o.Name()); }
    std::string Press(engine::Object& o) override { return Note("press " + o.Name()); }
    std::string Release(engine::Object& o) override { return Note("release " + o.Name()); }
    std::string Drag(engine::Object& o, float dx, float dy) override {
        // The casts drop any fraction, so the expected strings stay short: -20.0 is noted as
        // "-20".
        return Note("drag " + o.Name() + " " + std::to_string(int(dx)) + " " + std::to_string(int(dy)));
    }
    std::string Set(engine::Object& o, const std::string& v) override { return Note("set " + o.Name() + "=" + v); }
    std::string Screenshot(const std::string& f) override { return Note("screenshot " + f); }
    std::string WriteLog(const std::string& f) override { return Note("log " + f); }
    std::string StartRecording(const std::string& f) override { return Note("record " + f); }
    std::string StopRecording() override { return Note("stoprecord"); }
    std::string Key(const std::string& k) override { return Note("key " + k); }
    std::string Type(const std::string& t) override { return Note("type " + t); }
    std::string Pinch(engine::Object& o, float f) override { return Note("pinch " + o.Name() + " " + std::to_string(f)); }
    void Seed(unsigned long long n) override { Note("seed " + std::to_string(n)); }

private:
    // The empty string it returns stands for success, so no fake action ever ends a script. The
    // errors the tests expect therefore come from the driver itself.
    std::string Note(std::string s) {
        calls.push_back(std::move(s));
        return {};
    }
};

}  // namespace

TEST(ScriptDriver, RunsEachCommandInOrder) {
    FakeHost host;
    ScriptDriver driver(host);
    // The text mixes a Windows line end, an indented comment, and spaces around a value, which are
    // dropped. An object path with a space needs no quotes before numbers or at the end of a line,
    // but set needs them, because its value is free text too.
    int code = driver.RunText(
        "wait 0.5\n"
        "frames 4\r\n"
        "  # indented comment\n"
        "tap Window/Ok\n"
        "press Ok\nrelease Ok\n"
        "drag Ok 10 -20\n"
        "set Ok  Save Project  \n"
        "screenshot shot.png\nlog out.txt\nrecord mix.wav\nstoprecord\n"
        "tap Row 0/Cell 3\n"
        "drag Row 0/Cell 3 5 6\n"
        "set \"Create Mode\" on\n"
        "quit\n"
        "tap Ok\n");
    EXPECT_EQ(code, 0);
    // 0.5 s at 60 frames a second is 30 frames, and the frames command adds 4.
    EXPECT_EQ(host.frames, 34);
    // "tap Window/Ok" is noted as "tap Ok". The tap after quit is missing, since quit ends the
    // script with code 0.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tap Ok", "press Ok", "release Ok", "drag Ok 10 -20",
                                                    "set Ok=Save Project", "screenshot shot.png", "log out.txt",
                                                    "record mix.wav", "stoprecord", "tap Cell 3", "drag Cell 3 5 6",
                                                    "set Create Mode=on"}));
}

TEST(ScriptDriver, RejectsBadScriptsBeforeRunningAnything) {
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"wait 1\njump Ok\n", "script line 2: unknown command \"jump\""},
             {"tap\n", "script line 1: wrong number of arguments for \"tap\""},
             {"drag Ok 1\n", "script line 1: wrong number of arguments for \"drag\""},
             {"quit now\n", "script line 1: wrong number of arguments for \"quit\""},
             {"set \"Create Mode on\n", "script line 1: unclosed quote"},
             {"set \"Create Mode\"\n", "script line 1: set needs an object and a value"},
         }) {
        FakeHost host;
        // The capture has to exist before the script runs, or the error would be logged without
        // being caught.
        engine::LogCapture log;
        EXPECT_EQ(ScriptDriver(host).RunText(c.text), 2) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        EXPECT_EQ(host.frames, 0);
    }
}

TEST(ScriptDriver, SkipsAByteOrderMarkAtTheStart) {
    FakeHost host;
    // The hex escape ends at the "w" because that is no hex digit. A script starting with a letter
    // from a to f, such as "frames", would be swallowed into the last byte. The frames are 60 for
    // the second plus 2.
    EXPECT_EQ(ScriptDriver(host).RunText("\xEF\xBB\xBFwait 1\nframes 2\n"), 0);
    EXPECT_EQ(host.frames, 62);
}

// Code 1 means the script was well formed but a command failed while running. Lines before it have
// taken effect and later ones do not run: the first case stops with 2 frames, not 7.
TEST(ScriptDriver, StopsAtAnUnknownObjectOrABadNumber) {
    struct Case {
        std::string text;
        std::string error;
        int framesRun;
    };
    // 40000000 s would be 2400000000 frames, more than a 32-bit int holds. The 400 nines are
    // beyond the range of a double, so they are refused as no number instead of as too long.
    for (const Case& c : std::vector<Case>{
             {"frames 2\ntap Nowhere\nframes 5\n", "script line 2: no object named \"Nowhere\"", 2},
             {"wait soon\n", "script line 1: wait needs a number of seconds, got \"soon\"", 0},
             {"wait 1e3\n", "script line 1: wait needs a number of seconds, got \"1e3\"", 0},
             {"frames 2.5\n", "script line 1: frames needs a whole number, got \"2.5\"", 0},
             // Longer than a run may be: refused, never wrapped round to no frames at all.
             {"wait 40000000\n", "script line 1: wait is at most 1666667 seconds, got \"40000000\"", 0},
             {"frames 2\nwait " + std::string(400, '9') + "\n", "script line 2: wait needs a number of seconds, got \"" + std::string(400, '9') + "\"", 2},
             {"frames 100000001\n", "script line 1: frames needs a whole number, got \"100000001\"", 0},
             {"drag Ok x 1\n", "script line 1: drag needs two numbers, got \"x\" \"1\"", 0},
         }) {
        FakeHost host;
        engine::LogCapture log;
        EXPECT_EQ(ScriptDriver(host).RunText(c.text), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        EXPECT_EQ(host.frames, c.framesRun);
    }
}

TEST(ScriptDriver, KeysTextPinchSeedAndWaitUntilReachTheHost) {
    FakeHost host;
    host.rt.FindPath("Ok")->SetActive(false);
    ScriptDriver driver(host);
    // "Ok" shows up after 3 frames.
    int code = driver.RunText(
        "key shift+left\n"
        "type  two  words \n"
        "pinch Row 0/Cell 3 1.5\n"
        "seed 42\n"
        "frames 3\n");
    ASSERT_EQ(code, 0);
    // Spaces inside typed text are kept while those at its ends go. The six decimals of the pinch
    // factor come from std::to_string.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key shift+left", "type two  words", "pinch Cell 3 1.500000", "seed 42"}));

    host.rt.FindPath("Ok")->SetActive(true);
    // Drops the 3 frames of the first script, so the check below counts the second one alone.
    host.frames = 0;
    EXPECT_EQ(driver.RunText("wait until Window/Ok\n"), 0);
    EXPECT_EQ(host.frames, 0) << "an object already shown waits for nothing";
}

// Without a number the limit is 10 s, or 600 frames. An object that does not exist is waited for
// like a hidden one, unlike in a tap, where it fails at once.
TEST(ScriptDriver, WaitUntilGivesUpAtItsTimeLimit) {
    struct Case {
        std::string text;
        int frames;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"wait until Window/Ok\n", 600, "script line 1: \"Window/Ok\" was not shown within 10 s"},
             {"wait 0.5 until Ok\n", 30, "script line 1: \"Ok\" was not shown within 0.5 s"},
             {"wait 2 until Nowhere At All\n", 120, "script line 1: \"Nowhere At All\" was not shown within 2 s"},
         }) {
        FakeHost host;
        // Hidden, the object can still be found by its path but does not count as shown, so the
        // wait runs to its limit.
        host.rt.FindPath("Ok")->SetActive(false);
        engine::LogCapture log;
        EXPECT_EQ(ScriptDriver(host).RunText(c.text), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        EXPECT_EQ(host.frames, c.frames) << c.text;
    }
}

// A wrong argument count gives code 2 before anything runs, a bad value gives code 1 when its line
// is reached. Minus one must be refused as a seed because the host takes an unsigned number, where
// it would turn into a huge one.
TEST(ScriptDriver, RefusesBadKeysFactorsSeedsAndWaits) {
    struct Case {
        std::string text;
        std::string error;
        int code;
    };
    for (const Case& c : std::vector<Case>{
             {"key f13\n", "script line 1: no key named \"f13\"", 1},
             {"key a b\n", "script line 1: wrong number of arguments for \"key\"", 2},
             {"pinch Ok\n", "script line 1: wrong number of arguments for \"pinch\"", 2},
             {"pinch Ok 0\n", "script line 1: pinch needs a factor above 0 (and up to 100), got \"0\"", 1},
             {"pinch Nowhere 2\n", "script line 1: no object named \"Nowhere\"", 1},
             {"seed -1\n", "script line 1: seed needs a whole number, got \"-1\"", 1},
             {"wait until\n", "script line 1: wrong number of arguments for \"wait\"", 2},
             {"wait 1 2\n", "script line 1: wrong number of arguments for \"wait\"", 2},
             {"wait soon until Ok\n", "script line 1: wait needs a number of seconds before \"until\", got \"soon\"", 1},
         }) {
        FakeHost host;
        engine::LogCapture log;
        EXPECT_EQ(ScriptDriver(host).RunText(c.text), c.code) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        // The fake would accept any key or factor, so an empty list shows that the driver stopped
        // the command before passing it on.
        EXPECT_TRUE(host.calls.empty()) << c.text;
    }
}
