#pragma once
// Turning a synthesized sound into a sample file: finishing (no DC, trimmed tail, short fades,
// peak at -1 dBFS) and the 16-bit PCM WAV format with its 44-byte header.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/samplegen/Dsp.h"

namespace samplegen {

inline constexpr double kPeakDb = -1.0;

// Removes DC, trims the silent tail, fades both ends and scales the peak to -1 dBFS.
std::vector<std::int16_t> Finish(Buffer sound);

// The complete file: header and little-endian samples, mono, 44,100 Hz.
std::string WavBytes(const std::vector<std::int16_t>& samples);

// Returns an empty string on success, else what failed.
std::string WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace samplegen
