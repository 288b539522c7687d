#pragma once
// The real app for the targets whose readers live in it: headless (dummy video and audio), with
// the built-in resources, made once before the first input and closed at exit. A target runs one
// frame after each input, so what the input let go of is freed as in the app.

#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "tests/support/AppFixture.h"

namespace fuzz {

inline std::unique_ptr<testing_support::AppFixture>& AppSlot() {
    static std::unique_ptr<testing_support::AppFixture> app;
    return app;
}

inline testing_support::AppFixture& StartApp() {
    QuietLog();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORLAN_RESOURCES_DIR", QS_RESOURCES_DIR, 0);
    AppSlot() = std::make_unique<testing_support::AppFixture>();
    std::atexit([] { AppSlot().reset(); });
    return *AppSlot();
}

inline testing_support::AppFixture& App() { return *AppSlot(); }

}  // namespace fuzz
