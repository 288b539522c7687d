/*
 * Counts presses and swaps two neighbouring tips for each, until the fifth press resets the tour;
 * tips that are null are skipped.
 */
#include "shell/OnBoardingManager.h"

#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "shell/OnBoardingListener.h"

namespace {
void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void OnBoardingManager::Onboardswitch() {
    ++screenNum;
    engine::Object* screens[5] = {screen1, screen2, screen3, screen4, screen5};
    // The first press makes screenNum 1, which hides screens[0] and shows screens[1]; the fifth
    // makes it 5 and falls through to the reset.
    if (screenNum >= 1 && screenNum <= 4) {
        Show(screens[screenNum - 1], false);
        Show(screens[screenNum], true);
        return;
    }
    Show(screen5, false);
    Show(screen1, true);
    GetObject().SetActive(false);
    engine::Settings::Shared().SetInt(OnBoardingListener::kFirstTimeKey, 1);
    screenNum = 0;
}
