/*
 * Decides at the start whether the tour's panel shows, using the stored key as the memory between
 * runs; without a child nothing happens and no key is written.
 */
#include "shell/OnBoardingListener.h"

#include "engine/core/Object.h"
#include "engine/core/Settings.h"

namespace {
engine::Object* Panel(engine::Object& o) { return o.ChildCount() > 0 ? o.Child(0) : nullptr; }
}  // namespace

void OnBoardingListener::Start() {
    engine::Object* panel = Panel(GetObject());
    if (!panel) return;
    engine::Settings& settings = engine::Settings::Shared();
    if (firstRunCounts && !settings.HasKey(kFirstTimeKey)) {
        settings.SetInt(kFirstTimeKey, 1);
        panel->SetActive(true);
    } else {
        panel->SetActive(false);
    }
}

// Ignores both the key and firstRunCounts, and leaves the settings as they are.
void OnBoardingListener::OnBoardReload() {
    if (engine::Object* panel = Panel(GetObject())) panel->SetActive(true);
}
