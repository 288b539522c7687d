/*
 * Keeps a list of grid rows in text form for each track and puts a chosen one back into the
 * current pattern. Storing has kv turn a row into text, which joins the list; a dropdown choice
 * arrives at PatternChange, which has kv turn the text back into the row. A list index and its
 * dropdown option index must stay equal, so storing and deleting change both together. Mute and
 * pan go to kv, volume to the FX channel's mixer.
 */
#include "sequencer/LiveDJ.h"

#include <algorithm>

#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "sequencer/Kovra.h"
#include "workspace/Blink.h"

namespace {

std::string EntryName(int index) { return "P" + std::to_string(index); }

}  // namespace

void LiveDJ::Start() {
    for (size_t t = 0; t < panSli.size() && t < track.size(); ++t) track[t].clear();
}

bool LiveDJ::Selected(int t) const {
    return t >= 0 && t < static_cast<int>(trackTog.size()) && trackTog[static_cast<size_t>(t)] &&
           trackTog[static_cast<size_t>(t)]->IsOn();
}

engine::Dropdown* LiveDJ::DropdownOf(int t) const {
    if (t < 0 || t >= static_cast<int>(patternDropdown.size())) return nullptr;
    return patternDropdown[static_cast<size_t>(t)];
}

engine::Routine LiveDJ::ColorSignal(engine::Object* g, engine::Color c) { return DoubleBlink(g, c); }

void LiveDJ::Power(bool x) {
    if (overlay) overlay->SetActive(!x);
    if (!kv) return;
    if (kv->panSli) kv->panSli->SetInteractable(!x);
    if (x)
        for (size_t t = 0; t < panSli.size(); ++t)
            if (panSli[t]) kv->PanRow(static_cast<int>(t), panSli[t]->Value());
    if (kv->sampSrc) kv->sampSrc->SetPan(x ? 1.0f : 0.0f);
}

void LiveDJ::SavePattern() {
    if (!kv) return;
    // Adding and choosing an option below can report a change; the flag makes PatternChange ignore
    // it, as the stored row is already the one in the grid.
    saving = true;
    for (int t = 0; t < static_cast<int>(trackTog.size()) && t < kTracks; ++t) {
        if (!Selected(t)) continue;
        engine::Dropdown* drop = DropdownOf(t);
        if (!drop) continue;
        std::vector<std::string>& list = track[static_cast<size_t>(t)];
        std::string row = kv->Pattern2StringRow(t);
        // The whole text is compared, so a row that differs in one written value is stored as a
        // new entry.
        if (std::find(list.begin(), list.end(), row) != list.end()) {
            StartRoutine(ColorSignal(&drop->GetObject(), kBlinkRed));
            continue;
        }
        // An empty track's dropdown already has one option, which the first entry takes over. With
        // one entry stored the count is 1, so the second is named P1 and sits at index 1 in both
        // the list and the dropdown.
        if (!list.empty()) drop->AddOption(EntryName(drop->OptionCount()));
        list.push_back(std::move(row));
        drop->SetValue(drop->OptionCount() - 1);
        drop->RefreshShownValue();
        StartRoutine(ColorSignal(&drop->GetObject(), kBlinkGreen));
    }
    saving = false;
}

void LiveDJ::DeletePattern() {
    if (!kv) return;
    for (int t = 0; t < static_cast<int>(trackTog.size()) && t < kTracks; ++t) {
        if (!Selected(t)) continue;
        engine::Dropdown* drop = DropdownOf(t);
        std::vector<std::string>& list = track[static_cast<size_t>(t)];
        if (!drop || list.empty()) continue;  // nothing stored: the track is left alone
        const int m = drop->OptionCount();
        if (m > 1) {
            const int k = std::clamp(drop->Value(), 0, static_cast<int>(list.size()) - 1);
            list.erase(list.begin() + k);
            drop->RemoveOption(k);
            // Names follow positions: removing P1 from P0, P1, P2 leaves P0 and P2, renamed P0 and
            // P1, so the next store can add P2 without a duplicate.
            for (int o = 0; o < drop->OptionCount(); ++o) drop->SetOptionText(o, EntryName(o));
            drop->RefreshShownValue();
            const int next = k > 0 ? k - 1 : 0;
            // Read after the removal and before SetValue, so the comparison shows whether SetValue
            // moves the choice.
            const int before = drop->Value();
            drop->SetValue(next);
            // Entry 0 deleted: the dropdown stays at 0 and reports nothing, so the new entry 0
            // is loaded here; any other choice loaded itself through the change report.
            if (before == next) PatternChange(t, next);
        } else {
            // The last option stays in the dropdown for the next store to take over; with the list
            // empty, PatternChange ignores it.
            list.erase(list.begin());
            kv->ClearRow(t);
        }
    }
}

void LiveDJ::ShowMarkers() {
    if (!kv) return;
    for (size_t t = 0; t < muteOverlay.size(); ++t)
        if (muteOverlay[t]) muteOverlay[t]->SetEnabled(t < kv->mute.size() && kv->mute[t]);
}

void LiveDJ::All() {
    if (!kv) return;
    // The selection plays no part here.
    for (int t = 0; t < static_cast<int>(trackTog.size()); ++t) kv->SoloRow(t);
    ShowMarkers();
}

void LiveDJ::Mute() {
    if (!kv) return;
    for (int t = 0; t < static_cast<int>(trackTog.size()); ++t)
        if (Selected(t)) kv->MuteOrUnmuteRow(t);
    ShowMarkers();
}

void LiveDJ::Solo() {
    if (!kv) return;
    // With no track selected, each of them is muted.
    for (int t = 0; t < static_cast<int>(trackTog.size()); ++t) {
        if (Selected(t)) kv->SoloRow(t);
        else kv->MuteRow(t);
    }
    ShowMarkers();
}

void LiveDJ::PatternChange(int t, int p) {
    if (saving || !kv || t < 0 || t >= kTracks) return;
    const std::vector<std::string>& list = track[static_cast<size_t>(t)];
    if (p < 0 || p >= static_cast<int>(list.size())) return;
    kv->String2PatternRow(list[static_cast<size_t>(p)], t);
}

void LiveDJ::Volume(int t, float level) {
    if (!fx || t < 0 || t >= static_cast<int>(fx->channels.size())) return;
    FxChannel* channel = fx->channels[static_cast<size_t>(t)];
    if (!channel || !channel->channel) return;
    channel->channel->Mixer().SetFloat("volume", level);
    channel->beforeVolume = level;
    // The rack shows this channel: its slider shows the new value (a code change, which the
    // rack does not push).
    if (fx->i == t && fx->volumeSlider) fx->volumeSlider->SetValue(level);
}

void LiveDJ::Fade(int t, float val) {
    if (kv) kv->PanRow(t, val);
}
