/*
 * Lays the tutorial clips' places out at the top of the help page and builds one player that all
 * of them share. BuildVideoPlaces has to run first: its result reaches BuildVideoControls through
 * page.videos, and a clip's index is the same in the table, the places and the buttons. Choosing a
 * clip scrolls to its place; if it is a new choice, the player is paused, the old place emptied
 * and the player pointed at the new file and picture. The state of that choice lives in a
 * component on the window.
 */
#include "app/HelpVideos.h"

#include <memory>
#include <string>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/ClipPlayer.h"
#include "shell/LearnHow.h"
#include "shell/MediaUX.h"
#include "shell/TutorialClip.h"

namespace screen {
namespace {

struct Tutorial {
    const char* file;   // in the resources' Tutorials folder
    const char* button; // on the contents
    const char* title;
    const char* about;
};
// Made at build time from resources/Tutorials/<file>.txt.
constexpr Tutorial kTutorials[] = {
    {"first-beat", "Beat", "Video: your first beat",
     "Kick, snare and hi-hat tapped into the grid while the pattern plays."},
    {"song-of-patterns", "Song", "Video: a song of patterns",
     "A beat, a second pattern added in the Patterns window, and the play choice that chains them."},
    {"record-and-export", "Takes", "Video: record and export",
     "A take of the app's own sound in the Record window, then the song exported as a WAV file."},
};
// Follows the table, but the contents column does not: the buttons are 97 apart and 90 wide, so
// the third ends at x = 300, where the column ends. A fourth clip needs a new layout there.
constexpr int kClips = static_cast<int>(std::size(kTutorials));
constexpr engine::Color kPlace{0.05f, 0.05f, 0.07f, 1};
constexpr float kHeader = 58, kPictureW = 576, kPictureH = 324, kGap = 20;

// The player belongs to the window; the clip it plays is the place last chosen.
struct VideoChoice {
    // This pointer, the button and the screens are only borrowed from the window's objects; the
    // control below is the one thing owned here.
    engine::ClipPlayer* player = nullptr;
    MediaUX* button = nullptr;
    std::unique_ptr<TutorialClip> control;
    std::vector<engine::Image*> screens;
    // Starts at 0 to match the file and the picture that BuildVideoControls gives the player
    // first.
    int current = 0;
};

// The index must be within the table, as it is not checked. For 0 the path ends in
// Tutorials/first-beat.webm.
std::filesystem::path ClipFile(int k) {
    return engine::ResourcesFolder() / "Tutorials" / (std::string(kTutorials[k].file) + ".webm");
}

// Keeps the choice alive as long as the window.
struct VideoChoiceHolder : engine::Component {
    VideoChoice choice;
};

}  // namespace

// With three clips this is 58 + 3 * 344 = 1090. BuildVideoPlaces must use up exactly this much,
// because BuildPage reserves it and then starts the chapters right below.
float HelpVideosHeight() { return kHeader + kClips * (kPictureH + kGap); }

std::vector<engine::Object*> BuildVideoPlaces(engine::Object& content, float width, float top) {
    std::vector<engine::Object*> places;
    float y = top - kHeader;
    engine::Text& header = engine::MakeText(content, "Help Videos Header", {20, y, width, 48}, "Tutorial videos", 30, kLabel);
    header.SetAlignment(engine::TextAnchor::MiddleLeft);
    for (int k = 0; k < kClips; ++k) {
        // The gap lies above each picture, so the last picture's lower edge is exactly at the end
        // of the reserved height.
        y -= kPictureH + kGap;
        engine::Image& place = engine::MakeImage(content, "Help Video " + std::to_string(k), {20, y, kPictureW, kPictureH}, kPlace);
        place.SetPreserveAspect(true);
        // On the page's width of 928 the text starts at 616 and is 332 wide, ending at 948 like
        // the paragraphs below.
        const float textX = 20 + kPictureW + 20, textW = width - kPictureW - 20;
        engine::Text& title = engine::MakeText(content, "Help Video Title " + std::to_string(k),
                                               {textX, y + kPictureH - 44, textW, 44}, kTutorials[k].title, 24, kLabel);
        title.SetAlignment(engine::TextAnchor::MiddleLeft);
        engine::Text& about = engine::MakeText(
            content, "Help Video Text " + std::to_string(k), {textX, y, textW, kPictureH - 54},
            std::string(kTutorials[k].about) + " Choose it under Contents, then press \u25B6 at the top right.", 20, kDim);
        about.SetAlignment(engine::TextAnchor::UpperLeft);
        places.push_back(&place.GetObject());
    }
    return places;
}

void BuildVideoControls(engine::Object& window, LearnHow& page, Screen& s) {
    // The listeners below keep a reference to this struct, so it has to stay inside the component
    // and must not be moved or copied out.
    VideoChoice& choice = window.AddComponent<VideoChoiceHolder>().choice;
    for (engine::Object* place : page.videos) choice.screens.push_back(place->GetComponent<engine::Image>());

    engine::Object& playerObject = window.GetRuntime().CreateObject("Help Video Player", &window);
    engine::ClipPlayer& player = playerObject.AddComponent<engine::ClipPlayer>();
    player.clip = ClipFile(0);
    player.screen = choice.screens.empty() ? nullptr : choice.screens[0];
    choice.player = &player;
    choice.control = std::make_unique<TutorialClip>(player);
    s.tutorialClip = &player;

    engine::Button& play = engine::MakeButton(window, "Help Video Play", {984, 762, 48, 44}, "\u25B6");
    engine::Slider& position = engine::MakeSlider(window, "Help Video Position", {1042, 770, 200, 28}, 0, 1, 0);
    position.SetInteractable(false);  // it shows where the clip is; the clip is not moved by it
    position.GetObject().SetActive(false);
    player.positionBar = &position;
    MediaUX& media = play.GetObject().AddComponent<MediaUX>();
    // Borrowed from the choice, which must keep its control for as long as the button can be
    // pressed.
    media.ctrl = choice.control.get();
    media.playButtonText = play.GetObject().GetComponentInChildren<engine::Text>();
    media.playbackSlider = &position.GetObject();
    choice.button = &media;
    play.OnClick().AddListener([&media] { media.PlayPause(); });

    Label(window, "Help Videos Title", {16, 290, 284, 34}, "Tutorial videos", 22);
    LearnHow* pagePtr = &page;
    for (int k = 0; k < kClips; ++k) {
        engine::Button& b = engine::MakeButton(window, "Help Contents Video " + std::to_string(k),
                                               {16 + 97 * static_cast<float>(k), 238, 90, 44}, kTutorials[k].button);
        if (auto* t = b.GetObject().GetComponentInChildren<engine::Text>()) t->SetFontSize(18);
        b.OnClick().AddListener([&choice, pagePtr, k] {
            // Scrolls even when the clip is already chosen; the check after it then leaves a
            // running clip undisturbed.
            pagePtr->Go2Video(k);
            if (k == choice.current) return;
            // Another clip: the one playing pauses (the button shows "▶") and its place empties.
            if (choice.button->StartStop) choice.button->PlayPause();
            // Uses the old index, so it has to come before current is changed. Otherwise the new
            // place would be emptied and the old one would keep its last picture.
            if (engine::Image* old = choice.screens[static_cast<size_t>(choice.current)]) {
                old->SetPicture(nullptr);
                old->SetColor(kPlace);
            }
            choice.current = k;
            choice.player->SetClip(ClipFile(k));
            choice.player->screen = choice.screens[static_cast<size_t>(k)];
        });
    }
}

}  // namespace screen
