#include <cstdio>

#include "app/App.h"
#include "engine/core/Log.h"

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
    int status = 0;
    {
        App app(std::move(*options));
        status = app.Run();
    }
    engine::Log::RemoveSink(terminal);
    return status;
}
