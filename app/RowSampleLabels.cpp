#include "app/RowSampleLabels.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"

void RowSampleLabels::Update() {
    if (!kv) return;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Counted in step order, so the first sample to reach the top count wins a tie.
        std::vector<std::pair<std::string, int>> counts;
        for (int j = 0; j < 16; ++j) {
            const KV_Note* n = kv->NoteAt(static_cast<int>(i), j);
            if (!n || !n->active || !n->asrc || !n->asrc->Clip()) continue;
            const std::string& name = n->asrc->Clip()->Name();
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
            if (it == counts.end()) counts.emplace_back(name, 1);
            else ++it->second;
        }
        const std::pair<std::string, int>* most = nullptr;
        for (const auto& c : counts)
            if (!most || c.second > most->second) most = &c;
        std::string text = std::to_string(i + 1);
        if (most) text += " " + most->first;
        if (labels[i] && labels[i]->GetText() != text) labels[i]->SetText(text);
    }
}
