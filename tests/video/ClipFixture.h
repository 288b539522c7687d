#pragma once
// Small clips made in the test: each frame one flat colour of its own, so that a shown picture
// tells which frame it is.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/video/WebmWriter.h"

namespace cliptest {

inline engine::Color32 FrameColour(int i) {
    return {static_cast<std::uint8_t>(20 + (i * 37) % 220), static_cast<std::uint8_t>(230 - (i * 23) % 200),
            static_cast<std::uint8_t>((i * 71) % 256), 255};
}

// `frames` frames at `fps`, or the frames at the given frame numbers when `at` is given.
inline std::string WriteClip(const std::filesystem::path& file, int width, int height, int fps, int frames,
                             engine::WebmWriter::Codec codec = engine::WebmWriter::Codec::VP9,
                             const std::vector<std::int64_t>& at = {}) {
    engine::WebmWriter writer;
    std::string error;
    if (!writer.Open(file, width, height, fps, codec, error)) return error;
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int count = at.empty() ? frames : static_cast<int>(at.size());
    for (int i = 0; i < count; ++i) {
        std::fill(pixels.begin(), pixels.end(), FrameColour(i));
        if (!writer.Add(reinterpret_cast<const std::uint8_t*>(pixels.data()), width * 4, error,
                        at.empty() ? -1 : at[static_cast<size_t>(i)]))
            return error;
    }
    return writer.Finish(error) ? std::string() : error;
}

}  // namespace cliptest
