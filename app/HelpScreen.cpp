// The help window (its dock button "Help"): the help page with its contents, the search with
// its counter, the documents of keys and touches, the help overlay and the buttons that show
// the tours. Also the first-run tour and the quick tips, which stand above every window and
// dialog, and the start-up speed probe.

#include <cmath>
#include <string>
#include <vector>

#include "app/HelpVideos.h"
#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/DetectInternetSpeed.h"
#include "shell/HelpDocsButtons.h"
#include "shell/HelperUx.h"
#include "shell/LearnHow.h"
#include "shell/OnBoardingListener.h"
#include "shell/OnBoardingManager.h"
#include "shell/Onboard.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

// One chapter of the guide. The strings are literals, so the plain pointers stay valid for the
// whole run. The header is used twice: BuildPage draws it, and BuildHelp reads it back from the
// page as the label of the chapter's contents button.
struct Section {
    const char* header;
    std::vector<const char*> paragraphs;
};

// The help page, for musicians.
const std::vector<Section>& HelpSections() {
    // Built on the first call and then shared, so both passes of BuildPage walk the same list in
    // the same order. A chapter's index here is also its header's index, its contents button's
    // index and the number handed to Go2Header. Adding a chapter changes the page and the contents
    // together.
    static const std::vector<Section> sections = {
        {"Your first beat",
         {"The Sequencer window holds the grid: six rows of sixteen steps, one bar of sixteenth notes. "
          "Each row plays its own sample. Press play in the top bar and the step marker runs along the bar.",
          "Tap an empty step to put a note there. In edit mode (the start) the new note is selected, so the "
          "note controls change it at once. Tap a note again to select or deselect it.",
          "Turn on Create mode in the Note window to tap notes in and out quickly, the way you would on a drum machine."}},
        {"Notes and sounds",
         {"The Note window shapes the selected notes: Level, Pitch (in semitones, following the tuning and scale menus), "
          "Pan, Nudge (a little early or late), Roll (hits per step) with its speed, and Length. A Length of 25 reads "
          "\"off\": the note rings out.",
          "In the Sample & rows window, pick a sound by its type (kick, snare, hat ...) or, with By pack, by its pack. "
          "Tap the sample to hear it; in edit mode it also goes onto the selected notes. Any sample picks one by chance.",
          "The boxes left of the grid select rows. Mute silences them, Solo plays only them, and Row shift moves a "
          "row later by a quarter, a third, a half, two thirds or three quarters of a step, for swing."}},
        {"Patterns and songs",
         {"A song is a row of patterns. The Pattern slider in the top bar shows one of them: the one you see, edit and hear.",
          "In the Patterns window, the arrows step through the patterns; the right arrow on the last one adds an empty "
          "pattern. Copy and Paste copy a whole pattern, Copy rows and Paste rows copy single rows.",
          "The play-choice button decides what comes when a pattern ends: the same pattern again, the next one up to the "
          "last, or the whole song in a loop."}},
        {"Genres and ideas",
         {"The Genre window fills rows from beats of a genre. Generate draws new rows, Modify varies the selected rows, "
          "Humanize moves their timing, level and pitch a little so they sound played by hand.",
          "Train adds the rows of your beat to the genre, so that later beats drawn from it sound more like yours."}},
        {"Effects for each row",
         {"Each row has its own channel of effects: filters, distortion, flanger, chorus, echo, reverb, volume and pitch. "
          "Choose the row and the page at the top of the Effects window.",
          "Reset puts a channel back to neutral; Surprise makes a few random changes when you want a new colour."}},
        {"Recording and export",
         {"Record output captures what the app plays; Record mic records the microphone. A second tap stops and saves the "
          "take in Recordings.",
          "Export (.wav) in the File menu plays the song once from its first pattern into a WAV file."}},
        {"Saving your work",
         {"Save Project keeps the patterns, every effects channel and the tempo under the project's name; Open Project "
          "lists your projects. Undo and Redo in the top bar take back and replay every edit."}},
    };
    return sections;
}

