#include <cstdio>

#include <SDL.h>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Process.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "quorlan-sorvane: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options->script && !std::filesystem::is_regular_file(*options->script)) {
        std::fprintf(stderr, "quorlan-sorvane: no script file at %s\n", options->script->c_str());
        return 2;
    }
    // The terminal shows the errors (every line with --verbose); the log that scripts write and
    // tests read keeps every line.
    const bool verbose = options->verbose;
    engine::Log::SetEcho(false);
    const int terminal = engine::Log::AddSink([verbose](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) std::fprintf(stderr, "error: %s\n", line.text.c_str());
        else if (verbose) std::fprintf(stderr, "%s\n", line.text.c_str());
    });
    // Ctrl+C, SIGTERM and a closed terminal end the run through the normal quit; SDL's own
    // handlers would turn them into a window close that a headless run never sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine::InstallQuitSignals();
    int status = 0;
    {
        // One data folder, one app: two would write over each other's takes, exports and counts.
        const std::filesystem::path folder = engine::ResolveDataFolder(options->dataDir);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        engine::DataFolderLock lock;
        std::string message;
        switch (lock.Acquire(folder, message)) {
            case engine::DataFolderLock::Result::Busy:
                engine::Log::Error(message);
                engine::Log::RemoveSink(terminal);
                return 1;
            // Without a lock the app still runs, but cannot tell a stale temporary file from a
            // live one, so it leaves them all.
            case engine::DataFolderLock::Result::Unavailable: engine::Log::Error(message); break;
            case engine::DataFolderLock::Result::Held: options->recoverLeftovers = true; break;
        }
        App app(std::move(*options));
        status = app.Run();
    }
    engine::Log::RemoveSink(terminal);
    return status;
}
