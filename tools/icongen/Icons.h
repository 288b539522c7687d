#pragma once
// The app's pictures, drawn in one flat style: a charcoal glyph with strokes 10 units wide (of
// 128), round ends and a white halo; red marks recording and errors, gold marks favourites.

#include <string>
#include <vector>

#include "tools/icongen/Shapes.h"

namespace icongen {

struct NamedIcon {
    std::string name;
    Icon icon;
};

// Every picture, named as the app loads it: the twelve type icons, then the others.
std::vector<NamedIcon> AllIcons();

}  // namespace icongen
