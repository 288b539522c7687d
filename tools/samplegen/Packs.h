#pragma once
// What every built-in pack holds: each sample's name, its type letter and the recipe that
// synthesizes it, plus the treatment that gives the whole pack its character.

#include <functional>
#include <string>
#include <vector>

#include "tools/samplegen/Dsp.h"

namespace samplegen {

struct SampleDef {
    std::string name;  // letters and digits; pitched sounds end in their note ("BassC2")
    char type;         // the file-name letter: k s h t c p n e v y o
    std::function<Buffer(Noise&)> make;
};

struct PackDef {
    std::string folder;
    std::vector<SampleDef> samples;
    std::function<void(Buffer&, char type, Noise&)> character;  // may be empty
};

// In the order of the pack chooser; the folders match content::kBuiltinPacks.
std::vector<PackDef> BuiltinPacks();

}  // namespace samplegen
