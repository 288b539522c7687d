#include "library/Files.h"

std::vector<SampleRef>& Files::TypeList(int t) {
    switch (t) {
        case 0: return kicks;
        case 1: return snares;
        case 2: return hats;
        case 3: return toms;
        case 4: return claps;
        case 5: return percs;
        case 6: return synths;
        case 7: return tones;
        case 8: return vocals;
        case 9: return cymbals;
        case 10: return others;
        default: return users;
    }
}

const std::vector<SampleRef>& Files::TypeList(int t) const { return const_cast<Files*>(this)->TypeList(t); }
