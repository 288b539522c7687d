#pragma once
// engine/dsp: the units.
//
// Builds on: no other engine folder.
