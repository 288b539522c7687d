#pragma once
// The script driver of headless runs: a plain text file, one command a line.
//
//   wait SECONDS          run frames until the virtual clock has advanced that long
//   frames N              run N frames
//   tap OBJECT            press and release on the object (a name, or names joined by "/";
//                         blanks are part of the name: tap Row 0/Cell 3)
//   press OBJECT / release OBJECT
//   drag OBJECT DX DY     drag from the object's centre by DX, DY canvas units
//   set OBJECT VALUE      change a control as a user would (the value is the rest of the line;
//                         quote an object whose name has blanks: set "Create Mode" on):
//                         slider value, toggle on/off, dropdown option text, input text
//   screenshot FILE.png   write the screen as a PNG picture (another file ending is refused)
//   log FILE              write the log so far
//   record FILE.wav       start writing the final audio mix ... stoprecord; the file is created
//                         at once (a missing or unwritable folder fails here), a recording still
//                         running when the script ends or quits is finished then, and frames lost
//                         on the way make it fail
//   key NAME              press and release a named key (a to z, 0 to 9, left, right, up, down,
//                         space, return, escape, backspace, delete, home, end), with "shift+"
//                         or "ctrl+" before it for a held modifier: key shift+left, key ctrl+c
//   type TEXT             type the rest of the line into the input field being edited
//   pinch OBJECT FACTOR   two fingers on the object move apart (FACTOR > 1) or together
//   seed N                seed the app's random source (a whole number from 0)
//   wait until OBJECT     run frames until the object is shown and can take a touch (its window
//                         no longer slides, no other object lies over it), for at most 10 s
//   wait SECONDS until OBJECT    the same with another time limit
//   close                 close the window as the window manager does: the app quits, or asks
//                         about unsaved changes first (its answer ends the run or not)
//   quit
// Blank lines and lines starting with "#" are skipped. An unknown command stops the run before
// anything runs; an unknown object stops it when reached. Both give a non-zero exit. A quit
// signal (Ctrl+C, SIGTERM) ends the script as `quit` does, with the exit status 128 + its number.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;  // the words after the verb
    std::string object;              // the object a command acts on
    std::string rest;                // everything after the verb (after the object, for set)
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when the whole script is valid
};

ParsedScript ParseScript(std::string_view text);

// What the driver needs of the app. Each action returns an empty string on success, else an
// error message.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void RunFrames(int count) = 0;
    virtual double FrameSeconds() const = 0;
    // The signal that asked the app to quit (SIGINT, SIGTERM), or 0. The script stops at it as
    // at `quit`, and the run exits with 128 + its number.
    virtual int StopSignal() const { return 0; }
    virtual engine::Object* Resolve(std::string_view path) = 0;
    // Whether a tap on the shown object now reaches it: an empty string when it does, else why
    // not (it moves, another object takes the touch). `wait until` waits for it.
    virtual std::string TouchReadiness(engine::Object& target);
    virtual std::string Tap(engine::Object& target) = 0;
    virtual std::string Press(engine::Object& target) = 0;
    virtual std::string Release(engine::Object& target) = 0;
    virtual std::string Drag(engine::Object& target, float dx, float dy) = 0;
    virtual std::string Set(engine::Object& target, const std::string& value) = 0;
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual std::string WriteLog(const std::string& file) = 0;
    virtual std::string StartRecording(const std::string& file) = 0;
    virtual std::string StopRecording() = 0;
    // Keys and text: `key` is a name as KeyChordFromName reads it.
    virtual std::string Key(const std::string& key) = 0;
    virtual std::string Type(const std::string& text) = 0;
    virtual std::string Pinch(engine::Object& target, float factor) = 0;
    virtual void Seed(unsigned long long seed) = 0;
    // The window manager's close; true when the app quits. Whether a quit was asked for since
    // (a close confirmed later); either ends the run.
    virtual bool CloseWindow() { return true; }
    virtual bool QuitRequested() const { return false; }
};

class ScriptDriver {
public:
    explicit ScriptDriver(ScriptHost& host) : host_(host) {}
    // Runs the commands; returns the process exit code (0 on success). Errors are logged.
    int Run(const ParsedScript& script);
    int RunText(std::string_view text) { return Run(ParseScript(text)); }

private:
    std::string Execute(const ScriptCommand& c, bool& quit);
    // The commands of keys, text, two fingers, the random seed and waiting for an object.
    std::string ExecuteInput(const ScriptCommand& c, bool& handled);
    std::string WaitUntilShown(const ScriptCommand& c);
    ScriptHost& host_;
    bool recording_ = false;  // a `record` succeeded and no `stoprecord` has followed
};
