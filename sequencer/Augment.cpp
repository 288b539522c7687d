/*
 * Randomly reworks the steps, levels and pitches of a group of notes, with the sample type
 * deciding which variations are open to it. Position, Volume and PitchAndPitchSli are independent
 * of each other: each takes its lists by value and returns the changed copy, so entry k still
 * belongs to note k. Only the pitch path uses the object's state: Pitch_SetMinAndMax leaves a
 * range in pitchMin and pitchMax that the draw right after it reads. All randomness comes from one
 * shared generator, so an added or removed draw shifts the results of those that follow.
 */
#include "sequencer/Augment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sequencer/Tuning.h"

namespace {

engine::Random& Rng() { return engine::Random::Shared(); }
// A whole number from a to b, both included.
int Whole(int a, int b) { return Rng().Range(a, b + 1); }
float Number(float a, float b) { return Rng().Range(a, b); }

// The match is exact and case-sensitive; a type that is not listed gets the wider set of
// variations.
bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return s == n; });
}

// Where step j goes under the fixed position variants 2 to 7.
int Moved(int variant, int j) {
    // Expects j from 0 to 15, which makes quarter 0 to 3. Each variant swaps blocks in pairs, so
    // different steps stay different and applying a variant twice restores the list. Variant 5
    // sends step 5 to 7 and step 7 back to 5.
    const int quarter = j / 4;
    switch (variant) {
        case 2: return quarter % 2 == 0 ? j + 4 : j - 4;
        case 3: return quarter == 0 ? j + 12 : quarter == 1 ? j + 4 : quarter == 2 ? j - 4 : j - 12;
        case 4: return j < 8 ? j + 8 : j - 8;
        case 5: return (j / 2) % 2 == 0 ? j + 2 : j - 2;
        case 6: return quarter == 0 ? j + 12 : quarter == 3 ? j - 12 : j;
        case 7: return quarter == 0 ? j + 4 : quarter == 1 ? j - 4 : j;
        default: return j;
    }
}

// The order must match the variant numbers in Moved and Position; the index is not checked.
const char* PositionText(int variant) {
    static const char* texts[] = {"Position: sporadic",
                                  "Position: shift",
                                  "Position: swap 1st & 2nd then 3rd & 4th",
                                  "Position: swap 1st & 4th, then 2nd & 3rd",
                                  "Position: swap halves",
                                  "Position: swap eighths",
                                  "Position: swap 1st & 4th",
                                  "Position: swap 1st & 2nd"};
    return texts[variant];
}

}  // namespace

std::vector<int> Augment::Position(std::vector<int> l, const std::string& sampleType) {
    // The limit is drawn anew before each test. Pass 0 is below 1 and 2 alike, so it runs; pass 1
    // needs a 2, hence the even chance; pass 2 can't run. A second pass works on the steps the
    // first one produced.
    for (int pass = 0; pass < Whole(1, 2); ++pass) {
        if (sampleType == "Snare") engine::Log::Info("Snare!");
        const bool fixedOnly = OneOf(sampleType, {"Kick", "Snare", "Clap"});
        const int variant = fixedOnly ? Whole(2, 7) : Whole(0, 7);
        engine::Log::Info(PositionText(variant));
        if (variant == 0) {
            // Distinct fresh steps; once all sixteen are used the notes left keep theirs.
            std::vector<int> given;
            for (int& j : l) {
                // With all sixteen steps taken, the search below would never find a free one and
                // would loop forever.
                if (given.size() == 16) break;
                int s = Whole(0, 15);
                while (std::find(given.begin(), given.end(), s) != given.end()) s = Whole(0, 15);
                given.push_back(s);
                j = s;
            }
        } else if (variant == 1) {
            const int a = Whole(0, 15);
            // Wraps past the last step: 14 shifted by 5 is 19, which becomes 3.
            for (int& j : l) j = j + a > 15 ? j + a - 16 : j + a;
        } else {
            for (int& j : l) j = Moved(variant, j);
        }
    }
    return l;
}

