// Sample loading: any bytes, as a ".wav", ".flac" or ".aiff" file (the first byte picks which),
// give a clip or an error text, never both and never neither; a clip has a usable shape and
// only finite samples.

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"sample.wav", "sample.flac", "sample.aiff"};
    const auto path = fuzz::WriteScratch(kNames[data[0] % 3], fuzz::TextOf(data + 1, size - 1));
    const engine::ClipLoadResult r = engine::LoadAudioClip(path);
    if (!r.clip) {
        FUZZ_CHECK(!r.error.empty(), "a refused file says why");
        return 0;
    }
    FUZZ_CHECK(r.error.empty(), "a loaded clip has no error text");
    const engine::AudioClip& c = *r.clip;
    FUZZ_CHECK(c.Name() == "sample", "the clip is named after the file");
    FUZZ_CHECK(c.Channels() >= 1 && c.Rate() >= 1 && c.Frames() >= 0, "the clip's shape is usable");
    const std::vector<float> samples = c.Data();
    FUZZ_CHECK(samples.size() == static_cast<std::size_t>(c.Frames()) * static_cast<std::size_t>(c.Channels()),
               "the clip holds all its frames");
    for (float v : samples) FUZZ_CHECK(std::isfinite(v), "every sample is finite");
    return 0;
}
