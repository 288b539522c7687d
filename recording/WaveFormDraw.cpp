/*
 * Reduces a clip to mean magnitudes, paints them as vertical bars and fits the screen's sliders to
 * the same clip. StartWaveFormGeneration chooses how many values make one point, Points does the
 * averaging, and MakePicture sizes a texture to the result and has DrawPoints fill it through
 * Column and DrawLine. Block size, point count and slider range all derive from one count of
 * interleaved values, so they have to change together. The functions in the waveform namespace
 * keep no state; the component's fields hold the last result.
 */
#include "recording/WaveFormDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace waveform {

// The end point comes before the start point in the parameters. Swapping the pairs changes which
// end is left unpainted.
void DrawLine(engine::Texture& texture, int x1, int y1, int x0, int y0, engine::Color32 colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int x = x0;
    int y = y0;
    texture.SetPixel32(x, y, colour);
    if (dy >= dx) {
        // For a vertical line dx is 0, so err stays at -dy and x never moves.
        float err = 2.0f * static_cast<float>(dx) - static_cast<float>(dy);
        while (std::abs(y1 - y) > 1) {
            if (err >= 0) {
                x += sx;
                err -= 2.0f * static_cast<float>(dy);
            }
            err += 2.0f * static_cast<float>(dx);
            y += sy;
            texture.SetPixel32(x, y, colour);
        }
    } else {
        float err = 2.0f * static_cast<float>(dy) - static_cast<float>(dx);
        while (std::abs(x1 - x) > 1) {
            if (err >= 0) {
                y += sy;
                err -= 2.0f * static_cast<float>(dx);
            }
            err += 2.0f * static_cast<float>(dy);
            x += sx;
            texture.SetPixel32(x, y, colour);
        }
    }
}

std::vector<float> Points(const engine::AudioClip& clip, std::int64_t block, std::int64_t count) {
    std::vector<float> points;
    if (block <= 0 || count <= 0) return points;
    const std::shared_ptr<engine::ClipSamples>& samples = clip.SharedSamples();
    const std::int64_t available = samples ? static_cast<std::int64_t>(samples->Size()) : 0;
    // Only full blocks count: 100 values in blocks of 30 give at most 3 points, and the last 10
    // values are left out.
    count = std::min(count, available / block);
    points.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0.0f);
    // Also covers a clip without samples: available is then 0, so the null pointer is not
    // dereferenced below.
    if (count <= 0) return points;
    const auto n = static_cast<std::size_t>(block);
    if (const std::int16_t* pcm = samples->Pcm16()) {
        // Whole numbers add up exactly; one scale per point.
        const double scale = static_cast<double>(engine::ClipSamples::kPcm16Scale) / static_cast<double>(block);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::int16_t* v = pcm + i * n;
            std::int64_t sum = 0;
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            for (std::size_t j = 0; j < n; ++j) sum += std::abs(static_cast<int>(v[j]));
            points[i] = static_cast<float>(static_cast<double>(sum) * scale);
        }
    } else if (const float* values = samples->Live() ? nullptr : samples->Values()) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float* v = values + i * n;
            double sum = 0;
            for (std::size_t j = 0; j < n; ++j) sum += std::fabs(v[j]);
            points[i] = static_cast<float>(sum / static_cast<double>(block));
        }
    } else {
        // A capture clip is written while it plays: read it value by value as it stands.
        for (std::size_t i = 0; i < points.size(); ++i) {
            double sum = 0;
            for (std::size_t j = 0; j < n; ++j) sum += std::fabs(samples->Load(i * n + j));
            points[i] = static_cast<float>(sum / static_cast<double>(block));
        }
    }
    return points;
}

namespace {

// Both halves start at the centre and stop one pixel short of their end: centre 50 with half 5
// paints rows 46 to 54, and half 0 still paints the centre row.
void Column(engine::Texture& texture, int column, int centre, int half) {
    DrawLine(texture, column, centre + half, column, centre, kLine);
    DrawLine(texture, column, centre - half, column, centre, kLine);
}

}  // namespace

void DrawPoints(engine::Texture& texture, std::span<const float> points, int channels) {
    if (points.size() < 2) return;
    const int last = static_cast<int>(points.size()) - 1;  // gets no lines of its own
    if (channels == 1) {
        // A mean of 0.2 gives half 50 and fills rows 1 to 99; anything louder runs off the
        // picture.
        for (int l = 0; l < last; ++l) Column(texture, l, 50, static_cast<int>(points[static_cast<std::size_t>(l)] * 250));
    } else if (channels == 2) {
        // The lanes show alternate points, not left and right: a block of interleaved values mixes
        // both channels. A mean of 0.25 gives half 25, which fills a lane without reaching the
        // other.
        for (int l = 0; l < last; ++l) {
            const int half = static_cast<int>(points[static_cast<std::size_t>(l)] * 100);
            if (l % 2 == 0) {
                Column(texture, l, 75, half);
                // For point 0 this is column -1, which relies on the texture dropping pixels
                // outside it.
                Column(texture, l - 1, 75, half);
            } else {
                Column(texture, l, 25, half);
                Column(texture, l + 1, 25, half);
            }
        }
    }
}

std::shared_ptr<engine::Texture> MakePicture(std::span<const float> points, int channels) {
    // At least one column, so an empty point list still gives a texture with a width.
    auto texture = std::make_shared<engine::Texture>(std::max<int>(1, static_cast<int>(points.size())), kRows, kGround);
    DrawPoints(*texture, points, channels);
    return texture;
}

}  // namespace waveform

void WaveFormDraw::StartWaveFormGeneration(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (source) source->SetClip(clip);
    // A rate below 60 would make blocks of no values.
    resolution = std::max(1, clip->Rate() / kPointsPerSecond);
    values_ = clip->Frames() * clip->Channels();
    std::int64_t points = values_ / resolution;
    // Five minutes of stereo at 44,100 Hz hold 26,460,000 values, or 36,000 points at 735 each;
    // the cap makes that 10,000 points of 2,646 values. Rounding the block size down keeps count
    // times block within the clip.
    if (points > kMaxPoints - 1) {
        points = kMaxPoints;
        resolution = static_cast<int>(values_ / kMaxPoints);
    }
    waveForm = waveform::Points(*clip, resolution, points);

    texture = waveform::MakePicture(waveForm, clip->Channels());
    // Without any Image the picture is only kept in texture, and the sliders are still set.
    engine::Image* shown = image ? image : GetObject().GetComponent<engine::Image>();
    if (shown) shown->SetPicture(std::make_shared<engine::Picture>(texture, "Waveform"));

    // Ranges first, so that no value is clamped by the range of the clip shown before.
    const auto end = static_cast<double>(values_);
    for (engine::Slider* s : {playbackSli, rightcropSli, leftcropSli}) {
        if (!s) continue;
        s->SetMinValue(0);
        s->SetMaxValue(end);
    }
    if (leftcropSli) leftcropSli->SetValue(0);
    if (playbackSli) playbackSli->SetValue(0);
    if (rightcropSli) rightcropSli->SetValue(end);
}
