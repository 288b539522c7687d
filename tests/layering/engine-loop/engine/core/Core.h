#pragma once
// engine/core: the runtime.
//
// Builds on: engine/audio.
