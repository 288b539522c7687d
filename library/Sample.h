#pragma once
// The library's records: one playable sample, and one named pack of samples.

#include <memory>
#include <string>
#include <vector>

#include "resources/BuiltinContent.h"

namespace engine {
class AudioClip;
class Picture;
}  // namespace engine

// One playable sample: its clip (whose name is the sample's name) and its type icon (whose name
// is the sample type, "Kick" ... "User"). A sample without a clip stands for "no sample chosen".
// The same sample is shared by one type list and one pack; nothing copies it.
struct Sample {
    Sample() = default;
    explicit Sample(std::shared_ptr<engine::AudioClip> c) : clip(std::move(c)) {}
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::Picture> sprite;
};

using SampleRef = std::shared_ptr<Sample>;

// A named sample pack.
struct SamPack {
    explicit SamPack(std::string n = {}) : name(std::move(n)) {}
    std::string name;
    bool ready = false;  // declared; nothing sets or reads it
    std::vector<SampleRef> samps;
};

// The sample types in chooser order; a type's index is its place here (the built-in content's
// table).
using content::kSampleTypes;

// The type index of a type name: "Kick" to "Other" give 0 to 10, any other name 11 ("User").
int SampleTypeIndex(const std::string& typeName);
