#pragma once
// A window's help panel: its text wraps at the panel's width and scrolls inside the panel when it
// is longer than the room there. The text's height is measured while the panel is shown (the
// renderer lays text out, and the window's renderer exists only once the window is open), again
// whenever the text or the renderer's scale changes; the scroll bar shows only when there is
// something to scroll, and each showing starts at the top of the text.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Object;
class ScrollRect;
class Text;
}  // namespace engine

class HelpPanel : public engine::Component {
public:
    engine::Text* text = nullptr;        // inside the scroll view's content, stretched over it
    engine::ScrollRect* view = nullptr;  // its viewport is the room the text has
    engine::Object* scrollbar = nullptr;

    // The height the text takes at its width, in the panel's units (0 before it was measured).
    float TextHeight() const { return measuredHeight_; }
    // Whether the text is longer than its room (the scroll bar shows).
    bool Scrolls() const;

protected:
    void Update() override;

private:
    void Fit();

    std::string measuredText_;
    float measuredScale_ = 0;
    float measuredWidth_ = 0;
    float measuredHeight_ = 0;
    std::int64_t lastShownFrame_ = -2;
};
