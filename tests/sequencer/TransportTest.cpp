// Transport, tempo and the sequencer's guards against states that would go wrong.
#include <gtest/gtest.h>

#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

TEST(Transport, PauseKeepsTheStepAndStopRewinds) {
    AppFixture f;
    Kovra& kv = f.kv();
    f.gc().Play();
    EXPECT_TRUE(kv.running);
    EXPECT_TRUE(f.gc().isPlaying);
    EXPECT_EQ(f.gc().playButtonImage->GetPicture(), f.gc().pauseSprite);
    f.Seconds(1.2);  // 0.4 s lead-in, then about three steps of 0.25 s
    // The step is saved instead of being compared with a fixed number, because steps are scheduled
    // ahead of the sound and the exact count depends on that lead.
    const int step = kv.x;
    EXPECT_GT(step, 0);
    f.gc().Play();  // pause
    EXPECT_FALSE(kv.running);
    EXPECT_EQ(f.gc().playButtonImage->GetPicture(), f.gc().playSprite);
    f.Seconds(1);
    // A full second would cover four steps at 0.25 s each, so a transport that kept counting while
    // paused would show here.
    EXPECT_EQ(kv.x, step);
    f.gc().Play();  // resumes at that step, 0.4 s after the press
    // No frame may run between the press and this check, since the audio clock would move on and
    // the difference would no longer be 0.4.
    EXPECT_NEAR(kv.nextEventTime16 - f.audio().Time(), 0.4, 1e-9);
    EXPECT_EQ(kv.x, step);
    f.gc().Stop();
    EXPECT_FALSE(kv.running);
    EXPECT_FALSE(f.gc().isPlaying);
    EXPECT_EQ(kv.x, 0);
    EXPECT_EQ(kv.timeMarker->rect.anchoredPosition, (engine::Vec2{3, -2}));
    // The queue of marker moves must be emptied as well as the marker reset; a move left in it
    // could take the marker away from the start after the stop.
    EXPECT_TRUE(kv.moveMarker.empty());
}

TEST(Transport, ThePlayChoiceButtonCyclesItsLabel) {
    AppFixture f;
    // The pattern list shows its controls; until it exists they are shown here by hand.
    f.app().Resolve("Pattern Controls")->SetActive(true);
    std::vector<std::string> labels;
    for (int k = 0; k < 3; ++k) {
        // An empty text from Tap means the press went through. The assertion ends the test
        // otherwise, before a stale label is collected.
        ASSERT_EQ(f.app().Tap(*f.app().Resolve("Play Choice")), "");
        labels.push_back(f.kv().playOnBut->GetObject().GetComponentInChildren<engine::Text>()->GetText());
    }
    // Three presses come full circle: the last label, "Off", belongs to playChoice 0, checked
    // below.
    EXPECT_EQ(labels, (std::vector<std::string>{"Playing", "Looping", "Off"}));
    EXPECT_EQ(f.kv().playChoice, 0);
}

TEST(Transport, TempoChangesTakeEffectAtTheNextStepAndNonPositiveTemposAreIgnored) {
    AppFixture f;
    Kovra& kv = f.kv();
    // Moving the slider must reach the sequencer by itself; the test does not call Tempo for this
    // change.
    kv.tempoSli->SetValue(60);
    EXPECT_EQ(kv.bpm, 60);
    // A step lasts 30/bpm seconds, so a tempo of 0 would give an endless step and a negative one
    // would move the next event back in time. Both leave the 60 in place.
    kv.Tempo(0);
    kv.Tempo(-5);
    EXPECT_EQ(kv.bpm, 60);
    f.kv().PlayPause();
    const double first = kv.nextEventTime16;
    // The first step is due 0.4 s after the press and the second at 0.9 s. Waiting 0.3 s lets the
    // look-ahead take the first but not the second, so the difference below is exactly one step.
    f.Seconds(0.3);  // the first step is scheduled: the next comes 30/60 s later
    EXPECT_DOUBLE_EQ(kv.nextEventTime16 - first, 0.5);
}

