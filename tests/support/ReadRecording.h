#pragma once
// A recording file as libsndfile reads it: its format and its samples as 16-bit values and as
// floats (exact for the app's 32-bit float mix recordings, where 16-bit reads are not scaled).

#include <filesystem>
#include <vector>

#include <sndfile.h>

namespace testkit {

struct Recording {
    SF_INFO info{};
    std::vector<short> samples;  // empty when the file does not open
    std::vector<float> levels;   // the same samples as floats
};

inline Recording ReadRecording(const std::filesystem::path& p) {
    Recording r;
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &r.info);
    if (!f) return r;
    r.samples.resize(static_cast<std::size_t>(r.info.frames * r.info.channels));
    sf_readf_short(f, r.samples.data(), r.info.frames);
    r.levels.resize(r.samples.size());
    sf_seek(f, 0, SEEK_SET);
    sf_readf_float(f, r.levels.data(), r.info.frames);
    sf_close(f);
    return r;
}

}  // namespace testkit
