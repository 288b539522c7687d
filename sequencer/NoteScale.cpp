/*
 * Plays one audio source at powers of a semitone ratio, singly or as a timed climb.
 */
#include "sequencer/NoteScale.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

void NoteScale::Start() { sound = GetObject().GetComponent<engine::AudioSource>(); }

void NoteScale::playPitch(int i) {
    if (!sound) return;
    sound->SetPitch(std::pow(scale, static_cast<float>(i)));
    sound->Play();
}

engine::Routine NoteScale::PlayScale() {
    for (int i = 0; i < kRungs; ++i) {
        if (sound) {
            sound->SetPitch(std::pow(1.0594631f, static_cast<float>(i)));
            sound->Stop();  // from the clip's start, whatever rung still sounds
            sound->Play();
        }
        // The wait also follows the last rung, so the routine takes about 72 * 0.5 = 36 s.
        co_await engine::WaitSeconds{kRungSeconds};
    }
}
