// Makes the tutorial clips at build time, in two steps around a headless run of the app:
//
//   qs_clipgen script TUTORIAL.txt SCRIPT.txt CAPTIONS.txt FPS
//       turns a tutorial into an app script: its lines go through as they are, except
//       "caption TEXT" (the text shown in the frames that follow) and "frame [N]" (N frames of
//       the screen, one each 1/FPS s); the frames' captions go to CAPTIONS.txt.
//   qs_clipgen encode CAPTIONS.txt FRAMES_DIR FONT.ttf OUT.webm FPS
//       scales each screenshot to 960 x 540, writes its caption into the picture and encodes
//       the frames as VP9 in WebM (VP8 when no VP9 encoder is there).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/WebmWriter.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 960, kHeight = 540, kBand = 70;

// Carriage returns go too, so a tutorial with Windows line ends reads the same. For a blank line b
// is npos, and the test returns before e is used.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Returns the exit code, so a caller can report and leave in one statement. Wrong usage exits with
// 2 instead.
int Fail(const std::string& what) {
    std::cerr << "qs_clipgen: " << what << "\n";
    return 1;
}

int MakeScript(const char* tutorial, const char* scriptOut, const char* captionsOut, int fps) {
    std::ifstream in(tutorial);
    if (!in) return Fail(std::string("cannot read ") + tutorial);
    std::ofstream script(scriptOut), captions(captionsOut);
    std::string caption, line;
    int frames = 0;
    // One frame's time in seconds: at 25 frames a second the line reads "wait 0.040000".
    const std::string wait = "wait " + std::to_string(1.0 / fps) + "\n";
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("caption ", 0) == 0) {
            // Stays in force for the frames that follow until another caption line replaces it.
            caption = Trim(line.substr(8));
        } else if (line == "frame" || line.rfind("frame ", 0) == 0) {
            const int n = line == "frame" ? 1 : std::stoi(line.substr(6));
            for (int i = 0; i < n; ++i) {
                char name[32];
                // The number runs on through the whole tutorial, so names never repeat. The same
                // name goes to the script and to the captions file, which is how Encode pairs a
                // picture with its text.
                std::snprintf(name, sizeof name, "frame-%04d.png", frames++);
                script << "screenshot " << name << "\n" << wait;
                // Frame names hold no tab, so Encode can split at the first one even when the
                // caption contains others.
                captions << name << "\t" << caption << "\n";
            }
        } else {
            script << line << "\n";
        }
    }
    script << "quit\n";
    // Stream errors stick, so this one test also catches an open or write that failed earlier.
    if (!script || !captions) return Fail("cannot write the script");
    return frames > 0 ? 0 : Fail(std::string(tutorial) + " takes no frame");
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

int Encode(const char* captionsFile, const std::filesystem::path& frames, const char* fontFile, const char* out, int fps) {
    std::ifstream in(captionsFile);
    if (!in) return Fail(std::string("cannot read ") + captionsFile);
    if (TTF_Init() != 0) return Fail(TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontFile, 26);
    if (!font) return Fail(TTF_GetError());
    engine::WebmWriter writer;
    std::string error;
    // VP8 is tried only after VP9 has failed to open.
    if (!writer.Open(out, kWidth, kHeight, fps, engine::WebmWriter::Codec::VP9, error) &&
        !writer.Open(out, kWidth, kHeight, fps, engine::WebmWriter::Codec::VP8, error))
        return Fail(error);
    // One buffer of 960 x 540 x 4 = 2,073,600 bytes serves all frames; scaling overwrites it
    // completely, so no caption carries over.
    std::vector<std::uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 4);
    SwsContext* sws = nullptr;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = line.substr(0, tab), caption = line.substr(tab + 1);
        Surface shot(IMG_Load((frames / name).string().c_str()));
        if (!shot) return Fail("cannot read " + (frames / name).string() + ": " + IMG_GetError());
        // Screenshots may load in other pixel layouts. This one is R, G, B, A in byte order on any
        // machine, matching the scaler's AV_PIX_FMT_RGBA.
        Surface rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) return Fail(SDL_GetError());
        // Reuses the scaler while the screenshots keep their size and builds another when it
        // changes.
        sws = sws_getCachedContext(sws, rgba->w, rgba->h, AV_PIX_FMT_RGBA, kWidth, kHeight, AV_PIX_FMT_RGBA, SWS_AREA,
                                   nullptr, nullptr, nullptr);
        if (!sws) return Fail("no scaler");
        const std::uint8_t* src[4] = {static_cast<const std::uint8_t*>(rgba->pixels), nullptr, nullptr, nullptr};
        // The surface's own pitch is used because its rows may be padded beyond width x 4.
        const int srcStride[4] = {rgba->pitch, 0, 0, 0};
        std::uint8_t* dst[4] = {picture.data(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {kWidth * 4, 0, 0, 0};
        sws_scale(sws, src, srcStride, 0, rgba->h, dst, dstStride);
        if (!caption.empty()) {
            // A dark band along the bottom with the caption in it.
            for (int y = kHeight - kBand; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int c = 0; c < 3; ++c) {
                        // The band starts at row 470, whose first byte is 470 x 960 x 4 =
                        // 1,804,800. Three channels are darkened, 200 becoming 40, and alpha is
                        // left as it was.
                        std::uint8_t& v = picture[(static_cast<size_t>(y) * kWidth + x) * 4 + c];
                        v = static_cast<std::uint8_t>(v / 5);
                    }
            // Wraps at 920 pixels, which keeps at least 20 free on either side.
            Surface text(TTF_RenderUTF8_Blended_Wrapped(font, caption.c_str(), SDL_Color{255, 235, 170, 255}, kWidth - 40));
            // Wraps the picture's own memory without copying, so the blit draws straight into the
            // frame handed to the writer. The surface is freed at the end of this block, before
            // the buffer is used again.
            Surface target(SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), kWidth, kHeight, 32, kWidth * 4,
                                                              SDL_PIXELFORMAT_RGBA32));
            if (!text || !target) return Fail(SDL_GetError());
            // Centered both ways: text 40 high starts at 470 + 15 = 485, and text 90 high starts
            // at 460, above the band.
            SDL_Rect at{(kWidth - text->w) / 2, kHeight - kBand + (kBand - text->h) / 2, text->w, text->h};
            SDL_BlitSurface(text.get(), nullptr, target.get(), &at);
        }
        if (!writer.Add(picture.data(), kWidth * 4, error)) return Fail(error);
        ++count;
    }
    sws_freeContext(sws);
    TTF_CloseFont(font);
    TTF_Quit();
    // A captions file without a usable line fails the build step instead of passing off an empty
    // video.
    if (count == 0) return Fail("no frames");
    return writer.Finish(error) ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // argc counts the program name and the mode, so 6 means four arguments after "script" and 7
    // means five after "encode".
    if (mode == "script" && argc == 6) return MakeScript(argv[2], argv[3], argv[4], std::stoi(argv[5]));
    if (mode == "encode" && argc == 7) return Encode(argv[2], argv[3], argv[4], argv[5], std::stoi(argv[6]));
    std::cerr << "usage: qs_clipgen script TUTORIAL SCRIPT CAPTIONS FPS\n"
                 "       qs_clipgen encode CAPTIONS FRAMES_DIR FONT OUT.webm FPS\n";
    return 2;
}
