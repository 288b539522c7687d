#pragma once
// The options of a headless app for the sequencer benchmarks: the built resources, a data folder
// of its own in the temporary folder, no log echo.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "engine/core/Log.h"

inline AppOptions BenchAppOptions(const std::string& name) {
    ::setenv("QUORLAN_RESOURCES_DIR", QS_BENCH_RESOURCES_DIR, 1);
    engine::Log::SetEcho(false);
    AppOptions o;
    o.headless = true;
    o.dataDir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    return o;
}
