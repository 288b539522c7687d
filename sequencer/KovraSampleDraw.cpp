// Drawing a library sample for a sample group that names only its type, avoiding the names
// that the screen lists as unwanted in general or for the chosen genre.

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "library/Files.h"
#include "sequencer/Kovra.h"

SampleRef KovraBase::GetRandomSampleFromType(const std::string& type) {
    if (!f) return nullptr;
    const int index = SampleTypeIndex(type);
    // "User" and any unknown type take the user samples, or the others when there are none.
    const std::vector<SampleRef>* list = &f->TypeList(index);
    if (index == content::kUserType && list->empty()) list = &f->others;
    if (list->empty()) return nullptr;
    SampleRef s;
    for (int draw = 1; draw <= 10; ++draw) {
        s = (*list)[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(list->size())))];
        if (!s || !s->clip || !CheckSampleBadList(s->clip->Name())) break;
    }
    return s;
}

bool KovraBase::CheckSampleBadList(const std::string& name) const {
    auto listed = [&](const std::vector<std::string>& l) { return std::find(l.begin(), l.end(), name) != l.end(); };
    if (currentGenre == kOtherNone) return false;
    if (listed(generalBad)) return true;
    if (currentGenre == kMixedGenre) return false;
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"House-Techno", &houseTechBad}, {"HipHop", &hipHopBad},     {"Trap", &trapBad},
        {"Drum & Bass", &drumBassBad},   {"IDM", &IDMBad},           {"Juke-Footwork", &jukeFootBad},
        {"Downtempo", &downtempBad},     {"Dub-Dubstep", &dubDubBad}, {"Garage", &garageBad},
        {"Moombahton", &moombahBad},     {"Trance", &tranceBad},     {"Hardcore", &hardcoreBad},
    };
    for (const auto& [genre, list] : lists)
        if (currentGenre == genre) return listed(*list);
    return false;
}
