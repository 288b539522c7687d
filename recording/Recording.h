#pragma once
// recording/: recording and the live autotune: what this folder offers.
//
//   Velkor         the one recorder: microphone, capture of the app's own mix, recording files
//                  in "Recordings", clip exports and cuts
//   RecordingFile  the recording file: 16-bit PCM WAVE, written atomically
//   Record         the recording window: the record buttons, the list of takes, their playback
//   Detector       the pitch tracker's front end: frequency, MIDI note and note name
//   Template       the live autotune controller: pitch, target note, the shifter's ratio
//
// Below it: workspace/ (AppControls for the status line) and effects/ (the autotune's controls
// on the rack; Template implements the rack's AutotuneLink). app/RecordScreen.cpp and
// app/AutotuneScreen.cpp build the windows and wire them; the sequencer's song export uses the
// recording file.

#include "recording/Detector.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Template.h"
#include "recording/Velkor.h"