// The height a wrapped paragraph takes at this width and size (the page has no renderer to
// measure with yet); a little more than needed, so that no line is cut.
float ParagraphHeight(const std::string& text, float width, float size) {
    // Takes a letter to be 0.52 of the font size wide on average. On the help page the width is
    // 928 and the size 22, so a letter counts 11.44 and a line holds 81 of them.
    const float perLine = std::floor(width / (size * 0.52f));
    // At 81 letters a line, a text of 200 gives 2.47 and is rounded up to 3 lines. The lower limit
    // of 1 keeps the division defined when the width is less than one letter. size() counts bytes,
    // so letters outside ASCII count more than once and make the estimate taller, not shorter.
    const float lines = std::ceil(static_cast<float>(text.size()) / std::max(1.0f, perLine));
    // A line takes 1.3 times the font size, and 8 units are added once. Three lines at size 22
    // come to 85.8 + 8 = 93.8; an empty text still takes 8.
    return lines * size * 1.3f + 8;
}

// The name identifies the object, while the label is what the button shows. The button is returned
// by reference so that callers can chain OnClick() to it.
engine::Button& SmallButton(engine::Object& parent, const std::string& name, const engine::Rect& r,
                            const std::string& label, float size = 20) {
    engine::Button& b = engine::MakeButton(parent, name, r, label);
    if (auto* t = b.GetObject().GetComponentInChildren<engine::Text>()) t->SetFontSize(size);
    return b;
}

// The page: headers and paragraphs down a scroll view; returns the headers.
std::vector<engine::Object*> BuildPage(engine::Object& parent, LearnHow*& page, const engine::Rect& r) {
    // The text starts at x = 20, so taking 60 off the width leaves 40 units free on the right. The
    // two sizes must be the same in both passes below, or the summed height no longer fits what is
    // laid out.
    const float width = r.w - 60, bodySize = 22, headerSize = 30;
    // The scroll view needs its content's height when it is made, so a first pass only adds up the
    // heights. The 16 is the margin at the top, which the second pass takes off again before it
    // places anything.
    float height = 16;
    for (const Section& s : HelpSections()) {
        height += headerSize * 1.6f + 10;
        for (const char* p : s.paragraphs) height += ParagraphHeight(p, width, bodySize) + 10;
    }
    height += HelpVideosHeight();
    engine::ScrollRect& view = engine::MakeScrollView(parent, "Help Page", r, height);
    view.GetObject().GetComponent<engine::Image>()->SetColor(kBackground);
    engine::Object& content = *view.Content();
    std::vector<engine::Object*> headers;
    // Positions count upwards, so the page is filled by moving y down from the top. Each step of
    // the first pass is repeated here as a subtraction, and y therefore ends at exactly 0. A
    // change to a gap or a height in one pass has to be made in the other too.
    float y = height - 16;  // from the content's bottom
    // The tutorial clips open the page, where the contents' video buttons show them whole.
    const std::vector<engine::Object*> videos = BuildVideoPlaces(content, width, y);
    // BuildVideoPlaces gets y by value and leaves it as it was, so the room it filled is taken off
    // here. Without this the first chapter would be drawn over the clips.
    y -= HelpVideosHeight();
    int k = 0;
    for (const Section& s : HelpSections()) {
        const float hh = headerSize * 1.6f;
        // A rectangle's y is its lower edge, so y moves down by the full height before the text is
        // made, and by the gap of 10 after it.
        y -= hh;
        engine::Text& h = engine::MakeText(content, "Help Header " + std::to_string(k), {20, y, width, hh}, s.header,
                                           headerSize, kLabel);
        h.SetAlignment(engine::TextAnchor::MiddleLeft);
        headers.push_back(&h.GetObject());
        y -= 10;
        // Restarts with each chapter, which gives names such as "Help Text 2.0" for the first
        // paragraph of the third chapter.
        int n = 0;
        for (const char* p : s.paragraphs) {
            const float ph = ParagraphHeight(p, width, bodySize);
            y -= ph;
            engine::Text& t = engine::MakeText(content, "Help Text " + std::to_string(k) + "." + std::to_string(n++),
                                               {20, y, width, ph}, p, bodySize, kLabel);
            t.SetAlignment(engine::TextAnchor::UpperLeft);
            // The box height is only an estimate, so the text may run past its box if it needs
            // more room than was reckoned.
            t.SetOverflow(engine::TextOverflow::Overflow);
            y -= 10;
        }
        ++k;
    }
    // Fills the caller's pointer, which is null until this line. BuildHelp connects the search,
    // the contents and the video controls to this component, so all of that has to come after
    // BuildPage.
    page = &content.AddComponent<LearnHow>();
    // Despite the name of the field, this is the whole scroll view and not a slider.
    page->verticalSlider = &view;
    page->headers = headers;
    // BuildVideoControls later takes the clips' pictures from this list, so it must be filled, in
    // the order of the clips, before that call.
    page->videos = videos;
    return headers;
}

