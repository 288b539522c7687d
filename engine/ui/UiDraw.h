#pragma once
// Drawing the screen: the 3D meshes through the main camera, then the world-space canvases,
// then the overlay canvases (Canvas.h gives the order), last the meshes set above the canvases
// (Mesh.h). Inside a canvas, objects are drawn in
// sibling order, parents before children, so the last sibling is on top; inactive objects and
// their children and disabled graphics are skipped; RectMask clips its descendants; the rows of a
// scroll view's content outside its viewport are skipped (ScrollRect.h).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Renderer;
class Runtime;

// One whole frame into the renderer (BeginFrame with `background` included; no Present).
void DrawScreen(Runtime& rt, Renderer& renderer, Color background = Color::Black());

// What DrawScreen would draw, summed up into one number without drawing (see
// Renderer::BeginFingerprint): equal numbers, equal frames. A window draws a frame only when
// the number changed, which keeps an idle screen from costing anything.
std::uint64_t ScreenFingerprint(Runtime& rt, Renderer& renderer, Color background = Color::Black());

}  // namespace engine
