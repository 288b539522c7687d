#pragma once
// Comparing pattern records read from a text with the records read from their written-back
// form. The writer rounds (three decimals for most values, whole numbers for roll, length and
// tempo, seven significant digits for the shift) and writes every entry in its full 11-field
// form, so a value may move by half the writer's last digit and nothing more.

#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sequencer/PatternText.h"

namespace fuzz {

// Equal within half of the written text's last digit (`unit`) and float's own precision.
inline bool Near(double a, double b, double unit) {
    return std::fabs(a - b) <= unit / 2 + 1e-6 * std::max(std::fabs(a), std::fabs(b)) + 1e-9;
}

// `panLevelUnit`: the last digit of pan and level (genre texts write them with one decimal).
inline void CheckSameEntry(const pattern_text::NoteEntry& a, const pattern_text::NoteEntry& b, const std::string& at,
                           double panLevelUnit = 0.001) {
    FUZZ_CHECK(b.fields == 11, at + ": a written entry has 11 fields");
    FUZZ_CHECK(a.step == b.step, at + ": step");
    FUZZ_CHECK(Near(a.nudge, b.nudge, 0.001), at + ": nudge");
    FUZZ_CHECK(Near(a.pan, b.pan, panLevelUnit), at + ": pan");
    FUZZ_CHECK(Near(a.level, b.level, panLevelUnit), at + ": level");
    FUZZ_CHECK(Near(a.rate, b.rate, 0.001), at + ": rate");
    FUZZ_CHECK(Near(a.roll, b.roll, 1), at + ": roll");
    FUZZ_CHECK(a.rollSpeed == b.rollSpeed, at + ": roll speed");
    FUZZ_CHECK(Near(a.length, b.length, 1), at + ": length");
    FUZZ_CHECK(a.tuning == b.tuning, at + ": tuning");
    FUZZ_CHECK(a.scale == b.scale, at + ": scale");
    FUZZ_CHECK(Near(a.pitchSli, b.pitchSli, 0.001), at + ": pitch slider");
}

inline void CheckSameRow(const pattern_text::Row& a, const pattern_text::Row& b, const std::string& at,
                         double panLevelUnit = 0.001) {
    FUZZ_CHECK(Near(a.shift, b.shift, 0), at + ": shift");
    FUZZ_CHECK(a.groups.size() == b.groups.size(), at + ": group count");
    for (std::size_t g = 0; g < a.groups.size(); ++g) {
        const auto& ga = a.groups[g];
        const auto& gb = b.groups[g];
        const std::string where = at + " group " + std::to_string(g);
        FUZZ_CHECK(ga.key == gb.key, where + ": key");
        FUZZ_CHECK(ga.entries.size() == gb.entries.size(), where + ": entry count");
        for (std::size_t k = 0; k < ga.entries.size(); ++k)
            CheckSameEntry(ga.entries[k], gb.entries[k], where + " entry " + std::to_string(k), panLevelUnit);
    }
}

// What a read record may hold: the grid's steps and the controls' ranges.
// `keyed`: group heads are sample keys "clip$Type" (genre lines' heads are the type alone).
inline void CheckInRange(const pattern_text::Row& row, const std::string& at, bool keyed = true) {
    FUZZ_CHECK(std::isfinite(row.shift), at + ": the shift is finite");
    for (const auto& g : row.groups) {
        if (keyed) FUZZ_CHECK(g.key.find('$') != std::string::npos, at + ": a key has its \"$\"");
        FUZZ_CHECK(!g.entries.empty(), at + ": a group has entries");
        for (const auto& e : g.entries) {
            FUZZ_CHECK(e.step >= 0 && e.step <= 15, at + ": step within the grid");
            FUZZ_CHECK(e.pan >= -1 && e.pan <= 1, at + ": pan");
            FUZZ_CHECK(e.level >= 0 && e.level <= 1, at + ": level");
            FUZZ_CHECK(e.rate > 0 && std::isfinite(e.rate), at + ": rate");
            FUZZ_CHECK(e.roll >= 1 && std::isfinite(e.roll), at + ": roll");
            FUZZ_CHECK(e.tuning >= 0 && e.tuning <= 2 && e.scale >= 0 && e.scale <= 7, at + ": tuning and scale");
            FUZZ_CHECK(std::isfinite(e.nudge) && std::isfinite(e.length) && std::isfinite(e.pitchSli),
                       at + ": nudge, length and pitch are finite");
        }
    }
}

}  // namespace fuzz