// The documents of keys and touches, behind the page until opened.
engine::Object& BuildDocs(engine::Object& parent, const engine::Rect& r, HelpDocsButtons& docs) {
    engine::Object& panel = Panel(parent, "Help Docs", r, {0.09f, 0.1f, 0.12f, 1});
    Label(panel, "Help Docs Title", {20, r.h - 60, r.w - 200, 50}, "Keys and touches", 30);
    // With the page's height of 730 the text box reaches from 80 to 660, which leaves 10 units
    // below the title's box at 670.
    engine::Text& body = engine::MakeText(
        panel, "Help Docs Text", {20, 80, r.w - 40, r.h - 150},
        "Sample keyboard: the keys A W S E D F T G Y H U J K play the chosen sample chromatically, from half an "
        "octave below its pitch (A) to half an octave above it (K), while no text field is being edited.\n\n"
        "Text fields: a tap puts the caret at the tapped letter; the arrows, Home and End move it (with Shift "
        "they select); Ctrl+A selects all; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste.\n\n"
        "Sliders: the mouse wheel moves a slider one step (the tempo by 1 bpm).\n\n"
        "Windows: drag a window by its title bar; its slider scales it; its \"?\" shows its own help. A dock "
        "button opens a window, brings it to the front, or closes it when it is already in front.\n\n"
        "Dialogs: Return confirms, Escape cancels.",
        22, kLabel);
    body.SetAlignment(engine::TextAnchor::UpperLeft);
    // The capture refers to the component itself and not to this function's parameter, so the
    // listener still works after the function has returned, for as long as the component exists.
    SmallButton(panel, "Help Docs Close", {r.w - 230, r.h - 56, 210, 44}, "Back to the guide").OnClick().AddListener([&docs] {
        docs.CloseHelpDocs();
    });
    return panel;
}

// The first-run tour's nine screens.
struct TourScreen {
    const char* title;
    const char* body;
};
// The array's size comes from Onboard::kScreens. More entries than that do not compile, but fewer
// do, and would leave null titles and bodies for the last screens, so the two have to be changed
// together.
constexpr TourScreen kTour[Onboard::kScreens] = {
    {"Welcome to Quorlan Sorvane", "Make beats on a grid of six rows and sixteen steps, shape every note, chain "
                                   "patterns into songs and record what you play. This short tour shows where things are."},
    {"The grid", "Each of the six rows plays one sample. Tap a step to put a note there, tap it again to select it. "
                 "Create mode lets you tap notes in and out like on a drum machine."},
    {"Play and tempo", "The top bar holds play and stop, the tempo, undo and redo, and the Pattern slider. The empty "
                       "pattern is already playing: tap a few steps and listen."},
    {"Windows", "Every tool has its window. The buttons on the dock bar at the bottom open them. Drag a window by its "
                "title bar, scale it with its slider, and press \"?\" for its help."},
    {"Shape your notes", "The Note window sets the selected notes' level, pitch, pan, nudge, roll and length. A length "
                         "of \"off\" lets a note ring out."},
    {"Sounds and rows", "In Sample & rows, pick a sound by type or by pack. Select rows with the boxes left of the grid "
                        "to mute them, solo them or shift them for swing."},
    {"Patterns and songs", "A song is a row of patterns. Add, copy and paste them in the Patterns window; the play "
                           "choice decides what plays next."},
    {"Effects, genres, recording", "Give each row its effects, let the Genre window draw rows for you, and record "
                                   "your mix or your microphone in the Record window."},
    {"Keep your work", "The File menu saves, opens and exports your projects. The Help window has the whole guide "
                       "with a search, and shows this tour again whenever you like."},
};

