#pragma once
// engine/platform: the data folder, built-in resources and the display.

#include "engine/platform/DataFolder.h"
