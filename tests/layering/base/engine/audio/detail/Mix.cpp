#include "engine/audio/Audio.h"
#include "engine/dsp/Dsp.h"
