#pragma once
// A chromatic keyboard of one clip: one audio source per note, each playing `sample` a whole
// number of semitones above or below its own pitch, and a note sounds when the input button
// named after its semitone number ("-6" to "6" for 13 notes) goes down. Nothing refers to it;
// it works wherever it is placed. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Keys.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

class Sampler : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> sample;
    int numberOfNotes = 13;
    std::vector<engine::Object*> pitches;  // one object with an audio source per note
    std::vector<std::string> pitchInput;   // the input button name of each note
    int shiftRange = 0;                    // note index minus semitone number, plus one

    // The input buttons: each name and the key that presses it. The screen sets them.
    std::map<std::string, engine::KeyCode> inputButtons;

    // The semitone step as a 32-bit float, raised to the power of a note's number.
    static constexpr float kSemitone = 1.0594631f;
    // The smallest whole number not below notes x 0.5 - 0.1.
    static int ShiftRangeOf(int notes);

protected:
    void Start() override;
    void Update() override;

private:
    bool ButtonDown(const std::string& name) const;
};
