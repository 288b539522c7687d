#pragma once
// The graphics-side copy of a Texture (private to engine/render).
//
// Graphics cards refuse textures wider or taller than their limit (a 600 s waveform is 72,000
// pixels wide), so a texture is uploaded as tiles of at most Renderer::TileSide() pixels a side,
// drawn side by side. Triangles (3D quads, world-space canvases) take one texture: for a texture
// of more than one tile that is a copy reduced to fit in one tile.

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

struct Texture::Gpu {
    // Pixel region of the texture a tile holds, in SDL's rows (y from the top).
    struct Tile {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Tile> tiles;
    SDL_Texture* reduced = nullptr;  // the one-texture copy for triangles, when tiled
    std::uint64_t reducedVersion = 0;
    std::uint64_t rendererId = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const char> rendererAlive;  // the renderer frees its textures when it goes

    Gpu() = default;
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;
    ~Gpu() {
        if (rendererAlive.expired()) return;
        for (Tile& t : tiles)
            if (t.texture) SDL_DestroyTexture(t.texture);
        if (reduced) SDL_DestroyTexture(reduced);
    }
};

}  // namespace engine
