#pragma once
// Shows the first-run tour: its first child is the tour's panel. On a run that may count as the
// first (the window app, unless started with --no-tour; a headless run only with --tour), the
// panel shows when the settings hold no "firstTime" key, and the key is written at once, so a
// tour closed early or an app stopped during it does not come back. Any other run hides the
// panel and writes nothing. OnBoardReload shows the tour again on request.

#include "engine/core/Component.h"

class OnBoardingListener : public engine::Component {
public:
    // Settings key that marks the first run as done (the value is always 1).
    static constexpr const char* kFirstTimeKey = "firstTime";

    // Whether this run may be the first one (set by the app before the screen starts).
    bool firstRunCounts = false;

    void OnBoardReload();

protected:
    void Start() override;
};
