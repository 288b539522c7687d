#include "workspace/Window.h"
