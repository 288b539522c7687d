#pragma once
// sequencer/: the step sequencer: what this folder offers.
//
//   Kovra          the sequencer (its operations spread over the Kovra*.cpp files, listed in
//                  Kovra.h): the grid, the patterns on the audio clock, the note controls, the
//                  sample chooser, rows, tunings, the pattern list, the song export, the genre
//                  data's training and generation; it implements the library's SequencerLink
//   KV_Pattern     one pattern: rows x 16 notes and a shift per row
//   KV_Note        the note of one cell, with its audio source
//   KV_Tog         the control on one grid cell
//   KV_TimeEvent, KV_Fade  the scheduler's records (KV_Records.h)
//   pattern_text   pattern, row and genre-line text, parsed into plain records (PatternText.h)
//   tuning         tunings and scales: a pitch-slider value as a playback rate (Tuning.h)
//   Augment        the variation of a row's sample group
//   Message        the training confirmation
//
// Below it: workspace/ (AppControls for undo entries, the transport and the status line; the
// windows), library/ (the samples and SequencerLink), effects/ (the rack's channels, one per
// row) and recording/ (the song export's file, the recording window). It owns the tempo slider;
// the shell reads and sets the tempo through Kovra. app/SequencerScreen.cpp builds and wires it,
// with app/PatternListScreen.cpp and app/GenreScreen.cpp.

#include "sequencer/Augment.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Records.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "sequencer/Message.h"
#include "sequencer/PatternText.h"
#include "sequencer/Tuning.h"
