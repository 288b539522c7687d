/*
 * Builds the control table that the rest of the rack indexes, and ties named members to places in
 * arrays. On first use each row of kRows goes through Resolve, which settles its range and finds
 * its names in kNames; later calls get the same table, so a row index keeps its meaning for the
 * whole run. The BindControlNames functions walk that table and point each RowName at the array
 * element with its row's index.
 */
#include "effects/EffectControls.h"

#include <cstring>
#include <vector>

#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/core/Log.h"
#include "engine/dsp/ChannelStrip.h"

namespace {

using enum EffectPage;

// The rack's rows, in the order of the FX section. Ranges and starting values are the units'
// (the starting value is the unit's neutral setting, so the resets leave a transparent strip).
constexpr EffectControlRow kRows[] = {
    {.parameter = "distortionLevel", .objectName = "Distortion", .label = "Distortion", .page = Filters,
     .fileField = 0, .snapshotField = 0, .resets = true, .undoName = "Distortion", .randomKind = 0,
     .randomMax = 0.5f},
    {.parameter = "lowpassCutoffFreq", .objectName = "Lowpass Cutoff", .label = "LP Hz", .page = Filters,
     .shownDecimals = 0, .fileField = 1, .snapshotField = 1, .resets = true, .undoName = "LowpassCutoff",
     .randomKind = 1},
    {.parameter = "lowpassResonance", .objectName = "Lowpass Resonance", .label = "LP Q", .page = Filters,
     .fileField = 2, .snapshotField = 2, .resets = true, .undoName = "LowpassResonance", .randomKind = 1,
     .randomStep = 1},
    {.parameter = "highpassCutoffFreq", .objectName = "Highpass Cutoff", .label = "HP Hz", .page = Filters,
     .shownDecimals = 0, .fileField = 3, .resets = true, .undoName = "HighpassCutoff", .randomKind = 2},
    {.parameter = "highpassResonance", .objectName = "Highpass Resonance", .label = "HP Q", .page = Filters,
     .fileField = 4, .resets = true, .undoName = "HighpassResonance", .randomKind = 2, .randomStep = 1},
    {.parameter = "flangeWetMix", .objectName = "Flange Wet", .label = "Flg wet", .page = Modulation,
     .fileField = 5, .snapshotField = 3, .resets = true, .undoName = "FlangeWet", .randomKind = 3},
    {.parameter = "flangeDryMix", .objectName = "Flange Dry", .label = "Flg dry", .page = Modulation,
     .fileField = 6, .snapshotField = 4, .resets = true, .undoName = "FlangeDry", .randomKind = 3,
     .randomStep = 1},
    {.parameter = "flangeDepth", .objectName = "Flange Depth", .label = "Flg depth", .page = Modulation,
     .fileField = 7, .snapshotField = 6, .undoName = "FlangeDepth", .randomKind = 3, .randomStep = 3},
    {.parameter = "flangeRate", .objectName = "Flange Rate", .label = "Flg Hz", .page = Modulation,
     .decimals = 3, .fileField = 8, .snapshotField = 5, .undoName = "FlangeRate", .randomKind = 3,
     .randomStep = 2},
    {.parameter = "echoWetMix", .objectName = "Echo Wet", .label = "Echo wet", .page = EchoReverb,
     .fileField = 9, .snapshotField = 7, .resets = true, .undoName = "EchoWet", .randomKind = 4},
    {.parameter = "echoDryMix", .objectName = "Echo Dry", .label = "Echo dry", .page = EchoReverb,
     .fileField = 10, .snapshotField = 8, .resets = true, .undoName = "EchoDry", .randomKind = 4,
     .randomStep = 1},
    {.parameter = "echoDelay", .objectName = "Echo Delay", .label = "Echo ms", .page = EchoReverb,
     .shownDecimals = 0, .decimals = 3, .fileField = 11, .snapshotField = 9, .undoName = "EchoDelay",
     .randomKind = 4, .randomStep = 2},
    {.parameter = "echoDecay", .objectName = "Echo Decay", .label = "Echo decay", .page = EchoReverb,
     .fileField = 12, .snapshotField = 10, .undoName = "EchoDecay", .randomKind = 4, .randomStep = 3},
    {.parameter = "chorusWetMix1", .alsoWrites = "chorusWetMix2", .objectName = "Chorus Wet", .label = "Cho wet",
     .page = Modulation, .column = 1, .fileField = 13, .snapshotField = 11, .resets = true,
     .undoName = "ChorusWet", .randomKind = 5},
    {.parameter = "chorusDryMix", .objectName = "Chorus Dry", .label = "Cho dry", .page = Modulation,
     .column = 1, .fileField = 14, .snapshotField = 12, .resets = true, .undoName = "ChorusDry",
     .randomKind = 5, .randomStep = 1},
    {.parameter = "chorusDepth", .objectName = "Chorus Depth", .label = "Cho depth", .page = Modulation,
     .column = 1, .fileField = 15, .snapshotField = 14, .undoName = "ChorusDepth", .randomKind = 5,
     .randomStep = 4},
    {.parameter = "chorusDelay", .objectName = "Chorus Delay", .label = "Cho ms", .page = Modulation,
     .column = 1, .shownDecimals = 1, .decimals = 3, .fileField = 16, .snapshotField = 15,
     .undoName = "ChorusDelay", .randomKind = 5, .randomStep = 3},
    {.parameter = "chorusRate", .objectName = "Chorus Rate", .label = "Cho Hz", .page = Modulation, .column = 1,
     .decimals = 3, .fileField = 17, .snapshotField = 13, .undoName = "ChorusRate", .randomKind = 5,
     .randomStep = 2},
    {.parameter = "chorusFeedback", .objectName = "Chorus Feedback", .label = "Cho fb", .page = Modulation,
     .column = 1, .fileField = 18, .undoName = "ChorusFeedback"},
    {.parameter = "volume", .objectName = "Volume", .label = "Volume dB", .page = Filters, .column = 1,
     .shownDecimals = 1, .fileField = 20, .snapshotField = 17, .resets = true, .undoName = "Volume"},
    // The group's playback rate reaches further than the slider offers.
    {.parameter = "pitch", .objectName = "Pitch", .label = "Row pitch", .page = Filters, .column = 1,
     .range = EffectRange{0.5f, 2, 1}, .decimals = 3, .fileField = 21, .snapshotField = 18, .resets = true,
     .undoName = "Pitch", .randomKind = 7},
    // The autotune controller reads its strength from the slider.
    {.objectName = "Autotune Wet", .label = "Strength", .page = Autotune, .range = EffectRange{0, 1, 1},
     .resets = true, .resetNeedsAutotune = true, .randomKind = 8, .randomStep = 2},
    {.writesOnly = "autoFFT", .objectName = "Autotune FFT", .label = "FFT size", .page = Autotune, .whole = true,
     .shownDecimals = 0, .decimals = 0, .resets = true, .resetNeedsAutotune = true, .randomKind = 8,
     .randomStep = 3},
    {.writesOnly = "autoOverlap", .objectName = "Autotune Overlap", .label = "Overlap", .page = Autotune,
     .whole = true, .shownDecimals = 0, .decimals = 0},
};

// The names kept for the callers that name a control (see RowName); a control needs none.
struct ControlNames {
    // Joins the entry to its row and must equal the row's objectName to the letter. An entry that
    // matches no row is passed over without a log line; its names then stay unbound, and using one
    // would follow a null pointer.
    const char* objectName;
    RowName<engine::Slider*> Effects::*slider;
    RowName<float> FxChannel::*baseline;
};
using E = Effects;
using F = FxChannel;
// The order is free, since entries are found by name and not by position. A control without an
// entry still works through its index in `sliders` and `baselines`.
constexpr ControlNames kNames[] = {
    {"Distortion", &E::distSlider, &F::beforeDistortion},
    {"Lowpass Cutoff", &E::lowCutoffSlider, &F::beforeLowpassCutoff},
    {"Lowpass Resonance", &E::lowResSlider, &F::beforeLowRes},
    {"Highpass Cutoff", &E::highCutoffSlider, &F::beforeHighCutoff},
    {"Highpass Resonance", &E::highResSlider, &F::beforeHighRes},
    {"Flange Wet", &E::flangeWetSlider, &F::beforeFlangeWet},
    {"Flange Dry", &E::flangeDrySlider, &F::beforeFlangeDry},
    {"Flange Depth", &E::flangeDepthSlider, &F::beforeFlangeDepth},
    {"Flange Rate", &E::flangeRateSlider, &F::beforeFlangeRate},
    {"Echo Wet", &E::echoWetSlider, &F::beforeEchoWet},
    {"Echo Dry", &E::echoDrySlider, &F::beforeEchoDry},
    {"Echo Delay", &E::echoDelaySlider, &F::beforeEchoDelay},
    {"Echo Decay", &E::echoDecaySlider, &F::beforeEchoDecay},
    {"Chorus Wet", &E::chorusWetSlider, &F::beforeChorusWet},
    {"Chorus Dry", &E::chorusDrySlider, &F::beforeChorusDry},
    {"Chorus Depth", &E::chorusDepthSlider, &F::beforeChorusDepth},
    {"Chorus Delay", &E::chorusDelaySlider, &F::beforeChorusDelay},
    {"Chorus Rate", &E::chorusRateSlider, &F::beforeChorusRate},
    {"Chorus Feedback", &E::chorusFbackSlider, &F::beforeChorusFback},
    {"Volume", &E::volumeSlider, &F::beforeVolume},
    {"Pitch", &E::pitchSlider, &F::beforePitch},
    {"Autotune Wet", &E::autoWetSlider, nullptr},
    {"Autotune FFT", &E::autoFFTSlider, nullptr},
    {"Autotune Overlap", &E::autoOverlapSlider, nullptr},
};

// Runs while the table is being built, so it must not call EffectControls or FindEffectControl:
// that would enter the same static initialization again.
EffectControl Resolve(const EffectControlRow& row) {
    EffectControl c;
    static_cast<EffectControlRow&>(c) = row;
    // A range written in the row wins and skips the unit lookup. "pitch" therefore gets 0.5 to 2
    // with start 1 whatever its unit says, and the strength, which names no parameter, gets 0 to 1
    // with start 1.
    std::optional<EffectRange> range = row.range;
    if (const char* unitName = row.parameter ? row.parameter : row.writesOnly; unitName && !range) {
        if (std::optional<engine::ParamInfo> p = engine::ChannelStrip::FindParam(unitName))
            range = EffectRange{p->min, p->max, p->defaultValue};
        else
            engine::Log::Error(std::string("Effects: no unit has the parameter \"") + unitName + "\"");
    }
    // The fallback of 0 to 1, starting at 0, serves a row whose parameter was not found, so one
    // unknown name is logged and does not stop the table from being built.
    const EffectRange r = range.value_or(EffectRange{0, 1, 0});
    c.min = r.min;
    c.max = r.max;
    c.start = r.start;
    // Left empty for the other rows, which marks them as not reset: Pitch gets 1, while Flange
    // Depth has a start but no reset value.
    if (row.resets) c.reset = r.start;
    for (const ControlNames& n : kNames)
        if (std::strcmp(n.objectName, row.objectName) == 0) {
            c.slider = n.slider;
            // A row without an undo name gets no baseline, even if its entry lists one, because
            // the baseline is the value an undo entry starts from.
            c.baseline = row.undoName ? n.baseline : nullptr;
        }
    return c;
}

// The first caller builds the table, once even with several threads, and it is constant from then
// on. Spans into it therefore stay valid, and an unknown parameter is logged once rather than on
// each call.
const std::vector<EffectControl>& Table() {
    static const std::vector<EffectControl> table = [] {
        std::vector<EffectControl> out;
        // One element per row, none skipped, keeps index k here equal to position k in kRows.
        for (const EffectControlRow& row : kRows) out.push_back(Resolve(row));
        return out;
    }();
    return table;
}

}  // namespace

std::span<const EffectControl> EffectControls() { return Table(); }

// Compares the exact text, case included. The result is a row index and not a text field: "Pitch"
// gives 20 although its fileField is 21, because field 19 of a section line holds the reverb
// preset. Test for -1 before using the result as an index.
int FindEffectControl(std::string_view objectName) {
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k)
        if (objectName == table[k].objectName) return static_cast<int>(k);
    return -1;
}

// Keeps the address of each element of fx.sliders, not the slider pointer inside it. It can
// therefore run while the elements are still null, and a slider stored later shows up under its
// name. The vector must already have one element per row; if it is resized or replaced afterwards,
// the names must be bound again or they may point into freed memory.
void BindControlNames(Effects& fx) {
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k)
        if (table[k].slider) (fx.*table[k].slider).Bind(fx.sliders[k]);
}

// The same tie by address for a channel: writing beforePitch changes ch.baselines[20], and the
// other way round. The baselines must have their full size before the call and keep their storage
// while the names are in use. The three autotune rows have no baseline name and are passed over.
void BindControlNames(FxChannel& ch) {
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k)
        if (table[k].baseline) (ch.*table[k].baseline).Bind(ch.baselines[k]);
}
