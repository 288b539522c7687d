// Starting a timeline from the typed length, play and pause, seeking with the playhead, the
// target toggles.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

TEST(TimelineStart, TypedLengthsStartOnlyWholeSecondsFrom30To600) {
    struct Case {
        const char* typed;
        std::int64_t samples;  // 0: nothing starts
    };
    // 29 and 601 sit just outside the limits, and 99999999999 does not fit a 32-bit int, so an
    // overflowing number has to be refused like any other bad text. One app serves the whole list,
    // since a refused length leaves the dialog open for the next.
    const Case bad[] = {{"abc", 0}, {"30.5", 0}, {"99999999999", 0}, {"", 0}, {"   ", 0}, {"29", 0}, {"601", 0}, {"-30", 0}};
    TimelineApp t("");
    for (const Case& c : bad) {
        t.Start(c.typed);
        EXPECT_FALSE(t.edit->Started()) << c.typed;
        EXPECT_TRUE(t.edit->NewSequenceManager->ActiveSelf()) << c.typed;
    }
    // Commands before a timeline exists do nothing.
    t.edit->playpause();
    EXPECT_FALSE(t.edit->playpauser);
    EXPECT_EQ(t.New(100), nullptr);

    // Spaces around the number are accepted. The length is seconds times 44,100, so 30 gives
    // 1,323,000 samples. Each length needs its own app because a started timeline ignores a second
    // start.
    for (const Case& c : {Case{" 30 ", 1'323'000}, Case{"600", 26'460'000}}) {
        TimelineApp good(c.typed);
        // ASSERT rather than EXPECT: the lines below read the timeline's clip through seqLenth.
        ASSERT_TRUE(good.edit->Started()) << c.typed;
        EXPECT_EQ(good.T(), c.samples);
        EXPECT_EQ(good.edit->seqLenth->Name(), "MySinusoid");
        EXPECT_EQ(good.edit->seqLenth->Rate(), 44'100);
        EXPECT_EQ(good.edit->seqLenth->Channels(), 1);
        // The playhead slider counts in samples, not seconds, so its values compare directly with
        // clip positions.
        EXPECT_EQ(good.edit->mainTime->PreciseMaxValue(), static_cast<double>(c.samples));
        EXPECT_FALSE(good.edit->NewSequenceManager->ActiveSelf());
        // The dialog opens once: the timeline keeps its length.
        good.Start("45");
        EXPECT_EQ(good.T(), c.samples);
    }
}

TEST(TimelineTransport, PlayAndPauseSetTheStateAndTheLabel) {
    TimelineApp t;
    EXPECT_EQ(t.edit->playerpauseBut->GetText(), "▶");
    t.edit->playpause();
    EXPECT_TRUE(t.edit->playpauser);
    EXPECT_EQ(t.edit->playerpauseBut->GetText(), "||");
    t.f.Seconds(1);
    // The playhead follows the timeline clip at the fixed rate.
    const double at = t.edit->mainTime->PreciseValue();
    // One second is 44,100 samples; the tolerance of 2,000 is about 45 ms.
    EXPECT_NEAR(at, 44'100, 2'000);
    t.edit->playpause();
    EXPECT_FALSE(t.edit->playpauser);
    EXPECT_EQ(t.edit->playerpauseBut->GetText(), "▶");
    t.f.Seconds(0.5);
    // Paused: the playhead stays where it was.
    EXPECT_EQ(t.edit->Source()->TimeSamples(), static_cast<std::int64_t>(at));
    // The value was read before the pausing call, so exact equality also shows that pausing itself
    // does not shift the playhead.
    EXPECT_EQ(t.edit->mainTime->PreciseValue(), at);
}

TEST(TimelineTransport, MovingThePlayheadDuringPlaybackPausesAtTheFirstMove) {
    TimelineApp t;
    t.edit->playpause();
    t.f.Seconds(0.5);
    t.edit->touchdown();
    // SetValue notifies the slider's listeners, and that is what pauses playback and seeks the
    // source.
    t.edit->mainTime->SetValue(300'000);
    EXPECT_FALSE(t.edit->playpauser);
    EXPECT_EQ(t.edit->Source()->TimeSamples(), 300'000);
    t.edit->mainTime->SetValue(400'000);
    t.edit->touchup();
    // Releasing does not resume.
    EXPECT_FALSE(t.edit->playpauser);
    t.f.Seconds(0.3);
    // Had playback resumed, 0.3 seconds would have added about 13,000 samples.
    EXPECT_EQ(t.edit->mainTime->PreciseValue(), 400'000);
}

TEST(TimelineTransport, ReachingTheEndStopsWithThePlayheadAtTheEnd) {
    TimelineApp t;
    t.edit->touchdown();
    // Half a second before the end, at 1,300,950 of 1,323,000 samples, so the one second run below
    // passes the end.
    t.edit->mainTime->SetValue(static_cast<double>(t.T() - 22'050));
    t.edit->touchup();
    t.edit->playpause();
    t.f.Seconds(1);
    EXPECT_FALSE(t.edit->playpauser);
    EXPECT_EQ(t.edit->playerpauseBut->GetText(), "▶");
    EXPECT_EQ(t.edit->mainTime->PreciseValue(), static_cast<double>(t.T()));
}

TEST(TimelineTransport, ATargetToggleSwitchesTheOtherThreeOff) {
    TimelineApp t;
    engine::Toggle* tog[] = {t.edit->tog1, t.edit->tog2, t.edit->tog3, t.edit->tog4};
    tog[0]->SetIsOn(true);
    tog[1]->SetIsOn(true);
    tog[2]->SetIsOnByUser(true);
    EXPECT_EQ((std::vector<bool>{tog[0]->IsOn(), tog[1]->IsOn(), tog[2]->IsOn(), tog[3]->IsOn()}),
              (std::vector<bool>{false, false, true, false}));
    // Switching off the one that is on leaves none on; no target is forced.
    tog[2]->SetIsOnByUser(false);
    EXPECT_EQ((std::vector<bool>{tog[0]->IsOn(), tog[1]->IsOn(), tog[2]->IsOn(), tog[3]->IsOn()}),
              (std::vector<bool>{false, false, false, false}));
}
