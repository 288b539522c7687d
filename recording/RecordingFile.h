#pragma once
// The recording file: a 16-bit PCM RIFF/WAVE file with a 44-byte header in the "Recordings"
// folder. Every recording, capture and clip export is written this way.
//
// Samples become 16-bit values here, not through libsndfile (which scales by 32768): a value
// times the writer's scale (32767, times the recording gain for recordings) is rounded to the
// nearest integer, halves to the even one, and clamped to -32768..32767; NaN is written as 0.
// No value is ever left out, so the file holds exactly frames x channels values and left and
// right stay in their places.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace recording {

inline constexpr int kHeaderSize = 44;
// A scaled value above this magnitude is sound; at or below it, silence.
inline constexpr float kSilence = 0.001f;

// One scaled value as a 16-bit sample.
std::int16_t ToPcm16(float scaled);

// The 44 header bytes for `dataBytes` bytes of samples.
std::string RecordingHeader(int channels, int rate, std::uint32_t dataBytes);

// Writes the file atomically (a temporary file beside it, renamed over it). `samples` are
// interleaved 16-bit values; their count must be a whole number of frames. An empty string on
// success, else the reason.
std::string WriteRecordingFile(const std::filesystem::path& path, std::span<const std::int16_t> samples, int channels,
                               int rate);
// The same from float values, each multiplied by `scale` first.
std::string WriteRecordingFile(const std::filesystem::path& path, std::span<const float> values, float scale,
                               int channels, int rate);

// A typed name as one file-name component: blanks trimmed at both ends and the length capped;
// empty when the name cannot be one (empty, ".", "..", a leading dot, "/", "\", NUL or another
// control character).
std::string SafeRecordingName(std::string_view typed);

// The first free name in `folder` for `input`: `input` itself while neither it nor its " (1)"
// variant is taken; `input` + " (1)" when only the plain name is taken; once " (1)" exists,
// `input` + " (n)" for the first n from 2 whose file is free.
std::string FreeRecordingName(const std::filesystem::path& folder, const std::string& input);

// The autotune screen's own file in "Recordings", replaced by every take and every export.
inline constexpr const char* kAutotuneTakeName = "Autotune";

// FreeRecordingName for the "Recordings" folder, where kAutotuneTakeName counts as taken (in
// any letter case, for folders that ignore it) even while no file has it: a file saved under a
// name from here is never replaced by the autotune screen's next take.
std::string FreeNameInRecordings(const std::filesystem::path& recordings, const std::string& input);

}  // namespace recording
