#pragma once
// Audio files through libsndfile: WAV (16/24/32-bit integer, float, any channel count), FLAC,
// Ogg Vorbis and AIFF, and whatever else the installed libsndfile reads.
//
// Loading is synchronous here; AudioEngine::RequestClip runs the same load on a loader thread
// and completes in a later frame. A missing, truncated or non-audio file gives an error text
// and no clip, never a crash. A file longer than MaxSampleSeconds (unless the load asks for no
// limit: the app's own recordings) is refused before anything is allocated for it. Non-finite
// values (NaN, infinities) in a float file become 0, with a log line, so one bad value cannot
// poison the effects that play it.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

struct ClipLoadResult {
    std::shared_ptr<AudioClip> clip;  // named after the file's stem; null on failure
    std::string error;                // empty on success
};

// How a loaded clip keeps its samples. Exact: sources of 16 bits or fewer as 16-bit integers
// (bit for bit what they decode to as floats, in half the memory), all others as floats.
// Pcm16: every integer source as 16-bit integers, deeper ones (24 and 32 bits) rounded to 16
// bits, which is the resolution of the app's own WAV files; for large sample libraries. Float
// and compressed lossy sources stay floats either way.
enum class SampleStorage { Exact, Pcm16 };

// Whether a load holds to MaxSampleSeconds: samples from user packs do; the app's own
// recordings are loaded whatever their length.
enum class LengthLimit { MaxSampleSeconds, None };

ClipLoadResult LoadAudioClip(const std::filesystem::path& path, SampleStorage storage = SampleStorage::Exact,
                             LengthLimit limit = LengthLimit::MaxSampleSeconds);

// Whether a file's extension (any case) names a format that the installed libsndfile reads:
// "wav", "aif", "aiff", "flac", "ogg" and the others it lists (mp3 where it has it).
bool IsAudioFileName(const std::filesystem::path& path);
// The same extensions, lower case and without their dot.
const std::vector<std::string>& AudioFileExtensions();

// The longest sample a load accepts, in seconds (10 minutes unless set; the app sets it from
// the settings key "maxSampleSeconds"). Any thread.
inline constexpr double kDefaultMaxSampleSeconds = 600.0;
void SetMaxSampleSeconds(double seconds);
double MaxSampleSeconds();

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
    // Used by the engine when a loader thread has finished with it.
    void Complete(ClipLoadResult result) {
        result_ = std::move(result);
        done_ = true;
    }

private:
    std::string url_;
    bool done_ = false;
    ClipLoadResult result_;
};

// The frames that a WAV file's header counts, or nothing when the file does not read as WAV.
std::optional<long long> WavFileFrames(const std::filesystem::path& path);

enum class WavFormat { Pcm16, Float32 };

// Writes a RIFF/WAVE file, replacing `path` atomically (a temporary file renamed over it).
// Returns an empty string on success, else the reason.
std::string WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
                         int rate, WavFormat format);

// A WAV file written piece by piece, for recordings of any length: the samples go to a
// temporary file beside the target as they come, and Finish puts the file in place. A writer
// destroyed unfinished deletes its temporary file and leaves the target untouched. After every
// second of sound the header is rewritten (by the thread that writes), so a run killed without
// warning leaves a temporary file that reads as all but its last second. The bytes depend only
// on the samples: float files carry no PEAK chunk with its time stamp.
class WavStreamWriter {
public:
    WavStreamWriter();
    ~WavStreamWriter();
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    // Creates the temporary file, so a missing or unwritable folder fails here. Empty string on
    // success, else the reason.
    std::string Open(const std::filesystem::path& path, int channels, int rate, WavFormat format);
    bool IsOpen() const;
    // Appends whole frames.
    std::string Write(std::span<const float> interleaved);
    // Completes the header, flushes and renames the file over the target.
    std::string Finish();
    // The same under a name chosen now (TempFileBeside::CommitAs): over the path `pick` gives
    // with `replace`, else under the first free one, never replacing a file.
    std::string FinishAs(const std::function<std::filesystem::path()>& pick, bool replace,
                         std::filesystem::path& published);
    // Drops what was written.
    void Discard();

    struct State;

private:
    // Closes the file, which writes its final header: empty, or what went wrong.
    static std::string CloseFile(State& state);
    std::unique_ptr<State> state_;
};

// libsndfile keeps the reason why an open failed in globals of its own, which every failing open
// overwrites: every open of a sound file, on any thread, holds this lock until it has read that
// reason, so that a failure's reason is its own.
std::mutex& SoundFileOpenLock();

}  // namespace engine