void BuildTour(engine::Object& canvas, Screen& s) {
    // The listener sits on this clear holder and not on the panel, because only the panel is
    // switched off at the end of this function. The holder stays active over the whole canvas, so
    // its image must not take touches.
    engine::Object& holder = engine::MakeImage(canvas, "Tour", {0, 0, 1920, 1080}, {0, 0, 0, 0}).GetObject();
    holder.GetComponent<engine::Image>()->SetRaycastTarget(false);
    OnBoardingListener& listener = holder.AddComponent<OnBoardingListener>();
    // BuildHelp reads this pointer right after the call, for the button that shows the tour again.
    s.tour = &listener;
    // The panel darkens the screen and takes the touches meant for what lies below it.
    engine::Object& panel = Panel(holder, "Tour Panel", {0, 0, 1920, 1080}, {0.02f, 0.02f, 0.03f, 0.72f});
    Onboard& tour = panel.AddComponent<Onboard>();
    // The three spots a card can have, each a position and a scale. At full scale in the centre, a
    // card of 1100 by 560 covers x from 410 to 1510 and y from 300 to 860.
    tour.center = {{960, 580}, {1, 1, 1}};
    // At half scale a card is 550 wide, so around x = -700 it spans -975 to -425, wholly off the
    // left edge. The spot at 2620 spans 2345 to 2895, wholly past the right edge at 1920.
    tour.next = {{-700, 580}, {0.5f, 0.5f, 1}};
    tour.back = {{2620, 580}, {0.5f, 0.5f, 1}};
    for (int i = 0; i < Onboard::kScreens; ++i) {
        // The card and its three texts are all made with alpha 0, so each colour here carries the
        // tint only.
        engine::Image& card = engine::MakeImage(panel, "Tour Screen " + std::to_string(i), {0, 0, 1100, 560},
                                                {0.17f, 0.19f, 0.24f, 0});
        // With the pivot in the middle, the spots above give the card's centre and the card
        // shrinks around it. A pivot in a corner would shift the half-scale spots and the centred
        // card.
        card.GetObject().rect.pivot = {0.5f, 0.5f};
        // The first card starts in the centre, and the others wait off the right edge.
        Onboard::Place(card, i == 0 ? tour.center : tour.back);
        engine::Text& title = engine::MakeText(card.GetObject(), "Tour Title " + std::to_string(i), {60, 420, 980, 80},
                                               kTour[i].title, 44, {kLabel.r, kLabel.g, kLabel.b, 0});
        title.SetAlignment(engine::TextAnchor::MiddleLeft);
        engine::Text& body = engine::MakeText(card.GetObject(), "Tour Text " + std::to_string(i), {60, 130, 980, 280},
                                              kTour[i].body, 30, {kLabel.r, kLabel.g, kLabel.b, 0});
        body.SetAlignment(engine::TextAnchor::UpperLeft);
        // Counts from 1 for the reader, so the card with index 0 shows "1 of 9". On the centred
        // card this text stands at the lower left, level with the two buttons.
        engine::Text& step = engine::MakeText(card.GetObject(), "Tour Step " + std::to_string(i), {60, 30, 300, 60},
                                              std::to_string(i + 1) + " of " + std::to_string(Onboard::kScreens), 24,
                                              {kDim.r, kDim.g, kDim.b, 0});
        step.SetAlignment(engine::TextAnchor::MiddleLeft);
        tour.screens[static_cast<size_t>(i)] = &card;
    }
    // The buttons are children of the panel and not of a card, so they stay in place while the
    // cards change. They are made after the cards to lie above them, inside the lower right part
    // of the centred card.
    engine::Button& back = SmallButton(panel, "Tour Back", {1070, 320, 180, 64}, "Back", 26);
    engine::Button& next = SmallButton(panel, "Tour Next", {1270, 320, 180, 64}, "Okay", 26);
    tour.nextBut = &next.GetObject();
    tour.backBut = &back.GetObject();
    // The first card has none before it, so there is nothing to go back to at the start.
    back.GetObject().SetActive(false);
    next.OnClick().AddListener([&tour] { tour.Next(); });
    back.OnClick().AddListener([&tour] { tour.Back(); });
    // Hidden until the listener decides at the start.
    panel.SetActive(false);
}

// Uses the tour's struct for its title and body pair. The count of five is also written into the
// titles, the loop in BuildTips and the manager's five fields, so a new tip needs a change in each
// of them.
constexpr TourScreen kTips[5] = {
    {"Tip 1 of 5: listen while you build", "The empty pattern plays from the start. Tap steps in the grid and you "
                                           "hear them on the next pass."},
    {"Tip 2 of 5: select, then shape", "Tap notes to select them; every move of a note control changes all "
                                       "selected notes at once."},
    {"Tip 3 of 5: swing a row", "Select a row with its box and move Row shift: 1/4 to 3/4 of a step later gives "
                                "a hi-hat its swing."},
    {"Tip 4 of 5: let a note ring", "Push Length all the way to \"off\" and the sample plays to its end, for "
                                    "long pads and cymbals."},
    {"Tip 5 of 5: nothing is lost", "Undo and Redo take back every edit, and Save Project keeps your song. Press "
                                    "Next to close the tips."},
};

