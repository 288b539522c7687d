// The sing-along display in the real app, headless: a sung feed's notes by name and staff place,
// the quiet floor, and the microphone shared with the autotune screen's takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/App.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "recording/AutotuneRecord.h"
#include "recording/SampleUse.h"
#include "recording/Velkor.h"
#include "support/AppFixture.h"
#include "support/Tones.h"

using testing_support::AppFixture;
using testing_support::HarmonicTone;
using testing_support::HzOf;

namespace {

// Neither lookup is checked, so the running app must hold an object at this path that carries a
// sampleUse.
sampleUse& Display(App& app) { return *app.GetRuntime().FindPath("Sing Along")->GetComponent<sampleUse>(); }

std::string ButtonText(const sampleUse& d) { return d.button->GetComponentInChildren<engine::Text>()->GetText(); }

// Puts a microphone that plays the given samples in place of the runtime's own for as long as the
// object lives. Declare it after the AppFixture: locals are destroyed in reverse order, so its
// destructor then still finds a living runtime.
class FeedMic {
public:
    FeedMic(AppFixture& f, std::vector<float> voice)
        : rt_(f.app().GetRuntime()),
          mic_(engine::MakeFeedCapture(f.audio(), std::move(voice), f.audio().OutputRate(), "Test mic")) {
        rt_.SetService<engine::Microphone>(&mic_);
    }
    // The service is a plain pointer to mic_, so it is taken back here, before the member itself
    // is destroyed.
    ~FeedMic() { rt_.SetService<engine::Microphone>(nullptr); }
    engine::Microphone& mic() { return mic_; }

private:
    engine::Runtime& rt_;
    engine::Microphone mic_;
};

}  // namespace

// The table covers notes 35 to 94, indexed by note - 35. A natural counts the white keys above B1,
// and a sharp takes the negated place of the natural below it: F2 (41) is 4, so F#2 (42) is -4.
// Counting on by sevens per octave, C2 is 1, C3 is 8 and C4 is 15.
TEST(SingAlong, StaffPlacesCountDiatonicStepsAboveB1AndSharpsAreNegative) {
    const std::array<int, 60> places = sampleUse::StaffPlaces();
    struct Case {
        int note;
        int place;
    };
    for (const Case& c : {Case{35, 0}, Case{36, 1}, Case{37, -1}, Case{38, 2}, Case{39, -2}, Case{40, 3}, Case{41, 4},
                          Case{42, -4}, Case{44, -5}, Case{46, -6}, Case{60, 15}, Case{61, -15}, Case{86, 30},
                          Case{94, -34}})
        EXPECT_EQ(places[static_cast<std::size_t>(c.note - 35)], c.place) << c.note;
}

TEST(SingAlong, TheShownNoteIsTheMostFrequentOfTheLastFiveAndTheNewerOfATie) {
    engine::Runtime rt;
    sampleUse& d = rt.CreateObject("Display").AddComponent<sampleUse>();
    struct Case {
        std::vector<int> ring;  // the five places, in the order they were written
        int shown;
    };
    // In the second ring 62 and 64 both occur twice, and 64 was written later. In the third, four
    // zeros outvote the newest detection. In the last, each note occurs once, so the newest, 59,
    // wins.
    for (const Case& c : {Case{{60, 60, 62, 60, 64}, 60}, Case{{60, 62, 62, 64, 64}, 64},
                          Case{{0, 0, 0, 0, 57}, 0}, Case{{55, 56, 57, 58, 59}, 59}}) {
        // The ring uses the first five of the 50 places. The other 45 stay 0, so counting them too
        // would make 0 win in each case.
        d.detectionsMade.assign(50, 0);
        for (std::size_t k = 0; k < 5; ++k) d.detectionsMade[k] = c.ring[k];
        d.detectionPointer = 0;  // place 4 written last
        EXPECT_EQ(d.ShownNote(), c.shown) << c.ring[0] << " " << c.ring[4];
    }
}

