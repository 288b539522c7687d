/*
 * Keeps a cell's note settings in step with an audio source that is created lazily. Changes to the
 * sound go through Source(), which makes the source; the getters and Delete look at asrc first, so
 * they make none. The mixer group and the enabled switch are remembered here, so a source made
 * later starts with them.
 */
#include "sequencer/KV_Note.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

engine::AudioSource& KV_Note::Source() {
    if (!asrc) {
        // Plays only when scheduled; the engine's sources are plain stereo (no spatial sound).
        asrc = &GetObject().AddComponent<engine::AudioSource>();
        if (group_) asrc->SetOutputGroup(group_);
        asrc->SetEnabled(sourceEnabled_);
    }
    return *asrc;
}

const std::shared_ptr<engine::AudioClip>& KV_Note::Clip() const {
    // Returned by reference, so the empty clip must outlive the call.
    static const std::shared_ptr<engine::AudioClip> none;
    return asrc ? asrc->Clip() : none;
}

float KV_Note::Pan() const { return asrc ? asrc->Pan() : 0.0f; }

float KV_Note::Rate() const { return asrc ? asrc->Pitch() : 1.0f; }

void KV_Note::SetOutputGroup(engine::AudioMixerGroup* group) {
    group_ = group;
    if (asrc) asrc->SetOutputGroup(group);
}

void KV_Note::EnableSource(bool on) {
    sourceEnabled_ = on;
    if (asrc) asrc->SetEnabled(on);
}

void KV_Note::OnDestroy() {
    // The source goes with the note.
    if (asrc) GetRuntime().Destroy(asrc);
    asrc = nullptr;
}

void KV_Note::Create(const ::Sample& s, float v, float pa, float pi, float n, engine::Color c, float r, float rs,
                     float l, int tun, int sca, float ps) {
    active = true;
    engine::AudioSource& src = Source();
    src.SetClip(s.clip);
    src.SetVolume(v);
    src.SetPan(pa);
    src.SetPitch(pi);
    sprite = s.sprite;
    vol = v;
    nudge = n;
    color = c;
    roll = r;
    rollSpeed = rs;
    length = l;
    tuning = tun;
    scale = sca;
    pitchSli = ps;
}

// The source is emptied, not destroyed, so the next Create reuses it with its group and enabled
// state intact.
void KV_Note::Delete() {
    active = false;
    if (asrc) {
        asrc->SetClip(nullptr);
        asrc->SetVolume(1);
        asrc->SetPan(0);
        asrc->SetPitch(1);
    }
    nudge = 0;
    color = kGrey;
    sprite = nullptr;
    roll = 1;
    rollSpeed = 1;
    // Unlike a cell never used, whose length starts at 1.
    length = kLengthAfterDelete;
    vol = 1;
    tuning = 0;
    scale = 0;
    pitchSli = 0;
}

// The group and the enabled switch are not copied: they belong to this cell's row and pattern, not
// to the note.
void KV_Note::Assign(KV_Note& other) {
    // Two cells without sources stay without: nothing of a source differs from its defaults.
    if (asrc || other.asrc) {
        engine::AudioSource& src = Source();
        // If only this cell has a source, the getters of other give no clip, pan 0 and rate 1,
        // which resets it.
        src.SetClip(other.Clip());
        src.SetVolume(other.vol);
        src.SetPan(other.Pan());
        src.SetPitch(other.Rate());
    }
    active = other.active;
    sprite = other.sprite;
    vol = other.vol;
    nudge = other.nudge;
    color = other.color;
    roll = other.roll;
    rollSpeed = other.rollSpeed;
    length = other.length;
    tuning = other.tuning;
    scale = other.scale;
    pitchSli = other.pitchSli;
}

void KV_Note::Level(float v, engine::Color c) {
    vol = v;
    Source().SetVolume(v);
    color = c;
}

void KV_Note::Volume(float v) {
    vol = v;
    Source().SetVolume(v);
}

// Sets the playback rate only; the slider value, tuning and scale behind it are stored by
// PitchInfo.
void KV_Note::Pitch(float pitch, engine::Color c) {
    Source().SetPitch(pitch);
    color = c;
}

void KV_Note::Sample(const ::Sample& s) {
    Source().SetClip(s.clip);
    sprite = s.sprite;
}

void KV_Note::PitchInfo(int newTuning, int newScale, float newPitchSli) {
    tuning = newTuning;
    scale = newScale;
    pitchSli = newPitchSli;
}