// The five quick tips, in a card over the work area that leaves the screen free to try them.
engine::Object& BuildTips(engine::Object& canvas) {
    engine::Object& tips = Panel(canvas, "Quick Tips", {1160, 660, 720, 330}, {0.2f, 0.23f, 0.3f, 0.97f});
    OnBoardingManager& manager = tips.AddComponent<OnBoardingManager>();
    engine::Object* screens[5] = {};
    for (int i = 0; i < 5; ++i) {
        // The card is clear, so the outer panel's colour shows through. It begins at y = 70, just
        // above the Next button, which ends at 68.
        engine::Object& card = Panel(tips, "Quick Tip " + std::to_string(i + 1), {0, 70, 720, 260}, {0, 0, 0, 0});
        // A clear image could still take touches, so this is turned off for the card. The outer
        // panel keeps its own setting.
        card.GetComponent<engine::Image>()->SetRaycastTarget(false);
        Label(card, "Quick Tip Title " + std::to_string(i + 1), {24, 190, 680, 56}, kTips[i].title, 28);
        engine::Text& body = engine::MakeText(card, "Quick Tip Text " + std::to_string(i + 1), {24, 10, 680, 170},
                                              kTips[i].body, 24, kLabel);
        body.SetAlignment(engine::TextAnchor::UpperLeft);
        // All the cards lie in the same place, so only the first may be active at the start.
        card.SetActive(i == 0);
        screens[i] = &card;
    }
    // The manager has a separate field for each card instead of an array, so they are handed over
    // one by one, in the order of the tips.
    manager.screen1 = screens[0];
    manager.screen2 = screens[1];
    manager.screen3 = screens[2];
    manager.screen4 = screens[3];
    manager.screen5 = screens[4];
    SmallButton(tips, "Tips Next", {540, 16, 160, 52}, "Next", 24).OnClick().AddListener([&manager] {
        manager.Onboardswitch();
    });
    tips.SetActive(false);
    return tips;
}

}  // namespace

