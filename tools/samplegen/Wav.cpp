#include "tools/samplegen/Wav.h"

#include <algorithm>
#include <fstream>

namespace samplegen {
namespace {

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::int16_t> Finish(Buffer sound) {
    if (sound.empty()) sound.assign(static_cast<size_t>(Frames(0.05)), 0.0);

    // DC blocker: a first-order high-pass at 10 Hz, far below any musical content.
    double r = 1.0 - kTwoPi * 10.0 / kRate;
    double x1 = 0.0, y1 = 0.0;
    for (double& x : sound) {
        double y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        x = y;
    }

    // Trim the tail once it stays 70 dB below the peak; a slow fade covers the last of it.
    double peak = Peak(sound);
    if (peak > 0.0) {
        double floor = peak * DbToGain(-70.0);
        size_t last = sound.size();
        while (last > 0 && std::abs(sound[last - 1]) < floor) --last;
        size_t keep = std::min(sound.size(), last + static_cast<size_t>(Frames(0.01)));
        sound.resize(std::max(keep, static_cast<size_t>(Frames(0.03))));
    }

    // Raised-cosine fades: 1 ms in keeps the attack; 12 ms out (or a tenth of a short sound).
    size_t n = sound.size();
    size_t fadeIn = std::min(static_cast<size_t>(Frames(0.001)), n / 4);
    size_t fadeOut = std::min(static_cast<size_t>(Frames(0.012)), n / 10);
    for (size_t i = 0; i < fadeIn; ++i)
        sound[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
    for (size_t i = 0; i < fadeOut; ++i)
        sound[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeOut));

    // A short hit is over before the high-pass settles and keeps a little offset. Take out what
    // is left with a slow arch that spans the whole sound and is zero at both ends, so the mean
    // becomes zero and the fades stay untouched.
    double sum = 0.0, archSum = 0.0;
    std::vector<double> arch(n);
    for (size_t i = 0; i < n; ++i) {
        double s = std::sin(kPi * static_cast<double>(i) / static_cast<double>(std::max<size_t>(1, n - 1)));
        arch[i] = s * s;
        sum += sound[i];
        archSum += arch[i];
    }
    if (archSum > 0.0)
        for (size_t i = 0; i < n; ++i) sound[i] -= sum / archSum * arch[i];

    peak = Peak(sound);
    double gain = peak > 0.0 ? DbToGain(kPeakDb) / peak : 0.0;
    std::vector<std::int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double v = std::round(sound[i] * gain * 32768.0);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

std::string WavBytes(const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);      // format chunk size
    Put16(out, 1);       // PCM
    Put16(out, 1);       // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);  // bytes per second
    Put16(out, 2);       // bytes per frame
    Put16(out, 16);      // bits per sample
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return "cannot create " + path.string();
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) return "cannot write " + path.string();
    return {};
}

}  // namespace samplegen
