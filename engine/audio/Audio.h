#pragma once
// engine/audio: the audio engine.
//
//   AudioEngine      the audio clock, mixers, mix hooks, Render for the device, Update per frame;
//                    a safety limiter on the master output (nothing past full scale)
//   AudioClip        interleaved float samples: create, read and write ranges, silent streams,
//                    capture clips; the render reads them without a lock
//   AudioSource      component: clip, volume, pan, pitch, loop, mute, group; play now or at an
//                    audio-clock time, scheduled end, stop, pause, one-shots, latest output
//   AudioMixer       groups with effect chains, outputs, pitch; named float parameters
//   AudioOutputDevice  OfflineAudioDevice (caller-driven), SdlAudioDevice (the sound card),
//                    SilentAudioDevice (no sound card: the wall clock, silently)
//   MixCapture       records the final mix from a mix hook
//   Microphone       capture into a clip from SDL or a headless feed
//   AudioFile        loading through libsndfile, file URLs, load requests, WAV writing
//   AudioPump        the component that runs AudioEngine::Update every frame
//
// Builds on: engine/core, engine/dsp (a group's chain holds EffectUnits; SDL and libsndfile
// besides).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPump.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/MixCapture.h"
#include "engine/audio/SdlAudioDevice.h"
