#pragma once
// The top bar's status line: one short message for the musician at a time, over the right part
// of the bar, for a few seconds (errors a little longer, in red). A tap on it hides it early.
// While the loading screen still covers the screen, a message waits and its seconds start when
// the screen shows. The component lives on the top bar, which is always shown; `line` is the
// panel it shows and hides.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class StatusLine : public engine::Component {
public:
    static constexpr double kInfoSeconds = 4;
    static constexpr double kErrorSeconds = 7;

    engine::Object* line = nullptr;
    engine::Text* text = nullptr;
    // Covers the screen at start (the loading screen); may be null.
    engine::Object* cover = nullptr;

    void Show(const std::string& message, bool isError);
    void Dismiss();

private:
    engine::Routine HideLater(double seconds);
    engine::RoutineHandle hiding_;
};
