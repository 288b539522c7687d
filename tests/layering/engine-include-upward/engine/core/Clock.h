#include "engine/audio/Audio.h"
