#pragma once
// Shared geometry of sliders and scroll bars (private to engine/ui).

#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

namespace engine {

inline bool IsVertical(SlideDirection d) { return d == SlideDirection::BottomToTop || d == SlideDirection::TopToBottom; }
inline bool IsReversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

// Places `o` along the axis between fractions `from` and `to` of its parent, across the whole
// other axis.
void SetAxisAnchors(Object& o, bool vertical, float from, float to);

// The pointer as a fraction (0..1, unclamped) along the axis of `area`'s rectangle, minus a grip
// offset in area-local units; nothing when the point cannot be converted.
std::optional<float> PointerFraction(const Object& area, bool vertical, Vec2 screen, float grip);
// The pointer's coordinate along the axis in `area`'s local units.
std::optional<float> PointerAlong(const Object& area, bool vertical, Vec2 screen);
// The handle's centre along the axis in `area`'s local units.
float HandleCenterAlong(const Object& area, const Object& handle, bool vertical);
// Whether the pointer lies on the handle.
bool OnHandle(const Object& area, const Object& handle, Vec2 screen);

}  // namespace engine
