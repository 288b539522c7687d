#pragma once
// engine/audio: the mixer.
//
// Builds on: engine/core, engine/dsp.

#include "engine/core/Core.h"
#include "engine/dsp/Dsp.h"