TEST(SingAlong, ASungFeedShowsEachNoteByNameAndStaffPlaceAndAQuietFrameShowsTheFloor) {
    AppFixture f;
    const int rate = f.audio().OutputRate();
    struct Case {
        double note;
        const char* name;
        int place;  // after clamping to notes 35..86
        bool sharp;
    };
    // The name comes from the sung note, the place from the clamped one. 34 is called A# 1 but is
    // drawn as note 35, a natural at place 0; 90 is called F# 6 but is drawn as note 86 at place
    // 30. 69.2 rounds to 69, which is A 4.
    const std::vector<Case> cases = {{34, "A# 1", 0, false},  {60, "C 4", 15, false}, {61, "C# 4", -15, true},
                                     {69.2, "A 4", 20, false}, {90, "F# 6", 30, false}};
    constexpr double kHold = 0.5;
    std::vector<float> voice;
    for (const Case& c : cases) {
        const double hz = HzOf(c.note);
        std::vector<float> held = HarmonicTone([hz](double) { return hz; }, kHold, rate);
        voice.insert(voice.end(), held.begin(), held.end());
    }
    // Then a whisper far below the floor.
    std::vector<float> quiet = HarmonicTone([](double) { return 300.0; }, kHold, rate, 0.001f);
    voice.insert(voice.end(), quiet.begin(), quiet.end());
    FeedMic mic(f, voice);

    sampleUse& d = Display(f.app());
    f.Frames(3);
    EXPECT_EQ(d.noteText->GetText(), "Note: -");
    EXPECT_EQ(ButtonText(d), sampleUse::kStartText);
    d.StartStop();
    ASSERT_TRUE(d.listening);
    EXPECT_EQ(ButtonText(d), sampleUse::kStopText);
    // Stops 0.4 s into the first note. Each later step is one whole hold, so the checks fall at
    // 0.4, 0.9, 1.4, 1.9 and 2.4 s, well after each change of note, and the last step ends at 2.9
    // s, inside the whisper.
    f.Seconds(kHold - 0.1);
    for (const Case& c : cases) {
        EXPECT_EQ(d.noteText->GetText(), std::string("Note: ") + c.name) << c.note;
        // Naturals and sharps have a graph object each, and just one of the two may be visible at
        // a time.
        engine::Object* shown = c.sharp ? d.noteSharpGraph : d.noteGraph;
        engine::Object* other = c.sharp ? d.noteGraph : d.noteSharpGraph;
        EXPECT_TRUE(shown->ActiveSelf()) << c.note;
        EXPECT_FALSE(other->ActiveSelf()) << c.note;
        EXPECT_FLOAT_EQ(shown->rect.anchoredPosition.y, d.NoteHeight(c.place)) << c.note;
        f.Seconds(kHold);
    }
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this prefix.
    EXPECT_EQ(d.noteText->GetText().rfind("Note: <<", 0), 0u) << d.noteText->GetText();
    EXPECT_LT(d.level, d.minVolumeDB);
    EXPECT_FALSE(d.noteGraph->ActiveSelf());
    EXPECT_FALSE(d.noteSharpGraph->ActiveSelf());

    d.StartStop();
    EXPECT_FALSE(d.listening);
    EXPECT_FALSE(mic.mic().IsRecording(""));
    f.Frames(1);
    EXPECT_EQ(d.noteText->GetText(), "Note: -");
}

// Builds the App itself instead of using the fixture, so that the microphone comes from the app's
// own start-up with a feed file.
TEST(SingAlong, NoMicrophoneOpensBeforeThePress) {
    const auto dir = testing_support::FreshDataFolder();
    std::vector<float> voice = HarmonicTone([](double) { return 440.0; }, 2, 44'100);
    // The writer returns an error text, and an empty one means success.
    ASSERT_EQ(engine::WriteWavFile(dir / "voice.wav", voice, 1, 44'100, engine::WavFormat::Float32), "");
    testing_support::UseResources(false);
    AppOptions options = testing_support::HeadlessOptions();
    options.micFeed = dir / "voice.wav";
    App app(options);
    app.RunFrames(120);
    auto* mic = app.GetRuntime().Service<engine::Microphone>();
    ASSERT_NE(mic, nullptr);
    EXPECT_FALSE(mic->IsRecording(""));
    EXPECT_FALSE(Display(app).listening);
    EXPECT_EQ(Display(app).noteText->GetText(), "Note: -");
    // Shows that the microphone can record at all; without this the checks above would also pass
    // with one that never opens.
    Display(app).StartStop();
    EXPECT_TRUE(mic->IsRecording(""));
}

TEST(SingAlong, APressDuringATakeIsRefusedAndATakeStopsTheDisplay) {
    AppFixture f;
    FeedMic mic(f, HarmonicTone([](double) { return 220.0; }, 5, f.audio().OutputRate()));
    sampleUse& d = Display(f.app());
    AutotuneRecord& at = *f.app().GetScreen().autotuneScreen;
    Velkor& recorder = *f.app().GetScreen().recorder;

    // Listening, then a take begins: the take has the microphone, the display shows it stopped.
    d.StartStop();
    ASSERT_TRUE(d.listening);
    f.Seconds(0.3);
    at.MicStartStop();
    ASSERT_TRUE(recorder.micActive);
    // The display is checked a frame after the take begins, which gives it one update to find that
    // the microphone has gone to the recorder.
    f.Frames(1);
    EXPECT_FALSE(d.listening);
    EXPECT_EQ(ButtonText(d), sampleUse::kStartText);
    EXPECT_FALSE(d.noteGraph->ActiveSelf());

    // A press while the take runs is refused and leaves the take alone.
    d.StartStop();
    EXPECT_FALSE(d.listening);
    EXPECT_NE(d.noteText->GetText().find("recording"), std::string::npos) << d.noteText->GetText();
    // Runs on for a while before checking the take, so that a refused press which stopped it a few
    // frames later would show too.
    f.Seconds(0.6);
    EXPECT_TRUE(recorder.micActive);
    EXPECT_TRUE(mic.mic().IsRecording(""));
    at.MicStartStop();
    EXPECT_FALSE(recorder.micActive);
    // With the microphone free again, a press starts the display.
    d.StartStop();
    EXPECT_TRUE(d.listening);
}
