#pragma once
// engine/render: drawing.
//
//   Renderer     one SDL renderer: a window or a headless memory surface; canvas units
//                (1920 x 1080, origin bottom left) letterboxed into the output; rectangles,
//                pictures, triangles, clipping, cached text, PNG screenshots
//   Texture      a pixel image with per-pixel reads and writes, uploaded when changed
//   Picture      a named region of a texture, shared and compared by identity
//   ImageSize    a PNG's or JPEG's size from its header, without decoding
//   Markup       "<color=...>...</color>" text runs
//   Camera       the perspective camera: world <-> screen, rays
//   Mesh         quads and boxes drawn through the camera; BoxCollider for picking; either
//                in front of the canvases or behind them
//   Animator     named states of looping keyframed joint turns, on layers
//
// Builds on: engine/core, engine/platform (the font from the resources; SDL, SDL_ttf and
// SDL_image besides).

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Markup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
