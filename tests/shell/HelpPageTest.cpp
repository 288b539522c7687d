// The help page's search and jumps, the clip button's labels, the help overlay's toggle and the
// help documents' buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/HelpDocsButtons.h"
#include "shell/HelpSearch.h"
#include "shell/HelperUx.h"
#include "shell/LearnHow.h"
#include "shell/MediaUX.h"
#include "ui/UiFixture.h"

namespace {

// A page of texts, one under the other from the top of a scroll view's content.
struct Page {
    uitest::Screen screen;
    engine::ScrollRect* view = nullptr;
    LearnHow* learn = nullptr;
    engine::InputField* field = nullptr;
    engine::Text* found = nullptr;
    std::vector<engine::Text*> boxes;
    static constexpr float kBox = 100;

    explicit Page(const std::vector<std::string>& texts) {
        const float height = kBox * static_cast<float>(texts.size()) * 2;
        view = &engine::MakeScrollView(screen.Root(), "View", {100, 100, 600, 300}, height);
        engine::Object& content = *view->Content();
        for (size_t i = 0; i < texts.size(); ++i)
            boxes.push_back(&engine::MakeText(content, "Box " + std::to_string(i),
                                              {0, height - kBox * static_cast<float>(i + 1), 500, kBox}, texts[i]));
        learn = &content.AddComponent<LearnHow>();
        learn->verticalSlider = view;
        field = &engine::MakeInputField(screen.Root(), "Search", {100, 500, 300, 40});
        found = &engine::MakeText(screen.Root(), "Found", {420, 500, 100, 40}, "");
        learn->searchBox = field;
        learn->foundText = found;
        screen.Frame();
        screen.Frame();
    }
    void Search(const std::string& text) {
        field->SetText(text);
        learn->Search();
        screen.Frame();
    }
    float Scroll() const { return view->VerticalNormalizedPosition(); }
};

TEST(HelpSearch, MarksTheFirstMatchsPieceInItsOwnCase) {
    struct Case {
        std::vector<std::string> page;
        std::string search;
        std::vector<std::string> shown;
        std::string counter;
    } cases[] = {
        // One box with the word twice: only the first occurrence's case is marked; it counts once.
        {{"Abc and abc", "nothing here"}, "ab", {"<color=red>Ab</color>c and abc", "nothing here"}, "1/1"},
        {{"Abc and Abc"}, "AB", {"<color=red>Ab</color>c and <color=red>Ab</color>c"}, "1/1"},
        {{"abc", "xyz"}, "zz", {"abc", "xyz"}, "0"},
        // Accented letters fold with their capitals, and the piece keeps its own bytes.
        {{"Café CAFÉ"}, "fé", {"Ca<color=red>fé</color> CAFÉ"}, "1/1"},
        {{"ÉCHO"}, "éc", {"<color=red>ÉC</color>HO"}, "1/1"},
        // ß has no one capital but ẞ, and never matches "SS" (a fold keeps the length).
        {{"Straße", "STRASSE", "STRAẞE"}, "aße", {"Str<color=red>aße</color>", "STRASSE", "STR<color=red>AẞE</color>"}, "1/2"},
        // No case at all: whole characters, never a part of one.
        {{"鼓点 and 鼓", "点鼓"}, "鼓点", {"<color=red>鼓点</color> and 鼓", "点鼓"}, "1/1"},
        {{"Σοφία σοφία"}, "ΣΟ", {"<color=red>Σο</color>φία σοφία"}, "1/1"},
    };
    for (const Case& c : cases) {
        Page p(c.page);
        p.Search(c.search);
        for (size_t i = 0; i < c.page.size(); ++i) EXPECT_EQ(p.boxes[i]->GetText(), c.shown[i]) << c.search;
        EXPECT_EQ(p.found->GetText(), c.counter) << c.search;
    }
}

TEST(HelpSearch, OneCharacterClearsAndLeavesTheScrollAlone) {
    Page p({"alpha", "beta", "gamma", "delta", "alphabet"});
    p.Search("alp");
    EXPECT_EQ(p.found->GetText(), "1/2");
    p.view->SetVerticalNormalizedPosition(0.3f);
    // One code point, even one of several bytes, is too short.
    for (std::string shortText : {"a", "鼓", ""}) {
        p.Search(shortText);
        EXPECT_EQ(p.found->GetText(), "");
        EXPECT_EQ(p.boxes[0]->GetText(), "alpha");
        EXPECT_EQ(p.boxes[4]->GetText(), "alphabet");
        EXPECT_NEAR(p.Scroll(), 0.3f, 1e-5);
        p.learn->FindNext();
        EXPECT_EQ(p.found->GetText(), "");
    }
}

TEST(HelpSearch, NextAndPreviousWrap) {
    Page p({"one beat", "two", "beat three", "four", "five beats"});
    p.Search("beat");
    EXPECT_EQ(p.found->GetText(), "1/3");
    const float first = p.Scroll();
    for (const char* expected : {"2/3", "3/3", "1/3"}) {
        p.learn->FindNext();
        EXPECT_EQ(p.found->GetText(), expected);
    }
    EXPECT_NEAR(p.Scroll(), first, 1e-5);
    p.learn->FindPrevious();
    EXPECT_EQ(p.found->GetText(), "3/3");
    // The third match's box lies further down: its scroll position is lower.
    EXPECT_LT(p.learn->calculatedScrollPositions[2], p.learn->calculatedScrollPositions[0]);
    p.Search("none");
    EXPECT_EQ(p.found->GetText(), "0");
    p.learn->FindPrevious();
    EXPECT_EQ(p.found->GetText(), "0");
}

TEST(HelpSearch, AHeaderAtTheTopScrollsToOne) {
    Page p({"Top header", "b", "c", "d"});
    p.learn->headers = {&p.boxes[0]->GetObject(), &p.boxes[3]->GetObject()};
    EXPECT_FLOAT_EQ(p.learn->FindPositionFromRect(p.boxes[0]->GetObject()), 1);
    // A box a quarter of the content down (each box is an eighth of the page's height here).
    EXPECT_FLOAT_EQ(p.learn->FindPositionFromRect(p.boxes[2]->GetObject()), 0.75f);
    p.learn->Go2Header(1);
    p.screen.Frame();
    EXPECT_NEAR(p.Scroll(), 1 - 3.0f / 8, 1e-4);
    p.learn->Go2Header(0);
    p.screen.Frame();
    EXPECT_NEAR(p.Scroll(), 1, 1e-5);
}

TEST(HelpSearch, StrayBytesMatchOnlyThemselves) {
    const std::string text = "a\xC3" "b\xE9\xBC";  // a cut é, then a cut 鼓
    const auto decoded = help_search::Decode(text);
    EXPECT_EQ(decoded.points.size(), 5u);
    const auto folded = help_search::Folded(decoded);
    // "é" whole does not match the stray lead byte.
    EXPECT_FALSE(help_search::FindFolded(folded, help_search::Folded(help_search::Decode("\xC3\xA9"))));
    EXPECT_EQ(help_search::Highlight(text, decoded, folded, help_search::Folded(help_search::Decode("A\xC3"))),
              "<color=red>a\xC3</color>b\xE9\xBC");
    // Nor does a whole 鼓 match its cut bytes.
    EXPECT_FALSE(help_search::FindFolded(folded, help_search::Folded(help_search::Decode("b\xE9\xBC\x93"))));
}

// A player that only records what it was told.
struct FakePlayer : VideoPlayer {
    bool playing = false;
    std::vector<std::string> calls;
    bool IsPlaying() const override { return playing; }
    void Pause() override { calls.push_back("pause"), playing = false; }
    void MarkPaused() override { calls.push_back("paused"); }
    void Enable() override { calls.push_back("enable"); }
    void Play() override { calls.push_back("play"), playing = true; }
};

TEST(ClipButton, PlaysThenPausesAndLeavesAnEndedClipAlone) {
    uitest::Screen screen;
    MediaUX& m = screen.Root().AddComponent<MediaUX>();
    FakePlayer player;
    engine::Text& label = engine::MakeText(screen.Root(), "Label", {0, 0, 50, 50}, "\u25B6");
    engine::Object& bar = screen.rt.CreateObject("Position", &screen.Root());
    bar.SetActive(false);
    m.ctrl = &player, m.playButtonText = &label, m.playbackSlider = &bar;

    m.PlayPause();
    EXPECT_EQ(label.GetText(), "");
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_EQ(player.calls, (std::vector<std::string>{"enable", "play"}));
    m.PlayPause();
    EXPECT_EQ(label.GetText(), "\u25B6");
    EXPECT_EQ(player.calls, (std::vector<std::string>{"enable", "play", "pause", "paused"}));

    m.PlayPause();
    player.playing = false;  // the clip reached its end
    player.calls.clear();
    m.PlayPause();
    EXPECT_EQ(label.GetText(), "\u25B6");
    EXPECT_TRUE(player.calls.empty());
}

TEST(HelpOverlay, TogglesWithItsLabel) {
    uitest::Screen screen;
    HelperUx& h = screen.Root().AddComponent<HelperUx>();
    engine::Text& label = engine::MakeText(screen.Root(), "Label", {0, 0, 50, 50}, "?");
    engine::Object& overlay = screen.rt.CreateObject("Overlay", &screen.Root());
    overlay.SetActive(false);
    h.helpScreen = &overlay, h.helpButtonText = &label;
    h.buttonTog();
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_EQ(label.GetText(), "X");
    h.buttonTog();
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_EQ(label.GetText(), "?");
}

TEST(HelpDocs, OpenInFrontCloseBehind) {
    uitest::Screen screen;
    engine::Object& parent = screen.rt.CreateObject("Parent", &screen.Root());
    engine::Object& docs = screen.rt.CreateObject("Docs", &parent);
    for (int i = 0; i < 3; ++i) screen.rt.CreateObject("Other " + std::to_string(i), &parent);
    HelpDocsButtons& b = parent.AddComponent<HelpDocsButtons>();
    b.helpDocs = &docs;
    b.OpenHelpDocs();
    EXPECT_EQ(docs.SiblingIndex(), 3);
    b.CloseHelpDocs();
    EXPECT_EQ(docs.SiblingIndex(), 0);
}

}  // namespace
