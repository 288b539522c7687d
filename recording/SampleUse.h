#pragma once
// The sing-along display: press its button and sing; it shows the sung note by name ("Note: "
// and the note, "C 4") and as a note picture on a drawn staff, a sharp note for the black keys.
//
// The microphone has one user at a time: the display opens it only when its button is pressed,
// never before, and gives it up to a recording. A press while a recording holds the microphone
// is refused with a line in the text; when a recording takes the microphone over, the display
// shows itself stopped.
//
// A frame quieter than `minVolumeDB` (against `refValue`) shows "Note: <<" and the level and
// hides the pictures. Otherwise the shown note is the most frequent of the last five
// detections (of two as frequent, the more recent), so one stray detection does not move it.
// Its staff place: `notePositions`, diatonic steps above B1 (MIDI 35), a sharp as the negative
// of the natural below it; notes below 35 sit at place 0 and notes above 86 at 86's place.
//
// The screen's assembly sets the text, the button, the three pictures and the panel they stand
// in, whose height `ratio` is taken from. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "recording/Detector.h"

namespace engine {
class AudioClip;
class Object;
class Text;
}  // namespace engine

class sampleUse : public engine::Component {
public:
    static constexpr const char* kStartText = "Press and start singing!";
    static constexpr const char* kStopText = "Stop detecting notes";

    engine::Text* noteText = nullptr;
    Detector detector;
    int minFreq = 0, maxFreq = 0;  // the microphone's rates
    std::string selectedDevice;
    bool micSelected = false;
    std::vector<float> data;  // the analysis window
    int cumulativeDetections = 5;
    std::vector<int> detectionsMade;
    int maxDetectionsAllowed = 50;
    int detectionPointer = 0;
    int pitchTimeInterval = 100;  // ms
    float refValue = 0.1f;
    float minVolumeDB = -17.0f;
    int currentDetectedNote = 0;  // not used
    std::string currentDetectedNoteName;  // not used
    bool listening = false;
    engine::Object* score = nullptr;           // the staff
    engine::Object* noteGraph = nullptr;       // a plain note
    engine::Object* noteSharpGraph = nullptr;  // a sharp note
    int top_down_margin = 20;
    float ratio = 0;
    int startMidiNote = 35;
    int endMidiNote = 86;
    std::array<int, 60> notePositions = StaffPlaces();

    // Wiring: the panel the pictures stand in (its height is the display's height) and the
    // button whose child text reads kStartText / kStopText.
    engine::Object* panel = nullptr;
    engine::Object* button = nullptr;

    // The button.
    void StartStop();
    // The staff place of MIDI notes 35 to 94.
    static std::array<int, 60> StaffPlaces();
    // The height of a note's picture above the panel's bottom, in pixels, for staff place p.
    float NoteHeight(int place) const;
    // The note shown for the ring of the last detections.
    int ShownNote() const;
    // The latest level in dB against refValue (a floor of -120 dB for digital silence).
    float level = -120.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LayOut();
    void StartMicrophone();
    void StopMicrophone();
    void HideNotes();
    void SetButtonText(const char* text);
    bool RecordingHoldsMicrophone() const;
    std::shared_ptr<engine::AudioClip> clip_;  // the microphone's looping clip while listening
};
