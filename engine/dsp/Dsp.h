#pragma once
// engine/dsp: the effect units of a mixer channel.
//
//   EffectUnit     what a mixer group's chain holds: named float parameters, Prepare, Process
//   ChannelStrip   all units below in signal order, as one EffectUnit with every name
//   PitchShifter   phase vocoder on kissfft: "autoPitch", "autoFFT", "autoOverlap"
//   Distortion     waveshaper: "distortionLevel"
//   LowPass        resonant biquad: "lowpassCutoffFreq", "lowpassResonance"
//   HighPass       resonant biquad: "highpassCutoffFreq", "highpassResonance"
//   Flanger        "flangeWetMix", "flangeDryMix", "flangeDepth", "flangeRate"
//   Echo           "echoWetMix", "echoDryMix", "echoDelay", "echoDecay"
//   Chorus         "chorusWetMix1", "chorusWetMix2", "chorusDryMix", "chorusDepth",
//                  "chorusDelay", "chorusRate", "chorusFeedback"
//   Reverb         environmental reverb, the fourteen "reverb..." names
//   ReverbPresets  the 27 rooms of the effects rack, ApplyReverbPreset
//   Volume         "volume" in dB
//
// Analysis, not in the channel:
//   PitchTracker   the fundamental frequency of a mono feed, 50 records a second (PitchDsp,
//                  IIRFilter and CircularBuffer serve it)
//   Extensions     clearing, filling and overlap-safe copying of sample ranges
//
// Each unit is a settings struct (plain floats, neutral by default) and a processor that
// owns the running state; ProcessorUnit joins the two behind EffectUnit. Every unit passes its
// input untouched at its neutral settings and moves smoothly when a setting changes. Process
// takes any block length and any channel count up to the one prepared (channels beyond it pass
// untouched); before Prepare a unit passes everything untouched. A NaN or an infinity that
// comes in is taken as silence, so it never settles in a unit's memory; a unit whose state
// overflows all the same starts afresh. Every feedback loop stays bounded at every setting.
//
// Builds on: no other engine folder (kissfft besides): the units know nothing of mixers.

#include "engine/dsp/ChannelStrip.h"
#include "engine/dsp/Chorus.h"
#include "engine/dsp/Distortion.h"
#include "engine/dsp/Echo.h"
#include "engine/dsp/Extensions.h"
#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/Filters.h"
#include "engine/dsp/Flanger.h"
#include "engine/dsp/PitchDsp.h"
#include "engine/dsp/PitchShifter.h"
#include "engine/dsp/PitchTracker.h"
#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Reverb.h"
#include "engine/dsp/ReverbPresets.h"
#include "engine/dsp/Volume.h"
