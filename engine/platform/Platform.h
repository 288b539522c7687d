#pragma once
// engine/platform: the data folder, built-in resources and the display (DataFolder.h); file
// operations that never overwrite and never follow links (FileOps.h); network reachability and
// the download of one URL on a worker thread (Network.h); sharing a file with the desktop,
// recorded for headless runs (Share.h); the quit signals and the data folder's lock (Process.h).
//
// Builds on: engine/core (SDL and libcurl besides).

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/Network.h"
#include "engine/platform/Process.h"
#include "engine/platform/Share.h"
