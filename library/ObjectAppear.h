#pragma once
// A row's companion object: shown a moment after the row's opening tap when the row is a file
// row, hidden again a moment after it is asked to go. While it is up the row itself ignores
// taps, so the tap that brought it cannot be taken for the first tap of another round.
//
// Rows are recycled as the list scrolls: a row filled with another entry gets its taps back
// (FileBrowser_Button::Init) and must drop the companion at once, which Reset does.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
}

class FileBrowser_Button;

class ObjectAppear : public engine::Component {
public:
    engine::Object* someObject = nullptr;
    FileBrowser_Button* thisButton = nullptr;

    static constexpr double kAppearDelay = 0.35;
    static constexpr double kDisappearDelay = 0.25;

    // The row ignores taps now; its companion shows after the delay if the row is a file row.
    void Appear();
    // The companion hides after the delay; the row then takes taps again.
    void Disappear();
    // The row shows another entry: no companion, nothing pending.
    void Reset();
    // Whether an Appear is up or on its way (until Disappear or Reset).
    bool Appeared() const { return appeared_; }

    // Registers how the component is copied with a row (once per process).
    static void RegisterCopier();

private:
    engine::Routine AppearAfterDelay();
    engine::Routine DisappearAfterDelay();
    void Stop();
    engine::RoutineHandle pending_;
    bool appeared_ = false;
};
