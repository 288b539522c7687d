#pragma once
// Command-line options of quorlan-sorvane.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> micFeed;  // a WAV file the headless microphone plays
    bool showHelp = false;
    bool verbose = false;  // the terminal shows every log line, not only the errors
    // Whether this run may be the first one, which shows the tour: --tour or --no-tour; unset,
    // the window app may and a headless run may not (scripts and tests tap the screen at once).
    std::optional<bool> tour;
    // Set by main once it holds the data folder's lock: the start keeps the takes that a killed
    // run left and deletes the other temporary files (no writer of them is alive).
    bool recoverLeftovers = false;
};

// Parses the arguments after the program name. On a bad flag or a missing value it returns
// nothing and fills `error` with a message for the user.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string UsageText();

// Whether the run shows the first-run tour when the data folder has not seen it yet.
bool TourMayShow(const AppOptions& options);
