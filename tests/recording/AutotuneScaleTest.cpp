// The allowed notes of a key and scale, and the note the autotune aims at.
#include <gtest/gtest.h>

#include <vector>

#include "effects/AutotuneScale.h"
#include "recording/Template.h"

namespace {

// Here and in Tail, n must not exceed v.size(), since the iterator arithmetic is unchecked.
std::vector<int> Head(const std::vector<int>& v, std::size_t n) { return {v.begin(), v.begin() + static_cast<long>(n)}; }
std::vector<int> Tail(const std::vector<int>& v, std::size_t n) { return {v.end() - static_cast<long>(n), v.end()}; }

}  // namespace

TEST(AutotuneScale, ListsStartAtTheKeyNoteAndEndBelow128) {
    struct Case {
        int key, scale;
        std::size_t count;
        std::vector<int> head, tail;
    };
    // Keys count from 1, so a list starts at note key - 1. For key 1 and scale 1, ten full octaves
    // of 7 notes give 70, and 120, 122, 124, 125 and 127 make 75.
    const Case cases[] = {
        {1, 1, 75, {0, 2, 4, 5, 7, 9, 11, 12, 14, 16}, {122, 124, 125, 127}},
        {10, 2, 70, {9, 11, 12, 14, 16, 17, 19, 21, 23, 24}, {122, 124, 125, 127}},
        {12, 1, 68, {11, 13, 15, 16}, {121, 123, 124, 126}},
        {3, 1, 74, {2, 4, 6, 7}, {121, 122, 124, 126, 127}},
    };
    for (const Case& c : cases) {
        const auto list = AllowedNotes(c.key, c.scale);
        ASSERT_TRUE(list) << c.key;
        EXPECT_EQ(list->size(), c.count) << c.key;
        EXPECT_EQ(Head(*list, c.head.size()), c.head) << c.key;
        EXPECT_EQ(Tail(*list, c.tail.size()), c.tail) << c.key;
    }
}

TEST(AutotuneScale, NoKeyOrNoScaleKeepsTheList) {
    EXPECT_FALSE(AllowedNotes(3, 0));
    EXPECT_FALSE(AllowedNotes(0, 1));
    EXPECT_FALSE(AllowedNotes(3, 3));
    // Notes end at 127, so a start of 128 leaves nothing to list.
    EXPECT_TRUE(CalculatePitchList(128, kMajorSteps).empty());
}

TEST(AutotuneTarget, TheNearestAllowedNoteOrSemitone) {
    struct Case {
        double p;
        std::vector<int> allowed;
        double target;
    };
    // The 57.6 row tells the two orders of work apart: measured directly, 57 is 0.6 away and 59 is
    // 1.4 away, whereas rounding to 58 first would make a tie and give 59. The last row shows that
    // a pitch far above the list gets its nearest entry, with no shift by octaves.
    const Case cases[] = {
        {60.5, {}, 60},          // halves to even
        {61.5, {}, 62},
        {60.3, {}, 60},
        {59.7, {}, 60},
        {58.3, {57, 59}, 59},    // nearest to the measured pitch itself
        {57.6, {57, 59}, 57},
        {58.0, {57, 59}, 59},    // of two equally near, the later
        {61.2, *AllowedNotes(1, 1), 62},
        {60.9, *AllowedNotes(1, 1), 60},
        {120.0, {57, 59}, 59},
    };
    for (const Case& c : cases) EXPECT_EQ(Template::TargetNote(c.p, c.allowed), c.target) << c.p;
}

TEST(AutotuneTarget, FrequenciesOfNotes) {
    // Note 69 is the 440 Hz reference, and 81, twelve semitones higher, doubles it.
    EXPECT_DOUBLE_EQ(Template::FindFreq(69), 440);
    EXPECT_NEAR(Template::FindFreq(60), 261.6256, 1e-4);
    EXPECT_DOUBLE_EQ(Template::FindFreq(81), 880);
}
