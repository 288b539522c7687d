// The effects rack's texts: the FX section of the project file, the snapshot of the controls
// that the resets and the random effect push as undo texts, and the reset of all channels.
// Both texts come back from outside (a file, the history), so every field is checked before a
// control moves.

#include <string_view>

#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace {

// The fields of a text, as numbers: `count` fields are read (the rest of a longer text is
// ignored); the field `reverbField` must be a preset number. Nothing, with the reason, when a
// field is no number.
std::optional<std::vector<double>> ReadNumbers(const std::vector<std::string>& pieces, int count, int reverbField,
                                               std::string& problem) {
    std::vector<double> out;
    for (int k = 0; k < count; ++k) {
        const std::string& piece = pieces[static_cast<size_t>(k)];
        if (k == reverbField) {
            auto preset = engine::ParseInt(piece);
            if (!preset || *preset < 0 || *preset > Effects::kKeepReverbOption) {
                problem = "value " + std::to_string(k + 1) + " \"" + piece + "\" is no reverb preset number";
                return std::nullopt;
            }
            out.push_back(*preset);
            continue;
        }
        auto v = engine::ParseDecimal(piece);
        if (!v) {
            problem = "value " + std::to_string(k + 1) + " \"" + piece + "\" is no number";
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

// A line of the FX section: 20 fields, or 22 with volume and pitch.
std::optional<std::vector<double>> ReadSectionLine(std::string_view line, std::string& problem) {
    std::vector<std::string> pieces = engine::SplitText(line, ',');
    const int n = static_cast<int>(pieces.size());
    if (n < kOldFileFields) {
        problem = "has " + std::to_string(n) + " values, needs " + std::to_string(kOldFileFields) + " or " +
                  std::to_string(kFileFields);
        return std::nullopt;
    }
    return ReadNumbers(pieces, n >= kFileFields ? kFileFields : kOldFileFields, kFileReverbField, problem);
}

// A snapshot: 17 fields, or 19 with volume and pitch.
constexpr int kSnapshotMinFields = kSnapshotReverbField + 1;

}  // namespace

std::vector<std::string> Effects::SaveProject() const {
    std::vector<std::string> lines{"FX-" + std::to_string(channels.size())};
    for (const FxChannel* ch : channels) {
        std::vector<std::string> fields(kFileFields, "0");
        const engine::AudioMixer* m = ch && ch->channel ? &ch->channel->Mixer() : nullptr;
        for (const EffectControl& c : EffectControls()) {
            if (c.fileField < 0 || !c.parameter) continue;
            std::optional<float> v = m ? m->GetFloat(c.parameter) : std::nullopt;
            fields[static_cast<size_t>(c.fileField)] = engine::FormatFixed(v.value_or(0), c.decimals);
        }
        fields[kFileReverbField] = std::to_string(ch ? ch->reverbNum : 0);
        std::string line;
        for (size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + fields[k];
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string Effects::CheckProject(const std::vector<std::string>& arr) const {
    for (size_t k = 0; k < arr.size() && k < channels.size(); ++k) {
        std::string problem;
        if (!ReadSectionLine(arr[k], problem)) return "FX line " + std::to_string(k + 1) + " " + problem;
    }
    return {};
}

void Effects::SelectChannel(int k) {
    if (channelChoice && channelChoice->Value() != k && k < channelChoice->OptionCount())
        channelChoice->SetValue(k);  // its notification makes the channel current
    else if (i != k)
        ChangeFxChannel(k);
}

void Effects::ApplyFields(const std::vector<double>& fields, bool snapshot) {
    const int reverbField = snapshot ? kSnapshotReverbField : kFileReverbField;
    const std::span<const EffectControl> table = EffectControls();
    auto apply = [&](bool afterReverb) {
        for (size_t k = 0; k < table.size(); ++k) {
            const int field = snapshot ? table[k].snapshotField : table[k].fileField;
            if (field < 0 || field >= static_cast<int>(fields.size()) || (field > reverbField) != afterReverb) continue;
            if (engine::Slider* s = sliders[k]) s->SetValue(static_cast<float>(fields[static_cast<size_t>(field)]));
        }
    };
    apply(false);
    if (reverbDropDown) reverbDropDown->SetValue(static_cast<int>(fields[static_cast<size_t>(reverbField)]));
    apply(true);
}

void Effects::OpenProject(const std::vector<std::string>& arr) {
    const size_t n = std::min(arr.size(), channels.size());
    if (arr.size() > channels.size())
        engine::Log::Error("FX section: " + std::to_string(arr.size() - channels.size()) +
                           " line(s) beyond the last channel were not applied");
    for (size_t k = 0; k < n; ++k) {
        std::string problem;
        auto fields = ReadSectionLine(arr[k], problem);
        if (!fields) {
            engine::Log::Error("FX section: line " + std::to_string(k + 1) + " " + problem + "; channel " +
                               std::to_string(k + 1) + " is unchanged");
            continue;
        }
        // The controls show channel k's present values; each control that the line changes
        // writes channel k's mixer through its setter.
        SelectChannel(static_cast<int>(k));
        ApplyFields(*fields, false);
    }
    SelectChannel(0);
}

namespace {

// The controls that the snapshot's 19 fields leave out but the resets or the random effect
// change; the autotune's only where its controller exists.
bool InExtraSnapshot(const EffectControl& c, bool withAutotune) {
    if (c.snapshotField >= 0 || !(c.reset || c.randomKind >= 0)) return false;
    return withAutotune || !c.resetNeedsAutotune;
}

}  // namespace

std::string Effects::ExtraSnapshot() const {
    std::string text;
    auto add = [&text](const std::string& field) { text += (text.empty() ? "" : ",") + field; };
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k) {
        const engine::Slider* s = sliders[k];
        if (InExtraSnapshot(table[k], autotune != nullptr)) add(s ? engine::FormatGeneral(s->Value()) : "0");
    }
    if (autotune) {
        add(std::to_string(autoKey ? autoKey->Value() : 0));
        add(std::to_string(autoScale ? autoScale->Value() : 0));
    }
    return text;
}

std::string Effects::Effects2String() const {
    std::vector<std::string> fields(kSnapshotFields, "0");
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k) {
        const EffectControl& c = table[k];
        const engine::Slider* s = sliders[k];
        if (c.snapshotField >= 0 && s) fields[static_cast<size_t>(c.snapshotField)] = engine::FormatFixed(s->Value(), c.decimals);
    }
    fields[kSnapshotReverbField] = std::to_string(reverbDropDown ? reverbDropDown->Value() : 0);
    std::string text;
    for (size_t k = 0; k < fields.size(); ++k) text += (k ? "," : "") + fields[k];
    return text;
}

std::string Effects::UndoSnapshot() const { return Effects2String() + ";" + ExtraSnapshot(); }

void Effects::ApplyExtraSnapshot(const std::string& text) {
    if (text.empty()) return;
    const std::vector<std::string> pieces = engine::SplitText(text, ',');
    size_t k = 0;
    auto next = [&]() -> const std::string* { return k < pieces.size() ? &pieces[k++] : nullptr; };
    const std::span<const EffectControl> table = EffectControls();
    for (size_t row = 0; row < table.size(); ++row) {
        if (!InExtraSnapshot(table[row], autotune != nullptr)) continue;
        const std::string* piece = next();
        if (!piece) return;
        if (engine::Slider* s = sliders[row]) s->SetValue(*engine::ParseDecimal(*piece));
    }
    if (!autotune) return;
    // Each notification recomputes the allowed notes.
    for (engine::Dropdown* d : {autoKey, autoScale}) {
        const std::string* piece = next();
        if (!piece) return;
        if (d) d->SetValue(static_cast<int>(*engine::ParseDecimal(*piece)));
    }
}

void Effects::String2Effects(const std::string& arg) {
    std::string problem;
    std::optional<std::vector<double>> fields;
    // The part after ";" holds whole numbers and plain decimals only; it is checked before any
    // control moves.
    const size_t cut = arg.find(';');
    const std::string head = arg.substr(0, cut);
    const std::string extra = cut == std::string::npos ? std::string() : arg.substr(cut + 1);
    if (!extra.empty())
        for (const std::string& piece : engine::SplitText(extra, ','))
            if (!engine::ParseDecimal(piece)) problem = "\"" + piece + "\" after \";\" is no number";
    const std::vector<std::string> pieces = engine::SplitText(head, ',');
    const int n = static_cast<int>(pieces.size());
    const bool snapshot = n < kOldFileFields;
    if (!problem.empty()) {
        // refused below
    } else if (!snapshot)
        fields = ReadSectionLine(head, problem);
    else if (n >= kSnapshotMinFields)
        fields = ReadNumbers(pieces, n >= kSnapshotFields ? kSnapshotFields : kSnapshotMinFields, kSnapshotReverbField,
                             problem);
    else
        problem = "has " + std::to_string(n) + " values, needs " + std::to_string(kSnapshotMinFields) + " to " +
                  std::to_string(kSnapshotFields);
    if (!fields) {
        engine::Log::Error("Effects text: " + problem + "; the controls are unchanged");
        return;
    }
    ApplyFields(*fields, snapshot);
    ApplyExtraSnapshot(extra);
}
