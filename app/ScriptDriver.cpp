/*
 * Turns script text into a list of commands, then plays that list against a ScriptHost.
 * ParseScript checks the text line by line before anything runs; at the first bad line it drops
 * the commands and leaves only an error. Run passes the commands one by one to Execute, which
 * offers each to ExecuteInput before trying its other verbs. An empty string means success on the
 * way back, and the first message stops the run. The driver remembers between commands only
 * whether a recording is running, so that Run can finish it however the script ended.
 */
#include "app/ScriptDriver.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/Keys.h"

namespace {

// Inclusive bounds on the words after a verb. Words are counted before quotes are looked at, so
// `tap "Row 0/Cell 3"` counts as three.
struct VerbRule {
    int minWords;
    int maxWords;  // -1: any
};

// A new verb needs an entry here and a branch in Execute or ExecuteInput. Without the entry the
// parser refuses it; without the branch it falls through to the object lookup at the end of
// Execute and fails there.
const std::map<std::string, VerbRule, std::less<>>& Verbs() {
    static const std::map<std::string, VerbRule, std::less<>> verbs = {
        {"wait", {1, -1}},      {"frames", {1, 1}},  {"tap", {1, -1}},   {"press", {1, -1}},
        {"release", {1, -1}},   {"drag", {3, -1}},   {"set", {2, -1}},   {"screenshot", {1, 1}},
        {"log", {1, 1}},        {"record", {1, 1}},  {"stoprecord", {0, 0}}, {"quit", {0, 0}},
        {"key", {1, 1}},        {"type", {1, -1}},   {"pinch", {2, -1}}, {"seed", {1, 1}},
        {"close", {0, 0}},
    };
    return verbs;
}

// Quotes do not group here: `"Create Mode" on` gives three words. Names with blanks are therefore
// cut from the raw text in ParseScript, not from this list.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // After trailing blanks, i is already at the end and j equals i, so no empty word is
        // added.
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// An object's name, without the quotes around it if it has them.
std::string Unquoted(std::string_view s) {
    // A lone quote mark is both the first and the last character; the length check keeps it as it
    // is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// The whole word must be the number.
bool ParseNumber(const std::string& word, double& out) {
    auto v = engine::ParseDecimal(word);
    if (v) out = *v;
    return v.has_value();
}

// The longest run a script may ask for in one command, in frames.
constexpr double kMaxFrames = 1e8;

// Letter case is ignored, so "Shot.PNG" passes. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which bytes outside ASCII can be.
bool HasPngSuffix(std::string_view file) {
    if (file.size() < 4) return false;
    std::string tail(file.substr(file.size() - 4));
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".png";
}

std::string Where(const ScriptCommand& c) { return "script line " + std::to_string(c.line) + ": "; }

}  // namespace

// Returns either all the commands or an error with no commands, never a part of the script. Empty
// text gives neither, which Run treats as a success.
ParsedScript ParseScript(std::string_view text) {
    ParsedScript out;
    // Editors may start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // The comparison includes the end so that a last line without a newline is read too. Having
    // read it, pos is set to size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // A file with CRLF line ends would otherwise keep the carriage return on its last word,
        // since the trimming below removes just blanks and tabs.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view trimmed = TrimLeft(line);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
        if (trimmed.empty() || trimmed.front() == '#') continue;

        ScriptCommand c;
        c.line = lineNo;
        size_t sp = trimmed.find_first_of(" \t");
        c.verb = std::string(trimmed.substr(0, sp));
        std::string_view after = sp == std::string_view::npos ? std::string_view() : TrimLeft(trimmed.substr(sp));
        c.words = Words(after);
        c.rest = std::string(after);
        auto it = Verbs().find(c.verb);
        if (it == Verbs().end()) {
            out.error = "script line " + std::to_string(lineNo) + ": unknown command \"" + c.verb + "\"";
            out.commands.clear();
            return out;
        }
        int n = static_cast<int>(c.words.size());
        // This check comes before the code that reads c.words[0], c.words[n - 1] or after.front():
        // the minimum counts guarantee that those exist.
        if (n < it->second.minWords || (it->second.maxWords >= 0 && n > it->second.maxWords)) {
            out.error = "script line " + std::to_string(lineNo) + ": wrong number of arguments for \"" + c.verb + "\"";
            out.commands.clear();
            return out;
        }
        if (c.verb == "screenshot" && !HasPngSuffix(c.words[0])) {
            out.error = "script line " + std::to_string(lineNo) + ": screenshot writes PNG pictures; the file name must end in .png, got \"" +
                        c.words[0] + "\"";
            out.commands.clear();
            return out;
        }
        if (c.verb == "tap" || c.verb == "press" || c.verb == "release") {
            c.object = Unquoted(after);
        } else if (c.verb == "drag") {
            // The last two words are the movement; the object is everything before them.
            std::string_view head = after;
            // Each pass removes the last word and the blanks before it: `Row 0/Cell 3 40 -10`
            // becomes `Row 0/Cell 3 40`, then `Row 0/Cell 3`.
            for (int k = 0; k < 2; ++k) {
                while (!head.empty() && head.back() != ' ' && head.back() != '\t') head.remove_suffix(1);
                while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
            }
            c.object = Unquoted(head);
            // The words are regrouped so that the movement is at indices 1 and 2 however many
            // blanks the name holds. n is still the old count here.
            c.words = {c.object, c.words[n - 2], c.words[n - 1]};
        } else if (c.verb == "pinch") {
            // The last word is the factor; the object is everything before it.
            std::string_view head = after;
            while (!head.empty() && head.back() != ' ' && head.back() != '\t') head.remove_suffix(1);
            while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
            c.object = Unquoted(head);
            c.words = {c.object, c.words[n - 1]};
        } else if (c.verb == "wait" && (n > 1 || c.words[0] == "until")) {
            // wait until OBJECT, wait SECONDS until OBJECT
            bool limited = c.words[0] != "until";
            // `wait 5 until Row 0` has its "until" at index 1 and needs three words or more; `wait
            // until Row 0` has it at index 0 and needs two. `wait 5 6` ends here as an error.
            if (n < (limited ? 3 : 2) || c.words[limited ? 1 : 0] != "until") {
                out.error = "script line " + std::to_string(lineNo) + ": wrong number of arguments for \"wait\"";
                out.commands.clear();
                return out;
            }
            std::string_view head = after;
            // Cuts off the words up to and including "until", leaving the name with its blanks. A
            // non-empty c.object is what later tells this form from a plain `wait SECONDS`.
            for (int k = 0; k < (limited ? 2 : 1); ++k) head = TrimLeft(head.substr(head.find_first_of(" \t")));
            c.object = Unquoted(head);
        } else if (c.verb == "set") {
            // A quoted name may hold blanks; the value is everything after the name.
            size_t end = after.front() == '"' ? after.find('"', 1) : after.find_first_of(" \t");
            if (after.front() == '"' && end == std::string_view::npos) {
                out.error = "script line " + std::to_string(lineNo) + ": unclosed quote";
                out.commands.clear();
                return out;
            }
            if (after.front() == '"') {
                c.object = std::string(after.substr(1, end - 1));
                // Steps past the closing quote. In `"Create Mode" on` the quote is found at 12,
                // the name is the 11 characters from 1, and the value is looked for from 13.
                ++end;
            } else {
                c.object = std::string(after.substr(0, end));
            }
            c.rest = end >= after.size() ? std::string() : std::string(TrimLeft(after.substr(end)));
            // `set "Create Mode"` passes the word count with two words but has no value, so it is
            // caught here.
            if (c.rest.empty()) {
                out.error = "script line " + std::to_string(lineNo) + ": set needs an object and a value";
                out.commands.clear();
                return out;
            }
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

// The exit code is 2 for a script that did not parse, 1 for a failed command or a recording that
// could not be finished, and 128 plus the signal's number when a signal ended the run.
int ScriptDriver::Run(const ParsedScript& script) {
    if (!script.error.empty()) {
        engine::Log::Error(script.error);
        return 2;
    }
    int exitCode = 0;
    for (const ScriptCommand& c : script.commands) {
        bool quit = false;
        std::string err = Execute(c, quit);
        if (!err.empty()) {
            engine::Log::Error(Where(c) + err);
            exitCode = 1;
            break;
        }
        if (quit || host_.QuitRequested()) break;
        if (host_.StopSignal() != 0) break;
    }
    // A recording still running when the script ends, quits or fails is finished, not lost.
    if (recording_) {
        recording_ = false;
        if (std::string err = host_.StopRecording(); !err.empty()) {
            engine::Log::Error("at the end of the script: " + err);
            exitCode = 1;
        }
    }
    // Checked after the recording is finished, and it takes the place of an earlier 1: SIGINT,
    // which is 2, gives 130.
    if (const int signal = host_.StopSignal(); signal != 0) {
        engine::Log::Info("The run was asked to end (signal " + std::to_string(signal) + ")");
        return 128 + signal;
    }
    return exitCode;
}

std::string ScriptDriver::Execute(const ScriptCommand& c, bool& quit) {
    const std::string& v = c.verb;
    if (v == "quit") {
        quit = true;
        return {};
    }
    if (v == "close") {
        quit = host_.CloseWindow();
        return {};
    }
    bool handled = false;
    // This has to come before the plain `wait` below, which would try to read "until" as a number.
    // When handled is set, the result is returned even if it is empty, as that is the success.
    if (std::string err = ExecuteInput(c, handled); handled) return err;
    if (v == "wait") {
        double s = 0;
        if (!ParseNumber(c.words[0], s) || s < 0) return "wait needs a number of seconds, got \"" + c.words[0] + "\"";
        const double frames = std::round(s / host_.FrameSeconds());
        // Written as a negation so that a NaN is refused too. It must precede the cast, because
        // converting a double outside int's range is undefined; 1e8 fits.
        if (!(frames <= kMaxFrames)) return "wait is at most " + engine::FormatGeneral(kMaxFrames * host_.FrameSeconds()) + " seconds, got \"" + c.words[0] + "\"";
        host_.RunFrames(static_cast<int>(frames));
        return {};
    }
    if (v == "frames") {
        double n = 0;
        if (!ParseNumber(c.words[0], n) || n < 0 || n != std::floor(n) || n > kMaxFrames)
            return "frames needs a whole number, got \"" + c.words[0] + "\"";
        host_.RunFrames(static_cast<int>(n));
        return {};
    }
    if (v == "screenshot") return host_.Screenshot(c.words[0]);
    if (v == "log") return host_.WriteLog(c.words[0]);
    if (v == "record") {
        std::string err = host_.StartRecording(c.words[0]);
        if (err.empty()) recording_ = true;
        return err;
    }
    if (v == "stoprecord") {
        // Cleared whether or not the stop succeeds, so Run does not stop the same recording a
        // second time.
        recording_ = false;
        return host_.StopRecording();
    }

    // The name is looked up when the command is reached, so it can refer to an object that an
    // earlier command brought up.
    engine::Object* target = host_.Resolve(c.object);
    if (!target) return "no object named \"" + c.object + "\"";
    if (v == "tap") return host_.Tap(*target);
    if (v == "press") return host_.Press(*target);
    if (v == "release") return host_.Release(*target);
    if (v == "set") return host_.Set(*target, c.rest);
    if (v == "drag") {
        double dx = 0, dy = 0;
        if (!ParseNumber(c.words[1], dx) || !ParseNumber(c.words[2], dy))
            return "drag needs two numbers, got \"" + c.words[1] + "\" \"" + c.words[2] + "\"";
        return host_.Drag(*target, static_cast<float>(dx), static_cast<float>(dy));
    }
    return "unhandled command \"" + v + "\"";
}

std::string ScriptDriver::ExecuteInput(const ScriptCommand& c, bool& handled) {
    const std::string& v = c.verb;
    handled = true;
    if (v == "wait" && !c.object.empty()) return WaitUntilShown(c);
    if (v == "key") {
        if (!engine::KeyChordFromName(c.words[0])) return "no key named \"" + c.words[0] + "\"";
        return host_.Key(c.words[0]);
    }
    if (v == "type") return host_.Type(c.rest);
    if (v == "seed") {
        unsigned long long n = 0;
        const std::string& w = c.words[0];
        auto r = std::from_chars(w.data(), w.data() + w.size(), n);
        // from_chars stops at the first character it cannot use, so `12x` is caught by the pointer
        // check. An unsigned target takes no sign, which refuses `-1`, and a number too large for
        // it sets ec.
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return "seed needs a whole number, got \"" + w + "\"";
        host_.Seed(n);
        return {};
    }
    if (v == "pinch") {
        double factor = 0;
        if (!ParseNumber(c.words[1], factor) || factor <= 0 || factor > 100)
            return "pinch needs a factor above 0 (and up to 100), got \"" + c.words[1] + "\"";
        engine::Object* target = host_.Resolve(c.object);
        if (!target) return "no object named \"" + c.object + "\"";
        return host_.Pinch(*target, static_cast<float>(factor));
    }
    handled = false;
    return {};
}

// Looks first and runs a frame afterwards, so a limit of 0 still looks once, and a limit of N
// frames looks N + 1 times.
std::string ScriptDriver::WaitUntilShown(const ScriptCommand& c) {
    constexpr double kDefaultLimit = 10;
    double limit = kDefaultLimit;
    if (c.words[0] != "until" && (!ParseNumber(c.words[0], limit) || limit < 0 || limit > 1e6))
        return "wait needs a number of seconds before \"until\", got \"" + c.words[0] + "\"";
    long long frames = std::llround(limit / host_.FrameSeconds());
    std::string notReady;  // why the shown object could not take a touch yet
    for (long long i = 0;; ++i) {
        // Looked up afresh on each pass, because the frame in between may have created or
        // destroyed the object.
        engine::Object* o = host_.Resolve(c.object);
        if (o && o->ActiveInHierarchy()) {
            notReady = host_.TouchReadiness(*o);
            if (notReady.empty()) return {};
        }
        // Not a failure of the command: Run sees the same signal right after and turns it into the
        // exit code.
        if (host_.StopSignal() != 0) return {};
        if (i == frames) break;
        host_.RunFrames(1);
    }
    // The "10" repeats kDefaultLimit in words, so the two have to change together.
    std::string seconds = c.words[0] == "until" ? "10" : c.words[0];
    if (!notReady.empty())
        return "\"" + c.object + "\" was shown but could not take a touch within " + seconds + " s (" + notReady + ")";
    return "\"" + c.object + "\" was not shown within " + seconds + " s";
}

// A host that does not override this counts a shown object as ready at once.
std::string ScriptHost::TouchReadiness(engine::Object&) { return {}; }
