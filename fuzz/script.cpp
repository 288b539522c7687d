// The script driver's parser: a script is parsed whole or refused whole (with a reason and no
// commands); every accepted command is one of the driver's with the words its verb takes, and
// the commands written back as script lines parse to the same commands.

#include <string>

#include "app/ScriptDriver.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool HasBlank(std::string_view s) { return s.find_first_of(" \t") != std::string_view::npos; }

// One command as a script line. A `set` object with blanks, or one that starts with a quote,
// goes in quotes; every other verb keeps the text after it as it was.
std::string LineOf(const ScriptCommand& c) {
    std::string line = c.verb;
    if (c.verb == "set") {
        const bool quote = c.object.empty() || HasBlank(c.object) || c.object.front() == '"';
        line += " " + (quote ? "\"" + c.object + "\"" : c.object) + " " + c.rest;
    } else if (!c.rest.empty()) {
        line += " " + c.rest;
    }
    // The parser takes one "\r" off a line's end; the written line keeps any other.
    return line + "\r\n";
}

// The words of tap, press, release and set only count the arguments (a quote may split or
// join them); their object and value are what the driver uses.
bool Same(const ScriptCommand& a, const ScriptCommand& b) {
    const bool wordsMatter = a.verb != "set" && a.verb != "tap" && a.verb != "press" && a.verb != "release";
    return a.verb == b.verb && (!wordsMatter || a.words == b.words) && a.object == b.object && a.rest == b.rest;
}

// The words each of the driver's commands takes (README "Headless runs and scripts").
void CheckWords(const ScriptCommand& c) {
    const size_t n = c.words.size();
    if (c.verb == "wait") {
        // wait SECONDS, wait until OBJECT, wait SECONDS until OBJECT
        const bool until = n >= 2 && (c.words[0] == "until" || c.words[1] == "until");
        FUZZ_CHECK(n == 1 || until, "wait has seconds, an object to wait for, or both");
        if (until) FUZZ_CHECK(c.words[0] == "until" ? n >= 2 : n >= 3, "wait until names an object");
    } else if (c.verb == "frames" || c.verb == "screenshot" || c.verb == "log" || c.verb == "record" ||
               c.verb == "key" || c.verb == "seed") {
        FUZZ_CHECK(n == 1, c.verb + " has one word");
    } else if (c.verb == "stoprecord" || c.verb == "quit" || c.verb == "close") {
        FUZZ_CHECK(n == 0, c.verb + " has no word");
    } else if (c.verb == "drag") {
        FUZZ_CHECK(n == 3, "drag has an object and two numbers");
    } else if (c.verb == "pinch") {
        FUZZ_CHECK(n == 2, "pinch has an object and a factor");
    } else if (c.verb == "set") {
        FUZZ_CHECK(!c.rest.empty(), "set has a value");
    } else if (c.verb == "tap" || c.verb == "press" || c.verb == "release" || c.verb == "type") {
        FUZZ_CHECK(n >= 1, c.verb + " has an object or a text");
    } else {
        fuzz::Fail("the verb is one of the driver's", c.verb);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ParsedScript first = ParseScript(fuzz::TextOf(data, size));
    if (!first.error.empty()) {
        FUZZ_CHECK(first.commands.empty(), "a refused script runs nothing");
        return 0;
    }
    std::string written;
    int lastLine = 0;
    for (const ScriptCommand& c : first.commands) {
        FUZZ_CHECK(c.line > lastLine, "commands keep their line order");
        lastLine = c.line;
        FUZZ_CHECK(!c.verb.empty() && c.verb.front() != '#', "a command has a verb");
        CheckWords(c);
        written += LineOf(c);
    }
    const ParsedScript again = ParseScript(written);
    FUZZ_CHECK(again.error.empty(), "the written script parses: " + again.error);
    FUZZ_CHECK(again.commands.size() == first.commands.size(), "the written script has every command");
    for (std::size_t k = 0; k < first.commands.size(); ++k)
        FUZZ_CHECK(Same(first.commands[k], again.commands[k]), "command " + std::to_string(k) + " as " + written);
    return 0;
}
