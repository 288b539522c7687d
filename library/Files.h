#pragma once
// The sample library: the packs in the order of the sequencer's pack chooser, and every sample
// sorted into one of twelve type lists by its file name.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sequencer/Sample.h"

class Kovra;

class Files : public engine::Component {
public:
    std::vector<std::shared_ptr<SamPack>> packs;
    std::vector<SampleRef> kicks, snares, hats, toms, claps, percs, synths, tones, vocals, cymbals, others, users;
    Kovra* kv = nullptr;

    // The type list of a type index (0 kicks ... 11 users); any index outside 0..10 gives users.
    std::vector<SampleRef>& TypeList(int typeIndex);
    const std::vector<SampleRef>& TypeList(int typeIndex) const;
};
