#pragma once
// Reads a clip: a WebM (Matroska) file whose pictures are VP8 or VP9, one frame after another,
// each turned into 8-bit pixels bottom row first, the order of a Texture.
//
// Only what a tutorial clip can be is opened: the WebM container read from a plain file or from
// bytes in memory (never another protocol or container, whatever the name or the bytes say),
// VP8 or VP9 pictures of at most 4096 x 4096, at most 10 minutes long. Anything else, and a file
// that is cut short or damaged, is refused with a reason fit for a log line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace engine {

struct VideoFrame {
    std::vector<Color32> pixels;  // width * height, bottom row first; kept to be reused
    int width = 0;
    int height = 0;
    Ticks time = 0;  // when it shows, from the start of the clip
};

class VideoDecoder {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr Ticks kMaxLength = 600 * kTicksPerSecond;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with `error` when the clip cannot be played. Call once.
    bool Open(const std::filesystem::path& file, std::string& error);
    // The same from bytes in memory, which must outlive the decoder.
    bool OpenBytes(std::span<const std::uint8_t> bytes, std::string& error);

    int Width() const;
    int Height() const;
    // The length the clip declares (0 when it declares none) and the time from one frame to
    // the next.
    Ticks Length() const;
    Ticks FrameSpan() const;

    enum class Step { Frame, End, Failed };
    // The next frame into `frame` (its pixel buffer is reused when the size fits); End after
    // the last; Failed with `error` on a damaged or cut-short clip.
    Step Next(VideoFrame& frame, std::string& error);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