TEST(Transport, APatternIndexPastTheListPlaysSilent) {
    AppFixture f;
    SampleRef blip = f.AddSample(BlockClip("blip", 200, 0.5f), 0);
    f.kv().NoteAt(0, 0)->Create(*blip, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    f.StartRecording();
    // Set before the transport starts, so the very first step already looks up a pattern that does
    // not exist.
    f.kv().p = 7;  // past the list
    f.kv().PlayPause();
    // Long enough to pass the first step at 0.4 s, where the note placed above would be heard if
    // pattern 0 were played instead.
    f.Seconds(0.8);
    EXPECT_TRUE(f.Onsets().empty());
}

TEST(Transport, DroppedFadesStopTheirSourcesAtTheirLevel) {
    AppFixture f;
    // The clip lasts one second, so the source cannot have run out by itself before the fade is
    // dropped.
    SampleRef blip = f.AddSample(BlockClip("blip", 44'100, 0.5f), 0);
    KV_Note* n = f.kv().NoteAt(0, 0);
    n->Create(*blip, 0.8f, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    n->Source().Play();
    // The fade is given the note's own level, 0.8, which is the volume the source must have again
    // when the fade ends or is dropped.
    f.kv().CreateFade(&n->Source(), n->vol);
    // One tick lowers the volume without finishing the fade, which leaves it half done for the
    // drop below.
    f.kv().FadeTick();
    EXPECT_LT(n->Source().Volume(), 0.8f);
    f.kv().DropPendingEnds();
    EXPECT_TRUE(f.kv().fadingSources.empty());
    EXPECT_FALSE(n->Source().IsPlaying());
    // The source belongs to the cell and is used for its next note, so a volume left partway down
    // would make that note too quiet.
    EXPECT_EQ(n->Source().Volume(), 0.8f);
}

// A pattern's cells get their sources with their first notes (an empty pattern holds none), and
// a deleted pattern takes its notes and sources with it.
TEST(Transport, DeletedPatternsTakeTheirNotesAndSourcesWithThem) {
    AppFixture f;
    engine::Object& holder = f.kv().GetRuntime().CreateObject("Pattern 2");
    KV_Pattern& p = holder.AddComponent<KV_Pattern>();
    // The frames let the new component start and build its cells: 6 rows of 16 steps make the 96
    // notes counted below.
    f.Frames(2);
    ASSERT_EQ(holder.GetComponentsInChildren<KV_Note>().size(), 96u);
    EXPECT_TRUE(holder.GetComponentsInChildren<engine::AudioSource>().empty());
    const Sample sample(engine::AudioClip::FromSamples("beat", std::vector<float>(400, 0.3f), 1, 44'100));
    // The row is j % 6, so the notes land at row 0 step 0, row 5 step 5 and row 3 step 9. Three
    // different cells must give three sources.
    for (int j : {0, 5, 9}) p.Note(j % 6, j)->Create(sample, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    ASSERT_EQ(holder.GetComponentsInChildren<engine::AudioSource>().size(), 3u);
    EXPECT_EQ(p.Note(5, 5)->Clip(), sample.clip);
    EXPECT_EQ(p.Note(1, 1)->Clip(), nullptr);
    p.Delete();
    // The removal is checked after a frame has run, not straight after the call.
    f.Frames(1);
    EXPECT_TRUE(holder.GetComponentsInChildren<engine::AudioSource>().empty());
    EXPECT_TRUE(holder.GetComponentsInChildren<KV_Note>().empty());
}

TEST(Effects, ControlsWriteTheCurrentChannelAndASwitchReadsItBack) {
    AppFixture f;
    Effects& fx = f.fx();
    ASSERT_EQ(fx.channels.size(), 6u);
    ASSERT_EQ(fx.audioMixers.size(), 6u);
    engine::AudioMixer& ch1 = fx.channels[0]->channel->Mixer();
    engine::AudioMixer& ch2 = fx.channels[1]->channel->Mixer();
    fx.chorusWetSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(*ch1.GetFloat("chorusWetMix1"), 0.4f);
    // One slider drives two mixer parameters, so both have to be checked.
    EXPECT_FLOAT_EQ(*ch1.GetFloat("chorusWetMix2"), 0.4f);
    fx.distSlider->SetValue(0.7f);
    // Showing channel 2 moves the sliders. If those moves were written to channel 1 on the way,
    // its distortion of 0.7 would be overwritten with channel 2's 0.
    fx.channelChoice->SetValue(1);
    EXPECT_EQ(fx.i, 1);
    EXPECT_EQ(fx.distSlider->Value(), 0);  // channel 2's own values are shown
    EXPECT_FLOAT_EQ(*ch1.GetFloat("distortionLevel"), 0.7f);  // and the switch wrote nothing
    fx.lowCutoffSlider->SetValue(800);
    EXPECT_FLOAT_EQ(*ch2.GetFloat("lowpassCutoffFreq"), 800);
    EXPECT_FLOAT_EQ(*ch1.GetFloat("lowpassCutoffFreq"), 20000);
    fx.channelChoice->SetValue(0);
    EXPECT_FLOAT_EQ(fx.distSlider->Value(), 0.7f);
    EXPECT_FLOAT_EQ(fx.chorusWetSlider->Value(), 0.4f);
    // Another mixer's "volume" written past the rack shows after the next switch.
    ASSERT_TRUE(ch2.SetFloat("volume", -12));
    // The slider does not follow the mixer by itself: it still shows channel 1's 0 and picks up
    // the -12 when channel 2 is read at the switch.
    EXPECT_EQ(fx.volumeSlider->Value(), 0);
    fx.channelChoice->SetValue(1);
    EXPECT_FLOAT_EQ(fx.volumeSlider->Value(), -12);
}

TEST(Effects, ReverbPresetsGoToTheCurrentChannelAndOptionTwentySevenKeepsTheValues) {
    AppFixture f;
    Effects& fx = f.fx();
    engine::AudioMixer& ch2 = fx.channels[1]->channel->Mixer();
    engine::AudioMixer& ch3 = fx.channels[2]->channel->Mixer();
    fx.channelChoice->SetValue(1);
    fx.reverbDropDown->SetValue(5);
    // The preset number is stored per channel beside the mixer values, so the dropdown can show it
    // again after a switch.
    EXPECT_EQ(fx.channels[1]->reverbNum, 5);
    EXPECT_FLOAT_EQ(*ch2.GetFloat("reverbDecayTime"), 0.5f);
    EXPECT_FLOAT_EQ(*ch2.GetFloat("reverbReverb"), -1104);
    fx.channelChoice->SetValue(2);
    EXPECT_EQ(fx.reverbDropDown->Value(), 0);  // channel 3's own preset
    fx.reverbDropDown->SetValue(Effects::kKeepReverbOption);
    // The number is stored even though this option writes no preset values, and the decay time
    // below stays as it was.
    EXPECT_EQ(fx.channels[2]->reverbNum, 27);
    EXPECT_FLOAT_EQ(*ch3.GetFloat("reverbDecayTime"), 0.5f);
    // The argument is a direction, not an offset: 1 goes forward and 0 goes back. Options run from
    // 0 to 27 and wrap at both ends, so going back from 0 gives 27.
    fx.ReverbNavigate(1);  // from 27 it wraps to 0
    EXPECT_EQ(fx.reverbDropDown->Value(), 0);
    fx.ReverbNavigate(0);
    EXPECT_EQ(fx.reverbDropDown->Value(), 27);
}
