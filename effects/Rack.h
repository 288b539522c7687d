#pragma once
// effects/: the effects rack and what plays beside it: what this folder offers.
//
//   Effects          the rack: one FX channel per sequencer row and one set of controls that
//                    shows the current channel; its project-file section, effect undo, resets
//                    and the random effect
//   FxChannel        one channel: its mixer group, its reverb preset, the undo baselines of its
//                    controls
//   EffectControl    the one table of the rack's controls (EffectControls.h)
//   AutotuneControls the autotune's key, scale and strength on the rack; AllowedNotes
//   AutotuneLink     what the rack hands the live autotune above it (the allowed notes)
//   Sampler          the chromatic keyboard of one clip
//
// Below it: workspace/ (AppControls for undo entries and the status line). The live autotune
// (recording/Template) implements AutotuneLink. app/EffectsScreen.cpp builds the rack's window
// and wires it; app/AutotuneScreen.cpp wires the autotune's link.

#include "effects/AutotuneScale.h"
#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "effects/Sampler.h"
