// qs_icongen OUTDIR: draws every picture of the app into OUTDIR/Icons/<Name>.png, 128 x 128
// RGBA. The pictures are described in Icons.cpp; nothing is read from anywhere.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "resources/BuiltinContent.h"
#include "tools/icongen/Icons.h"

namespace fs = std::filesystem;

namespace {

// Paint and Save must agree on this size, since Save reads exactly kSize rows of kSize pixels.
constexpr int kSize = 128;

bool Save(const std::vector<std::uint8_t>& rgba, const fs::path& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // Copied row by row because the surface's pitch may exceed the 512 bytes of a row.
    for (int y = 0; y < kSize; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, &rgba[static_cast<size_t>(y) * kSize * 4],
                    kSize * 4);
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// Exit status is 2 for wrong usage, 1 for any failure and 0 when all needed pictures exist.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qs_icongen OUTDIR\n");
        return 2;
    }
    fs::path folder = fs::path(argv[1]) / "Icons";
    std::error_code ec;
    // A folder that already exists is not an error, so repeated runs overwrite the pictures.
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "qs_icongen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> drawn;
    for (const icongen::NamedIcon& icon : icongen::AllIcons()) {
        // The first failure ends the run; pictures written before it stay on disk.
        if (!Save(icongen::Paint(icon.icon, kSize), folder / (icon.name + ".png"))) {
            std::fprintf(stderr, "qs_icongen: cannot write %s: %s\n", icon.name.c_str(), SDL_GetError());
            return 1;
        }
        drawn.insert(icon.name);
    }
    // Every name the app asks for must have been drawn.
    int missing = 0;
    // Counts instead of stopping, so one run lists all the missing names. The length is passed to
    // printf because a string_view need not end in a null.
    auto need = [&](std::string_view name) {
        if (drawn.count(std::string(name))) return;
        std::fprintf(stderr, "qs_icongen: no picture for %.*s\n", static_cast<int>(name.size()), name.data());
        ++missing;
    };
    for (std::string_view n : content::kSampleTypes) need(n);
    for (std::string_view n : content::kPictures) need(n);
    if (missing) return 1;
    // Counts distinct names, as the set merges duplicates.
    std::printf("qs_icongen: %zu pictures\n", drawn.size());
    return 0;
}
