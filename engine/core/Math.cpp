/*
 * Converts HSV to RGB by cutting the hue circle into six sectors.
 */
#include "engine/core/Math.h"

namespace engine {

Color HsvToRgb(float h, float s, float v, float alpha) {
    h = h - std::floor(h);
    s = Clamp01(s);
    v = Clamp01(v);
    float sector = h * 6.0f;
    int i = static_cast<int>(sector);
    if (i >= 6) i = 0;
    // How far the hue is into its sector. Hue 0.5 with s and v at 1 gives sector 3 and f 0, so p
    // is 0, q is 1 and the colour is {0, 1, 1}.
    float f = sector - static_cast<float>(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

}  // namespace engine
