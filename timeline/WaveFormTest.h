#pragma once
// The timeline's waveform panel: one clip drawn as a waveform picture (60 points a second per
// channel) with a crop range on two sliders, played in a loop inside that range, and cropped in
// memory, into a new recording or into the recording window's list. The drag-import takes the
// panel's clip cut to the crop range (VelkorPepeCrop) with a small picture of it for the clip
// body (GetWaveformTex: 100 points a second, at most 4,096 columns).
//
// Positions of the panel count interleaved values: frame x channels + channel; for a clip of F
// frames and C channels the sliders run from 0 to F x C.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class ClipSamples;
class Image;
class Object;
class Slider;
class Texture;
}  // namespace engine

class AppControls;
class BasicAudio1;
class Record;

class WaveFormTest : public engine::Component {
public:
    static constexpr int kPointsPerSecond = 60;
    static constexpr int kThumbnailPointsPerSecond = 100;
    // A thumbnail wider than this widens its blocks instead: a clip body needs no more, and a
    // 600 s stereo clip would otherwise take 48 MB of pixels.
    static constexpr std::int64_t kMaxThumbnailColumns = 4096;

    // Interleaved values per point of the latest picture (60 at construction).
    int resolution = kPointsPerSecond;
    // The points of the latest picture.
    std::vector<float> waveForm;
    // The values of the clip drawn last, shared with the clip (never copied).
    std::shared_ptr<engine::ClipSamples> samples;
    // The latest picture made: the panel's own, or the thumbnail made after it.
    std::shared_ptr<engine::Texture> texture;

    // --- wiring ---
    engine::Slider* playback = nullptr;
    engine::Slider* rightcrop = nullptr;
    engine::Slider* leftcrop = nullptr;
    BasicAudio1* basicAud = nullptr;
    engine::Object* trimbutton = nullptr;
    Record* rec = nullptr;
    engine::AudioSource* velkorPlay = nullptr;
    // Where the panel's picture shows: this object's Image when unset.
    engine::Image* image = nullptr;
    // The panel's source, whose clip is the panel clip: this object's AudioSource when unset.
    engine::AudioSource* source = nullptr;
    // Where refusals are shown (the log when unset).
    AppControls* gc = nullptr;

    // --- state ---
    int sampleStart = 0;
    int sampleEnd = 0;

    // Loads a clip (null: the one the panel's source holds); nothing when there is none. A clip
    // without frames or at a rate outside 8,000-192,000 Hz is refused with a status line.
    void okStart(std::shared_ptr<engine::AudioClip> clip = nullptr);
    void Denerate();
    void getLeftCropSamples();
    void getRightCropSamples();
    // The clip cut to the crop range (start included, end excluded), null when the range holds
    // no whole frame.
    std::shared_ptr<engine::AudioClip> VelkorPepeCrop(const std::shared_ptr<engine::AudioClip>& clip) const;
    // Crop and save as "exportClip<n>" (a free name) through the companion, then show the crop.
    void crop();
    // Crop in memory and show the crop.
    void CropManager();
    // Crop and save into the recording window's list under a free variant of the clip's name,
    // then show the crop.
    void CropManagerZuv();
    // A thumbnail of the clip; leaves the sliders and the crop range alone.
    std::shared_ptr<engine::Texture> GetWaveformTex(const std::shared_ptr<engine::AudioClip>& clip);
    // A recorder callback of the recording window's form: lists the clip there and selects it.
    void ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name);

    // The panel clip, or null.
    std::shared_ptr<engine::AudioClip> Clip() const;
    engine::AudioSource* Source() const;
    // The crop range as a refusal-free test: at least one whole frame between start and end.
    bool CropHoldsAFrame() const;

    // A clip the panel, the clip list and the timeline take: frames, and a rate of 8,000-192,000.
    static bool Acceptable(const engine::AudioClip* clip);

    // The crop of the panel clip, or null with a status line.
    std::shared_ptr<engine::AudioClip> CropOrRefuse();
    // A line for the musician (the log when no status line is wired).
    void Status(const std::string& text, bool error);

protected:
    void Update() override;
};
