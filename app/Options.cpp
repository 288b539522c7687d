/*
 * Turns the argument list into an AppOptions in one pass from left to right, or into an error text
 * for the user. Options that take a value consume the next argument as well, and combinations are
 * checked only after the whole list is read. The tour choice stays unset unless a flag names it,
 * and TourMayShow settles it later from the headless flag.
 */
#include "app/Options.h"

std::string UsageText() {
    return "usage: quorlan-sorvane [--data DIR] [--headless --script FILE] [--mic FILE.wav] [--verbose] [--tour | --no-tour]\n"
           "  --data DIR       keep the app's data in DIR (default: $QUORLAN_DATA_DIR, else\n"
           "                   $XDG_DATA_HOME/quorlan-sorvane)\n"
           "  --headless       run without a window or sound card, on the virtual clock\n"
           "  --script FILE    drive the headless screen with the commands in FILE\n"
           "  --mic FILE.wav   in headless runs, the microphone plays this file\n"
           "  --verbose        show every log line in the terminal, not only the errors\n"
           "  --no-tour        do not show the first-run tour (nor mark it as seen)\n"
           "  --tour           show the first-run tour on a first run, headless too\n"
           "  --help           show this text\n";
}

// A repeated option overwrites the earlier one, so the last of --tour and --no-tour wins. --help
// only sets a flag: a bad argument after it still fails the parse.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so that the loop does not read it again as an option. An empty
        // value counts as missing.
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--tour") {
            o.tour = true;
        } else if (a == "--no-tour") {
            o.tour = false;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--data") {
            auto v = value("--data");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--script") {
            auto v = value("--script");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--mic") {
            auto v = value("--mic");
            if (!v) return std::nullopt;
            o.micFeed = *v;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop, so that --script may come before --headless.
    if (o.script && !o.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    return o;
}

// An explicit choice wins; with none, a headless run gives false and a window run true.
bool TourMayShow(const AppOptions& options) { return options.tour.value_or(!options.headless); }
