#include "engine/audio/Audio.h"
#include "workspace/Window.h"
