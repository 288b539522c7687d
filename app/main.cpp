#include <cstdio>

#include "app/App.h"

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
    App app(std::move(*options));
    return app.Run();
}
