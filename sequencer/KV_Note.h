#pragma once
// The note of one grid cell in one pattern. Its audio source holds the clip, the volume, the
// stereo pan and the playback rate; the other settings live here.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "library/Sample.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class Picture;
}  // namespace engine

class KV_Note : public engine::Component {
public:
    // The grey of an empty cell.
    static constexpr engine::Color kGrey{132.0f / 255, 132.0f / 255, 132.0f / 255, 1};
    static constexpr float kLengthAfterDelete = 25;

    float nudge = 0;
    engine::AudioSource* asrc = nullptr;
    float roll = 1;
    float rollSpeed = 1;
    float length = 1;
    float vol = 1;
    engine::Color color = kGrey;
    std::shared_ptr<engine::Picture> sprite;
    bool active = false;
    int tuning = 0;
    int scale = 0;
    float pitchSli = 0;

    void Create(const ::Sample& s, float v, float pa, float pi, float n, engine::Color c, float r, float rs, float l,
                int tun, int sca, float ps);
    void Delete();
    void Assign(KV_Note& other);
    void Level(float v, engine::Color c);
    void Volume(float v);
    void Pitch(float pitch, engine::Color c);
    void Sample(const ::Sample& s);
    void PitchInfo(int newTuning, int newScale, float newPitchSli);

    // The note's source, made on first use if the note has not started yet.
    // The source that plays the note, made on its first use: a cell that never held a note has
    // none, so a long song of empty patterns holds no sources.
    engine::AudioSource& Source();
    // What the source holds, without making one: a cell without has no clip, pan 0 and rate 1,
    // as a cleared note's source has.
    const std::shared_ptr<engine::AudioClip>& Clip() const;
    float Pan() const;
    float Rate() const;
    // The row's mixer group and the pattern's switch, given to the source now or when it is made.
    void SetOutputGroup(engine::AudioMixerGroup* group);
    void EnableSource(bool on);

protected:
    void OnDestroy() override;

private:
    engine::AudioMixerGroup* group_ = nullptr;
    bool sourceEnabled_ = true;
};
