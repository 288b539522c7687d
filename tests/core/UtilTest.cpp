// Random draws, colour conversion and the vector helpers.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

// Checks the random source, the colour conversion and the movement helpers on small inputs with
// known answers. The random tests use fixed seeds, so a run gives the same draws each time. 5000
// draws over 100 values leave practically no chance that one is missed, so the set must hold
// exactly 0 to 99.
TEST(Random, IntegerRangeExcludesTheUpperBound) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(r.Range(0, 100));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 99);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    Random r(2);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(-0.5f, 0.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -0.5f);
    EXPECT_LE(hi, 0.5f);
    // With 20000 draws, values within 0.01 of both ends must turn up, so a range that is too
    // narrow fails as well.
    EXPECT_LT(lo, -0.49f);
    EXPECT_GT(hi, 0.49f);
}

TEST(Random, SeededRunsRepeatAndScriptedValuesComeFirst) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    // Scripted values are used up in order and still held to the range asked for: in [0, 100) 250
    // becomes 99 and -1 becomes 0. The scripted float waits through the integer draws.
    a.ScriptInts({3, 250, -1});
    a.ScriptFloats({0.25f});
    EXPECT_EQ(a.Range(0, 100), 3);
    EXPECT_EQ(a.Range(0, 100), 99);  // clamped into the range
    EXPECT_EQ(a.Range(0, 100), 0);
    EXPECT_EQ(a.Range(0.0f, 1.0f), 0.25f);
    std::vector<std::string> items{"x", "y", "z"};
    a.ScriptInts({2});
    EXPECT_EQ(a.Pick(items), "z");
}

TEST(Color, HsvToRgbWrapsTheHue) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    for (const Case& c : {Case{0, 1, 1, {1, 0, 0, 1}}, Case{1.0f / 3, 1, 1, {0, 1, 0, 1}},
                          Case{2.0f / 3, 1, 1, {0, 0, 1, 1}}, Case{0.5f, 0, 1, {1, 1, 1, 1}},
                          Case{1.0f, 1, 1, {1, 0, 0, 1}}, Case{0.25f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}}}) {
        Color got = HsvToRgb(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f) << c.h;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f) << c.h;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f) << c.h;
    }
    // Three hues a whole turn apart, 0.25, 1.25 and -0.75, name the same colour.
    Color a = HsvToRgb(0.25f, 0.18f, 1, 0.5f), b = HsvToRgb(1.25f, 0.18f, 1, 0.5f), c = HsvToRgb(-0.75f, 0.18f, 1, 0.5f);
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, c.g, 1e-5f);
    EXPECT_EQ(a.a, 0.5f);
}

TEST(Math, MoveTowardsLandsExactlyOnTheTarget) {
    Vec3 p{0, 0, 0};
    int steps = 0;
    // The target is 5 away, so five steps of 1 must reach it. The comparison is exact, and the cap
    // of 100 ends the loop if the last step never lands on it.
    while (!(p == Vec3{3, 4, 0}) && steps < 100) {
        p = MoveTowards(p, {3, 4, 0}, 1.0f);
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(MoveTowards(2.0f, 2.5f, 1.0f), 2.5f);
}

TEST(Math, RotateTowardsTakesTheShortestArc) {
    // From 10 to 350 degrees the short way is 20 degrees down through 0, so a step of 5 gives 5. A
    // step of 90 is more than the arc and must stop at the target.
    Quat from = Quat::Euler(0, 10, 0), to = Quat::Euler(0, 350, 0);
    Quat step = RotateTowards(from, to, 5);
    EXPECT_NEAR(step.EulerYaw(), 5, 1e-3);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 90), to), 0, 1e-3);
    EXPECT_NEAR(Quat::Euler(0, 270, 0).EulerYaw(), 270, 1e-3);
}