std::vector<float> Augment::Volume(std::vector<float> l, const std::string& sampleType) {
    struct Variant {
        const char* text;
        float lo, hi;          // each level drawn from this range
        float oddLo, oddHi;    // the range for odd list positions
        bool constant;         // one draw for all levels
    };
    // Rows are picked by index through the two lists below, so a row inserted or removed here
    // means renumbering both.
    static const Variant variants[] = {
        {"Volume: sporadic", 0, 1, 0, 1, false},
        {"Volume: ~0.5 ~0.9 pattern", 0.4f, 0.6f, 0.7f, 0.9f, false},
        {"", 0, 0, 0, 0, false},  // not drawn
        {"Volume: between 0.2 - 0.4", 0.2f, 0.4f, 0.2f, 0.4f, false},
        {"Volume: between 0.4 - 0.6", 0.4f, 0.6f, 0.4f, 0.6f, false},
        {"Volume: between 0.6 - 0.8", 0.6f, 0.8f, 0.6f, 0.8f, false},
        {"Volume: between 0.8 - 1.0", 0.8f, 1, 0.8f, 1, false},
        {"Volume: random constant value", 0.1f, 1, 0.1f, 1, true},
        {"Volume: random constant value high", 0.8f, 1, 0.8f, 1, true},
    };
    static const int loud[] = {5, 6, 8};
    static const int any[] = {0, 1, 3, 4, 5, 6, 7, 8};
    const bool onlyLoud = OneOf(sampleType, {"Kick", "Synth", "Tone"});
    // Range leaves out its upper bound for whole numbers, so 3 and 8 are the lengths of the two
    // lists and must follow them.
    const Variant& v = variants[onlyLoud ? loud[Rng().Range(0, 3)] : any[Rng().Range(0, 8)]];
    engine::Log::Info(v.text);
    if (v.constant) {
        // Number runs once, before the fill, which is what gives all notes the same level.
        std::fill(l.begin(), l.end(), Number(v.lo, v.hi));
    } else {
        // Odd and even refer to the place in the list, not to the step the note sits on.
        for (size_t k = 0; k < l.size(); ++k) l[k] = k % 2 == 0 ? Number(v.lo, v.hi) : Number(v.oddLo, v.oddHi);
    }
    return l;
}

std::array<std::vector<float>, 2> Augment::PitchAndPitchSli(std::vector<float> pitch, const std::vector<int>& tuning,
                                                            const std::vector<int>& scale, std::vector<float> pitchSli,
                                                            const std::string& sampleType) {
    if (OneOf(sampleType, {"Kick", "Snare", "Hat", "Clap"})) return {std::move(pitch), std::move(pitchSli)};
    engine::Log::Info("Pitch: sporadic");
    const size_t n = std::min({pitch.size(), tuning.size(), scale.size(), pitchSli.size()});
    for (size_t k = 0; k < n; ++k) {
        // Must come before the draws below, and runs for each note because the range depends on
        // that note's scale.
        Pitch_SetMinAndMax(scale[k]);
        switch (tuning[k]) {
            case 0:
                pitchSli[k] = static_cast<float>(Whole(pitchMin, pitchMax));
                // The slider keeps the value as drawn; only the rate is computed from the snapped
                // one.
                pitch[k] = tuning::EqualRate(CheckScales(pitchSli[k], scale[k]));
                break;
            case 1:
                pitchSli[k] = static_cast<float>(Whole(pitchMin, pitchMax));
                pitch[k] = tuning::GetJustPitch(CheckScales(pitchSli[k], scale[k]));
                break;
            case 2:
                // This tuning ignores both range and scale, so fractions of a semitone are kept.
                pitchSli[k] = Number(-24, 24);
                pitch[k] = tuning::EqualRate(pitchSli[k]);
                break;
            default: break;
        }
    }
    return {std::move(pitch), std::move(pitchSli)};
}

void Augment::Pitch_SetMinAndMax(int scale) {
    switch (scale) {
        case 0: pitchMin = -24, pitchMax = 24; break;
        case 1: case 2: case 3: pitchMin = -14, pitchMax = 14; break;
        case 4: case 5: pitchMin = -10, pitchMax = 10; break;
        case 6: case 7: pitchMin = -12, pitchMax = 12; break;
        default: break;
    }
    // Both ends move inward by separate draws. For scales 4 and 5 the tightest result is -5 to 5,
    // so the minimum stays below the maximum for scales 0 to 7.
    pitchMin += Whole(0, 5);
    pitchMax -= Whole(0, 5);
}

float Augment::CheckScales(float pitchSliVal, int scale) {
    // Checked before the cast, since a negative index would turn into a huge one. Truncation takes
    // -2.7 to -2.
    if (scale < 0 || scale >= static_cast<int>(tuning::kScaleOptions.size())) return std::trunc(pitchSliVal);
    return tuning::SnapToScale(tuning::kScaleOptions[static_cast<size_t>(scale)], pitchSliVal);
}
