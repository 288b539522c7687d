/*
 * Holds a constant table of named rooms and loads one of them into an effect unit. A room is
 * picked by its row position in the table, and its values are then passed to the unit one by one
 * under parameter names. The table and the name list are tied together by order alone, so a change
 * to the order of either has to be matched in the other.
 */
#include "engine/dsp/ReverbPresets.h"

namespace engine {

// A row's index is its preset number: 0 is "Off" and 1 is "Generic", so inserting or moving a row
// renumbers those after it. Levels are in millibels and add up: "Generic" has room -1000 and
// reverb 200, which puts its late tail at -800 mB, or -8 dB. "Off" keeps room at -10000, which
// ReverbSettings::WetSilent() counts as silent whatever the other columns hold.
const std::array<ReverbPreset, kReverbPresetCount>& ReverbPresets() {
    // dry, room, roomHF, roomLF, decay, HF ratio, reflections, reflections delay, reverb,
    // reverb delay, HF reference, LF reference, diffusion, density
    static constexpr std::array<ReverbPreset, kReverbPresetCount> presets = {{
        {"Off", {0, -10000, -10000, -10000, 1, 0.5f, -10000, 0.02f, -10000, 0.01f, 5000, 250, 0, 100}},
        {"Generic", {0, -1000, -100, 0, 1.49f, 0.83f, -2602, 0, 200, 0.011f, 5000, 250, 0, 0}},
        {"Padded Cell", {0, -1000, -6000, 0, 0.17f, 0.1f, -1204, 0, 207, 0.002f, 5000, 250, 100, 100}},
        {"Room", {0, -1000, -454, 0, 0.4f, 0.83f, -1646, 0, 53, 0.003f, 5000, 250, 100, 100}},
        {"Bathroom", {0, -1000, -1200, 0, 1.49f, 0.54f, -370, 0, 1030, 0.011f, 5000, 250, 100, 60}},
        {"Living Room", {0, -1000, -6000, 0, 0.5f, 0.1f, -1376, 0, -1104, 0.004f, 5000, 250, 100, 100}},
        {"Stone Room", {0, -1000, -300, 0, 2.31f, 0.64f, -711, 0, 83, 0.017f, 5000, 250, 100, 100}},
        {"Auditorium", {0, -1000, -476, 0, 4.32f, 0.59f, -789, 0, -289, 0.03f, 5000, 250, 100, 100}},
        {"Concert Hall", {0, -1000, -500, 0, 3.92f, 0.7f, -1230, 0, -2, 0.029f, 5000, 250, 100, 100}},
        {"Cave", {0, -1000, -500, 0, 3.92f, 0.7f, -1230, 0, -2, 0.029f, 5000, 250, 100, 100}},
        {"Arena", {0, -1000, -698, 0, 7.24f, 0.33f, -1166, 0, 16, 0.03f, 5000, 250, 100, 100}},
        {"Hangar", {0, -1000, -1000, 0, 10.05f, 0.23f, -602, 0, 198, 0.03f, 5000, 250, 100, 100}},
        {"Carpeted Hallway", {0, -1000, -4000, 0, 0.3f, 0.1f, -1831, 0, -1630, 0.03f, 5000, 250, 100, 100}},
        {"Hallway", {0, -1000, -300, 0, 1.49f, 0.59f, -1219, 0, 441, 0.011f, 5000, 250, 100, 100}},
        {"Stone Corridor", {0, -1000, -237, 0, 2.7f, 0.79f, -1214, 0, 395, 0.02f, 5000, 250, 100, 100}},
        {"Alley", {0, -1000, -270, 0, 1.49f, 0.86f, -1204, 0, -4, 0.011f, 5000, 250, 100, 100}},
        {"Forest", {0, -1000, -3300, 0, 1.49f, 0.54f, -2560, 0, -229, 0.088f, 5000, 250, 79, 100}},
        {"City", {0, -1000, -800, 0, 1.49f, 0.67f, -2273, 0, -1691, 0.011f, 5000, 250, 50, 100}},
        {"Mountains", {0, -1000, -2500, 0, 1.49f, 0.21f, -2780, 0, -1434, 0.1f, 5000, 250, 27, 100}},
        {"Quarry", {0, -1000, -1000, 0, 1.49f, 0.83f, -10000, 0, 500, 0.025f, 5000, 250, 100, 100}},
        {"Plain", {0, -1000, -2000, 0, 1.49f, 0.5f, -2466, 0, -1926, 0.1f, 5000, 250, 21, 100}},
        {"Parking Lot", {0, -1000, 0, 0, 1.65f, 1.5f, -1363, 0, -1153, 0.012f, 5000, 250, 100, 100}},
        {"Sewer Pipe", {0, -1000, -1000, 0, 2.81f, 0.14f, 429, 0, 1023, 0.021f, 5000, 250, 80, 60}},
        {"Underwater", {0, -1000, -4000, 0, 1.49f, 0.1f, -449, 0, 1700, 0.011f, 5000, 250, 100, 100}},
        {"Drugged", {0, -1000, 0, 0, 8.39f, 1.39f, -115, 0, 985, 0.03f, 5000, 250, 100, 100}},
        {"Dizzy", {0, -1000, -400, 0, 17.23f, 0.56f, -1713, 0, -613, 0.03f, 5000, 250, 100, 100}},
        {"Psychotic", {0, -1000, -151, 0, 7.56f, 0.91f, -626, 0, 774, 0.03f, 5000, 250, 100, 100}},
    }};
    // The table has static storage, so the returned reference stays valid after the call and no
    // copy is made.
    return presets;
}

bool ApplyReverbPreset(EffectUnit& unit, int number) {
    // Rejects a bad number before the unit is touched, so on false its parameters stay as they
    // were. The test also has to precede the cast below, which would turn -1 into a huge index.
    if (number < 0 || number >= kReverbPresetCount) return false;
    const ReverbPreset& preset = ReverbPresets()[static_cast<std::size_t>(number)];
    // Entry i of the row goes to name i, so a row needs at least as many values as there are
    // names.
    for (std::size_t i = 0; i < kReverbParamNames.size(); ++i) unit.SetParam(kReverbParamNames[i], preset.values[i]);
    return true;
}

}  // namespace engine
