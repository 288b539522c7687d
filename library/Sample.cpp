#include "library/Sample.h"

int SampleTypeIndex(const std::string& typeName) {
    for (int t = 0; t < 11; ++t)
        if (kSampleTypes[static_cast<size_t>(t)] == typeName) return t;
    return 11;
}
