#pragma once
// engine/dsp: the units, with nothing said of what they build on.
