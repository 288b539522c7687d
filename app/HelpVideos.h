#pragma once
// The tutorial clips of the help window: their places at the foot of the help page, the one
// player that plays them, its play button and position bar, and the contents' buttons that
// scroll to a place and choose its clip.

#include <vector>

class LearnHow;
struct Screen;

namespace engine {
class Object;
}

namespace screen {

// The height the places take on the page.
float HelpVideosHeight();
// Lays the places into the page's `content` downwards from `top` (content units from its
// bottom) across `width`; returns them in the order of the clips.
std::vector<engine::Object*> BuildVideoPlaces(engine::Object& content, float width, float top);
// The player, "Help Video Play", "Help Video Position" and the contents' video buttons, in the
// help window's `window`; `page.videos` holds the places.
void BuildVideoControls(engine::Object& window, LearnHow& page, Screen& s);

}  // namespace screen
