#pragma once
// The graphics-side copy of a Texture (private to engine/render).

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

struct Texture::Gpu {
    SDL_Texture* texture = nullptr;
    std::uint64_t rendererId = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const char> rendererAlive;  // the renderer frees its textures when it goes

    Gpu() = default;
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;
    ~Gpu() {
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
};

}  // namespace engine
