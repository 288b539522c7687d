#pragma once
// Audio files through libsndfile: WAV (16/24/32-bit integer, float, any channel count), FLAC,
// Ogg Vorbis and AIFF, and whatever else the installed libsndfile reads.
//
// Loading is synchronous here; AudioEngine::RequestClip runs the same load on the loader thread
// and completes in a later frame. A missing, truncated or non-audio file gives an error text
// and no clip, never a crash.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

struct ClipLoadResult {
    std::shared_ptr<AudioClip> clip;  // named after the file's stem; null on failure
    std::string error;                // empty on success
};

ClipLoadResult LoadAudioClip(const std::filesystem::path& path);

// The path of a "file://" URL ("file:///tmp/a.wav" and "file://" + "/tmp/a.wav" alike), or of a
// plain path; nothing for another scheme or an empty path. The text after "file://" is taken
// as it stands (no percent-decoding): the app builds its URLs from raw paths.
std::optional<std::filesystem::path> PathFromFileUrl(std::string_view url);

// A load started by AudioEngine::RequestClip. Main thread only.
class AudioLoadRequest {
public:
    const std::string& Url() const { return url_; }
    // True from the first engine Update after the file was read.
    bool IsDone() const { return done_; }
    // Empty on success; meaningful once done.
    const std::string& Error() const { return result_.error; }
    const std::shared_ptr<AudioClip>& Clip() const { return result_.clip; }

    explicit AudioLoadRequest(std::string url) : url_(std::move(url)) {}
    // Used by the engine when the loader thread has finished with it.
    void Complete(ClipLoadResult result) {
        result_ = std::move(result);
        done_ = true;
    }

private:
    std::string url_;
    bool done_ = false;
    ClipLoadResult result_;
};

enum class WavFormat { Pcm16, Float32 };

// Writes a RIFF/WAVE file, replacing `path` atomically (a temporary file renamed over it).
// Returns an empty string on success, else the reason.
std::string WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
                         int rate, WavFormat format);

}  // namespace engine
