/*
 * Builds a pattern's grid of notes on its own object and later tears it down. Build sizes the rows
 * from the Effects object and gives each note its row's mixer group, if there is one; until then
 * Note finds nothing.
 */
#include "sequencer/KV_Pattern.h"

#include <atomic>

#include "effects/Effects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sequencer/KV_Note.h"

KV_Note* KV_Pattern::Note(int i, int j) const {
    if (i < 0 || i >= Rows() || j < 0 || j >= 16) return nullptr;
    return noteArr[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

void KV_Pattern::Build() {
    if (built_) return;
    // Set before the lookup, so a failed Build is not tried again and the pattern stays at zero
    // rows.
    built_ = true;
    engine::Object* effects = GetRuntime().Find("Effects");
    fx = effects ? effects->GetComponent<Effects>() : nullptr;
    if (!fx) {
        engine::Log::Error("A pattern found no \"Effects\" object; it has no rows");
        return;
    }
    int rows = fx->numRows;
    noteArr.assign(static_cast<size_t>(rows), std::vector<KV_Note*>(16, nullptr));
    shift.assign(static_cast<size_t>(rows), 0.0f);
    missing.assign(static_cast<size_t>(rows), {});
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < 16; ++j) {
            KV_Note& n = GetObject().AddComponent<KV_Note>();
            noteArr[static_cast<size_t>(i)][static_cast<size_t>(j)] = &n;
            if (i < static_cast<int>(fx->audioMixers.size())) n.SetOutputGroup(fx->audioMixers[static_cast<size_t>(i)]);
        }
    }
}

int KV_Pattern::NextIdentity() {
    // Counts from 0, so -1 is free to mean no pattern.
    static std::atomic<int> next{0};
    return next++;
}

void KV_Pattern::Enable(bool on) {
    for (auto& r : noteArr)
        for (KV_Note* n : r)
            if (n) n->EnableSource(on);
}

void KV_Pattern::Delete() {
    // The notes go first: on a shared object, destroying the pattern alone would leave them
    // behind.
    for (auto& r : noteArr)
        for (KV_Note* n : r)
            if (n) GetRuntime().Destroy(n);
    if (ownsObject) GetRuntime().Destroy(&GetObject());
    else GetRuntime().Destroy(this);
}