// Builds the window from back to front, since what is made later lies above what was made earlier:
// documents, page, controls, then the overlay and its toggle. The order also follows the data, as
// the page must exist before anything is connected to it.
void BuildHelp(engine::Runtime& rt, WorkArea& area, engine::Object& canvas, Screen& s) {
    const engine::Rect shown{300, 110, 1320, 820};
    // The title bar's height is added to the window's, so that the content keeps the full 820
    // units that the positions below reckon with. The last text is the window's own help.
    auto made = area.AddWindow({"Help Window", "Help", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                "The whole guide to the app. Pick a chapter under Contents, or type two letters or "
                                "more into the search field and press Return or Find; Previous and Next step "
                                "through the matches. The buttons below the contents show the tour and the quick "
                                "tips again."});
    engine::Object& window = made.content;
    // Leaves the column up to x = 300 for the contents and ends 16 units before the right edge
    // (316 + 988 = 1304). Its top at 746 stays below the search row, which starts at 762.
    const engine::Rect pageRect{316, 16, 988, 730};

    // The documents first: behind the page until they are opened.
    HelpDocsButtons& docs = window.AddComponent<HelpDocsButtons>();
    // The two need each other: the close button inside the documents calls this component, and the
    // component needs the panel. So the component is made first and gets the panel when BuildDocs
    // returns.
    docs.helpDocs = &BuildDocs(window, pageRect, docs);

    LearnHow* page = nullptr;
    const std::vector<engine::Object*> headers = BuildPage(window, page, pageRect);

    engine::InputField& search = engine::MakeInputField(window, "Help Search", {16, 762, 420, 44}, "Search the help");
    page->searchBox = &search;
    // The pointer is captured by value because the variable ends with this function, while the
    // component it points to lives on. The text passed by the event is not used; Return and the
    // Find button both lead to the same Search().
    search.OnEndEdit().AddListener([page](const std::string&) { page->Search(); });
    SmallButton(window, "Help Find", {446, 762, 110, 44}, "Find").OnClick().AddListener([page] { page->Search(); });
    SmallButton(window, "Help Previous", {566, 762, 130, 44}, "Previous").OnClick().AddListener([page] {
        page->FindPrevious();
    });
    SmallButton(window, "Help Next", {706, 762, 110, 44}, "Next").OnClick().AddListener([page] { page->FindNext(); });
    engine::Text& found = Label(window, "Help Found", {830, 762, 140, 44}, "", 22, kDim);
    page->foundText = &found;

    Label(window, "Help Contents Title", {16, 700, 284, 40}, "Contents", 26);
    for (size_t k = 0; k < headers.size(); ++k) {
        // The title is read back from the header on the page, so the contents cannot differ from
        // what the page shows.
        const std::string title = headers[k]->GetComponent<engine::Text>()->GetText();
        // Buttons of 44 with gaps of 8 go down from y = 650. The seventh and last stands at 650 -
        // 312 = 338, just above the "Tutorial videos" label, which ends at 324. An eighth at 286
        // would cover that label, so a further chapter needs room made here.
        SmallButton(window, "Help Contents " + std::to_string(k), {16, 650 - 52 * static_cast<float>(k), 284, 44}, title, 19)
            .OnClick()
            .AddListener([page, k] { page->Go2Header(static_cast<int>(k)); });
    }
    BuildDancer(rt, window, {16, 148}, s);
    BuildVideoControls(window, *page, s);
    SmallButton(window, "Help Docs Open", {16, 98, 284, 44}, "Keys and touches", 19).OnClick().AddListener([&docs] {
        docs.OpenHelpDocs();
    });

    // The tours stand above every window and dialog: they are made after them.
    BuildTour(canvas, s);
    // Made after the tour, so the tips lie above it when both are shown.
    engine::Object& tips = BuildTips(canvas);
    // The listener's own pointer is copied for the button below, so the click does not depend on
    // the Screen object. It is set only once BuildTour has run.
    OnBoardingListener* listener = s.tour;
    SmallButton(window, "Show the tour again", {16, 52, 284, 44}, "Show the tour again", 19).OnClick().AddListener([listener] {
        listener->OnBoardReload();
    });
    // Only shows the panel; nothing here chooses which of the five cards is on.
    SmallButton(window, "Quick tips", {16, 6, 284, 44}, "Quick tips", 19).OnClick().AddListener([&tips] {
        tips.SetActive(true);
    });

    // The overlay explains the window's parts; its toggle stays above it.
    engine::Object& overlay = Panel(window, "Help Overlay", {0, 0, shown.w, shown.h}, {0.02f, 0.03f, 0.05f, 0.86f});
    // The overlay starts at the window content's corner and has its size, so these rectangles use
    // the same coordinates as the controls they explain. If a control is moved, its note has to be
    // moved by hand. The fourth, from 0 to 142, covers the three buttons at 6, 52 and 98.
    const struct {
        engine::Rect r;
        const char* text;
    } notes[] = {
        {{16, 700, 620, 50}, "Type two letters or more here, then Return or Find."},
        {{660, 700, 560, 50}, "Previous and Next step through the matches; 1/4 is the first of four."},
        {{16, 420, 290, 230}, "Contents: jump to a chapter of the guide."},
        {{16, 0, 290, 142}, "Show the tour or the quick tips again, or read the keys and touches."},
        {{340, 300, 900, 120}, "The guide itself: scroll with the wheel or by dragging."},
    };
    int n = 0;
    for (const auto& note : notes) {
        engine::Text& t = engine::MakeText(overlay, "Help Overlay Note " + std::to_string(n++), note.r, note.text, 24,
                                           {1, 0.85f, 0.4f, 1});
        t.SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    overlay.SetActive(false);
    // Made after the overlay, so that it can still be pressed to close it. It ends at x = 1304, in
    // line with the page's right edge.
    engine::Button& toggle = SmallButton(window, "Help Overlay Toggle", {1256, 762, 48, 44}, "?", 26);
    // The helper sits on the toggle and not on the overlay, so it stays active while the overlay
    // is switched off.
    HelperUx& helper = toggle.GetObject().AddComponent<HelperUx>();
    helper.helpScreen = &overlay;
    helper.helpButtonText = toggle.GetObject().GetComponentInChildren<engine::Text>();
    toggle.OnClick().AddListener([&helper] { helper.buttonTog(); });

    // The start-up speed probe: one download of the address in "SpeedProbeUrl", if one is set.
    rt.CreateObject("Speed Probe").AddComponent<DetectInternetSpeed>();
}

}  // namespace screen
