#include "app/WorkAreaStatus.h"

#include "app/ScreenParts.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace {
constexpr engine::Color kErrorColor{1, 0.55f, 0.5f, 1};
}

void StatusLine::Show(const std::string& message, bool isError) {
    if (message.empty()) {
        Dismiss();
        return;
    }
    if (text) {
        text->SetText(message);
        text->SetColor(isError ? kErrorColor : screen::kLabel);
    }
    if (!line) return;
    line->SetActive(true);
    line->SetSiblingIndex(99);  // above the controls it stands over
    StopRoutine(hiding_);
    hiding_ = StartRoutine(HideLater(isError ? kErrorSeconds : kInfoSeconds));
}

void StatusLine::Dismiss() {
    StopRoutine(hiding_);
    if (line) line->SetActive(false);
}

engine::Routine StatusLine::HideLater(double seconds) {
    // A message given during start-up is read once the screen shows, not behind the cover.
    engine::Object* c = cover;
    engine::WaitUntil shown{[c] { return !c || !c->ActiveInHierarchy(); }};
    co_await shown;
    co_await engine::WaitSeconds{seconds};
    if (line) line->SetActive(false);
}
