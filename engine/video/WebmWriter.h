#pragma once
// Encodes pictures into a WebM clip, VP9 or VP8, pictures only: the build's tutorial clips
// and the clips of the tests and benchmarks. Uses nothing of the engine but its own file, so
// that a build tool can compile it in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class WebmWriter {
public:
    enum class Codec { VP8, VP9 };

    WebmWriter();
    ~WebmWriter();
    WebmWriter(const WebmWriter&) = delete;
    WebmWriter& operator=(const WebmWriter&) = delete;

    // Width and height even; false with `error` when the file or the encoder cannot be made.
    bool Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, Codec codec,
              std::string& error);
    // One picture of 8-bit RGBA pixels: `rows` points at the top row and `stride` bytes lead
    // from a row to the one below (negative for pictures stored bottom row first). It shows at
    // frame number `at` (counted in frames of the rate), or right after the one before.
    bool Add(const std::uint8_t* rows, int stride, std::string& error, std::int64_t at = -1);
    // Writes what is left; the clip is complete only after this.
    bool Finish(std::string& error);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
