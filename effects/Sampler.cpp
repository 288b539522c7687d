/*
 * Builds one object with an audio source per note at start, then turns each frame's button presses
 * into one-shots. Start fills two parallel lists, the objects and their button names, and Update
 * gets from a name back to its object through shiftRange, so these three have to stay in step.
 */
#include "effects/Sampler.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiInput.h"

// 13 notes give ceil(6.4) = 7 and 12 give ceil(5.9) = 6, so an even count has its extra note above
// the unshifted pitch.
int Sampler::ShiftRangeOf(int notes) { return static_cast<int>(std::ceil(notes * 0.5 - 0.1)); }

void Sampler::Start() {
    const int count = numberOfNotes > 0 ? numberOfNotes : 0;
    pitches.assign(static_cast<size_t>(count), nullptr);
    pitchInput.assign(static_cast<size_t>(count), {});
    shiftRange = ShiftRangeOf(numberOfNotes);
    for (int n = 0; n < count; ++n) {
        const int k = n - shiftRange + 1;
        const std::string name = std::to_string(k);
        engine::Object& o = GetRuntime().CreateObject(name, &GetObject());
        auto& source = o.AddComponent<engine::AudioSource>();
        source.SetClip(sample);
        // Note 0 gets pitch 1, note 12 about 2 and note -12 about 0.5.
        source.SetPitch(std::pow(kSemitone, static_cast<float>(k)));
        pitches[static_cast<size_t>(n)] = &o;
        pitchInput[static_cast<size_t>(n)] = name;
    }
}

// A name with no entry in inputButtons counts as not pressed.
bool Sampler::ButtonDown(const std::string& name) const {
    auto it = inputButtons.find(name);
    if (it == inputButtons.end()) return false;
    const engine::UiInput* input = GetRuntime().Service<engine::UiInput>();
    // Keys typed into a text field are text, not notes.
    return input && !input->WantsTextInput() && input->KeyPressedThisFrame(it->second);
}

void Sampler::Update() {
    for (size_t n = 0; n < pitchInput.size(); ++n) {
        if (!ButtonDown(pitchInput[n])) continue;
        const auto b = engine::ParseInt(pitchInput[n]);
        if (!b) continue;
        // With 13 notes, "-6" gives -6 + 7 - 1 = 0, undoing the numbering in Start.
        const int index = *b + shiftRange - 1;  // note n itself
        if (index < 0 || index >= static_cast<int>(pitches.size()) || !pitches[static_cast<size_t>(index)]) continue;
        // A one-shot, so that a new press does not cut a note still sounding.
        if (auto* source = pitches[static_cast<size_t>(index)]->GetComponent<engine::AudioSource>(); source && sample)
            source->PlayOneShot(sample);
        engine::Log::Info(std::to_string(*b));
    }
}
