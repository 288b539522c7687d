/*
 * Each frame, counts the samples of every row's active notes and rewrites a label only when the
 * row's winning sample has changed.
 */
#include "app/RowSampleLabels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"

void RowSampleLabels::Update() {
    if (!kv) return;
    shown_.resize(labels.size());
    set_.resize(labels.size(), false);
    static const std::string kNone;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Counted in step order, so the first sample to reach the top count wins a tie.
        std::array<std::pair<const std::string*, int>, 16> counts;
        // Sixteen steps give at most sixteen different names, so counts cannot overflow. Its
        // pointers refer to the clips' own names and are used only within this pass.
        std::size_t used = 0;
        for (int j = 0; j < 16; ++j) {
            const KV_Note* n = kv->NoteAt(static_cast<int>(i), j);
            if (!n || !n->active || !n->asrc || !n->asrc->Clip()) continue;
            const std::string& name = n->asrc->Clip()->Name();
            auto it = std::find_if(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(used),
                                   [&](const auto& c) { return *c.first == name; });
            if (it == counts.begin() + static_cast<std::ptrdiff_t>(used)) counts[used++] = {&name, 1};
            else ++it->second;
        }
        const std::pair<const std::string*, int>* most = nullptr;
        for (std::size_t k = 0; k < used; ++k)
            if (!most || counts[k].second > most->second) most = &counts[k];
        const std::string& winner = most ? *most->first : kNone;
        // set_ tells a label never written from one that shows no sample. Without it, an empty row
        // would match the initial empty shown_ and never get its number.
        if (!labels[i] || (set_[i] && shown_[i] == winner)) continue;
        // Row index 0 with two "Kick" notes and three "Snare" notes reads "1 Snare".
        std::string text = std::to_string(i + 1);
        if (most) text += " " + winner;
        if (labels[i]->GetText() != text) labels[i]->SetText(text);
        shown_[i] = winner;
        set_[i] = true;
    }
}
