#pragma once
// Waveform pictures read back as text for tests: each column's green rows as runs, bottom
// first ("26-74", "50", "" for none), so that a golden picture is a short list of strings.

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "recording/WaveFormDraw.h"

namespace testsupport {

inline std::string GreenRuns(const engine::Texture& t, int column) {
    std::string out;
    int start = -1;
    for (int y = 0; y <= t.Height(); ++y) {
        const bool green = y < t.Height() && t.GetPixel32(column, y) == waveform::kLine;
        if (green && start < 0) start = y;
        if (!green && start >= 0) {
            if (!out.empty()) out += ",";
            out += std::to_string(start);
            if (y - 1 != start) out += "-" + std::to_string(y - 1);
            start = -1;
        }
    }
    return out;
}

inline std::vector<std::string> AllRuns(const engine::Texture& t) {
    std::vector<std::string> out;
    for (int x = 0; x < t.Width(); ++x) out.push_back(GreenRuns(t, x));
    return out;
}

}  // namespace testsupport
