#pragma once
// Waveform pictures and the recording screens' waveform view.
//
// Every waveform picture of the app is drawn the same way: a clip's interleaved values are
// reduced to points (the mean magnitude of a block of consecutive values), and each point becomes
// one column of a picture 100 rows high (row 0 at the bottom), green vertical lines on gray:
// - one channel: centre row 50, half height int(v * 250);
// - two channels: even points in an upper lane (centre 75), odd points in a lower lane
//   (centre 25), half height int(v * 100); an odd point l fills columns l and l + 1, an even
//   point l columns l and l - 1, so each pair of columns shows both lanes;
// - any other channel count: the ground only.
// The last point gets no lines of its own. Pixels that fall outside the picture are dropped.
//
// WaveFormDraw is the view of the recording screens: it draws a clip at 60 points per second
// (at most 10,000 points, by widening the blocks) into its Image and sets the ranges of the
// screen's playback and crop sliders, which count interleaved values (frame x channels +
// channel). It keeps no crop range of its own: the screens read the sliders.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Slider;
}  // namespace engine

namespace waveform {

constexpr int kRows = 100;
// RGBA (0.5, 0.5, 0.5, 1) and (0, 1, 0, 1) as the renderer stores them.
constexpr engine::Color32 kGround{128, 128, 128, 255};
constexpr engine::Color32 kLine{0, 255, 0, 255};

// Sets (x0, y0), then walks toward (x1, y1) along the axis of the larger distance (y on a tie),
// one pixel per step, Bresenham's error held as a float, and stops once the distance left along
// that axis is 1 or less: the far end is never set, and a line of length 0 or 1 is one pixel.
void DrawLine(engine::Texture& texture, int x1, int y1, int x0, int y0, engine::Color32 colour);

// Point i is the mean magnitude of values [i * block, (i + 1) * block) of the clip, for
// i < count (count * block must not exceed the clip's values). Each value is read once.
std::vector<float> Points(const engine::AudioClip& clip, std::int64_t block, std::int64_t count);

// Draws the lines of `points` for a clip of `channels` channels onto `texture` (already filled
// with the ground), column i for point i.
void DrawPoints(engine::Texture& texture, std::span<const float> points, int channels);

// A new picture of max(1, points) columns and 100 rows: the ground and the lines.
std::shared_ptr<engine::Texture> MakePicture(std::span<const float> points, int channels);

}  // namespace waveform

class WaveFormDraw : public engine::Component {
public:
    static constexpr int kPointsPerSecond = 60;
    static constexpr std::int64_t kMaxPoints = 10000;

    // Values per point of the clip shown (60 at construction).
    int resolution = kPointsPerSecond;
    // The points of the clip shown.
    std::vector<float> waveForm;
    // The picture shown (null before the first clip).
    std::shared_ptr<engine::Texture> texture;

    // --- wiring ---
    engine::Slider* playbackSli = nullptr;
    engine::Slider* rightcropSli = nullptr;
    engine::Slider* leftcropSli = nullptr;
    // Where the picture shows: this object's Image when unset.
    engine::Image* image = nullptr;
    // Given the clip when set (the screen's playback source).
    engine::AudioSource* source = nullptr;

    // Shows `clip` (nothing for null): the picture, the playback and crop-start sliders at 0,
    // the ranges of the three sliders 0 .. frames x channels, the crop-end slider at the end.
    // A clip shorter than one block gets a one-column picture of the ground.
    void StartWaveFormGeneration(const std::shared_ptr<engine::AudioClip>& clip);

    // The count of interleaved values of the clip shown (frames x channels), 0 before any.
    std::int64_t Values() const { return values_; }

private:
    std::int64_t values_ = 0;
};
