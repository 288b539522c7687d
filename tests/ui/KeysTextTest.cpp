// Named keys and their polling, editing in an input field (caret, selection, delete, copy and
// paste), and texts that fit their rectangles.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Render.h"

using namespace engine;

// Feeds keys and text to a simulated screen and checks key names, per-frame key state, editing in
// an input field, and how labels are cut to their rectangles. Key and text events are followed by
// a Frame before their outcome is read, and several events may share one Frame, in which case they
// act in the order they were fed. The Field fixture supplies a focused field and a record of its
// changes. The tests that measure or draw text also need a headless renderer.
TEST(Keys, NamesReadBackAndChordsTakeShiftAndCtrl) {
    // The round trip also catches two keys that share a name, since one name can read back to only
    // one code.
    for (int k = 0; k < kKeyCount; ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("Q"), KeyCode::Q);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Digit7);
    EXPECT_EQ(KeyFromName("Return"), KeyCode::Return);
    // The parts differ in letter case and are still recognised.
    auto chord = KeyChordFromName("Ctrl+shift+home");
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->key, KeyCode::Home);
    EXPECT_EQ(chord->mods, (KeyMods{true, true}));
    // Refused are unknown keys, an unknown modifier, and chords whose last part is empty or itself
    // a modifier.
    for (const char* bad : {"", "f1", "alt+a", "shift+", "+", "ab", "shift+shift"}) EXPECT_FALSE(KeyChordFromName(bad)) << bad;
}

TEST(Keys, PressedThisFrameHeldAndReleased) {
    uitest::Screen s;
    s.input.KeyDown(KeyCode::A);
    s.Frame();
    EXPECT_TRUE(s.input.KeyPressedThisFrame(KeyCode::A));
    EXPECT_TRUE(s.input.KeyHeld(KeyCode::A));
    EXPECT_FALSE(s.input.KeyPressedThisFrame(KeyCode::B));
    s.input.KeyDown(KeyCode::A, {}, true);  // the keyboard's auto-repeat
    s.Frame();
    EXPECT_FALSE(s.input.KeyPressedThisFrame(KeyCode::A)) << "a repeat is no new press";
    EXPECT_TRUE(s.input.KeyHeld(KeyCode::A));
    s.input.KeyUp(KeyCode::A);
    s.Frame();
    // The release shows for a single frame: it is true after the Frame that follows KeyUp and
    // false after the next one.
    EXPECT_TRUE(s.input.KeyReleasedThisFrame(KeyCode::A));
    EXPECT_FALSE(s.input.KeyHeld(KeyCode::A));
    s.Frame();
    EXPECT_FALSE(s.input.KeyReleasedThisFrame(KeyCode::A));

    // Down and up inside one frame still count as a press in it.
    s.input.PressKey(KeyCode::Space);
    s.Frame();
    EXPECT_TRUE(s.input.KeyPressedThisFrame(KeyCode::Space));
    EXPECT_FALSE(s.input.KeyHeld(KeyCode::Space));
}

namespace {

// An input field that already has the focus, because the constructor taps it; without that the
// typed text would go nowhere. The screen must stay declared before f, whose initialiser uses it.
// The listener captures this, so a Field has to stay where it was built.
struct Field {
    uitest::Screen s;
    InputField& f = MakeInputField(s.Root(), "Name", {100, 100, 400, 50}, "Name");
    std::vector<std::string> changes;
    Field() {
        f.OnValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        s.Tap(f.GetObject());
    }
    void Key(KeyCode k, KeyMods m = {}) { s.input.PressKey(k, m); }
    void Text(const char* t) { s.input.TextInput(t); }
};

// The flags of KeyMods are shift first, then ctrl.
constexpr KeyMods kShift{true, false};
constexpr KeyMods kCtrl{false, true};

}  // namespace

TEST(TextEditing, TheCaretMovesAndTextGoesInWhereItIs) {
    Field t;
    t.Text("hello world");
    t.Key(KeyCode::Home);
    t.Key(KeyCode::Right);
    t.Key(KeyCode::Right);
    t.Text("X");
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "heXllo world");
    // Home gives 0, two steps right give 2, and the inserted X pushes the caret on to 3.
    EXPECT_EQ(t.f.CaretPosition(), 3);
    t.Key(KeyCode::End);
    t.Key(KeyCode::Left);
    t.Key(KeyCode::Backspace);  // the "l" before the caret
    t.Key(KeyCode::Delete);     // the "d" after it
    t.Key(KeyCode::Delete);     // nothing after the caret: no change
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "heXllo wor");
    // One entry for each edit that changed the text, even when several share a Frame; caret moves
    // and the Delete at the end add none.
    EXPECT_EQ(t.changes, (std::vector<std::string>{"hello world", "heXllo world", "heXllo word", "heXllo wor"}));
    t.Key(KeyCode::Right);  // past the end stays at the end
    t.Key(KeyCode::Right);
    t.s.Frame();
    EXPECT_EQ(t.f.CaretPosition(), 10);
}

TEST(TextEditing, ShiftSelectsAndTypingOrDeletingReplacesTheSelection) {
    Field t;
    t.Text("kick ▶ snare");
    t.Key(KeyCode::Home);
    for (int i = 0; i < 5; ++i) t.Key(KeyCode::Right);
    t.Key(KeyCode::Right, kShift);  // selects the three-byte sign, one character
    t.s.Frame();
    EXPECT_EQ(t.f.SelectedText(), "▶");
    t.Text("&");
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "kick & snare");
    EXPECT_FALSE(t.f.HasSelection());
    // The caret stands behind the "&", so this selects " snare".
    t.Key(KeyCode::End, kShift);
    t.Key(KeyCode::Backspace);
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "kick &");
    // Left without shift collapses a selection to its start.
    t.Key(KeyCode::Home, kShift);
    t.Key(KeyCode::Left);
    t.s.Frame();
    EXPECT_EQ(t.f.CaretPosition(), 0);
    EXPECT_FALSE(t.f.HasSelection());
}

TEST(TextEditing, CopyCutAndPasteGoThroughTheClipboard) {
    Field t;
    std::string system;  // stands in for the desktop's clipboard
    // Both functions capture the string by reference, so the test can read what a copy wrote and
    // set what the next paste will get.
    t.s.input.SetClipboard([&] { return system; }, [&](const std::string& s) { system = s; });
    t.Text("loop");
    t.Key(KeyCode::A, kCtrl);
    t.Key(KeyCode::C, kCtrl);
    // Drops the selection made by Ctrl+A, so that the paste appends; otherwise it would replace
    // "loop" with itself.
    t.Key(KeyCode::End);
    t.Key(KeyCode::V, kCtrl);
    t.s.Frame();
    EXPECT_EQ(system, "loop");
    EXPECT_EQ(t.f.GetText(), "looploop");
    t.Key(KeyCode::Left, kShift);
    t.Key(KeyCode::Left, kShift);
    t.Key(KeyCode::X, kCtrl);
    t.s.Frame();
    EXPECT_EQ(system, "op");
    EXPECT_EQ(t.f.GetText(), "looplo");
    system = "two\nlines";  // a one-line field drops the line break
    t.Key(KeyCode::V, kCtrl);
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "looplotwolines");
    t.Key(KeyCode::C, kCtrl);  // nothing selected: the clipboard keeps its text
    t.s.Frame();
    EXPECT_EQ(system, "two\nlines");
}

TEST(TextEditing, TheCharacterLimitCutsAPasteAndCountsTheReplacedSelection) {
    Field t;
    t.f.SetCharacterLimit(6);
    t.s.input.SetClipboardText("abcdefgh");
    t.Text("xyz");
    t.Key(KeyCode::V, kCtrl);
    t.s.Frame();
    // Three of the six characters are taken, so only "abc" of the pasted text fits.
    EXPECT_EQ(t.f.GetText(), "xyzabc");
    t.Key(KeyCode::Left, kShift);
    // With the "c" selected, five characters stay. The limit counts characters, not bytes, so one
    // three-byte sign still fits.
    t.Text("▶▶");  // replaces one character: room for one
    t.s.Frame();
    EXPECT_EQ(t.f.GetText(), "xyzab▶");
}

TEST(TextEditing, ATapPutsTheCaretAtTheTappedCharacter) {
    uitest::Screen s;
    std::string err;
    auto renderer = Renderer::CreateHeadless(1920, 1080, err);
    ASSERT_TRUE(renderer) << err;
    s.rt.SetService<Renderer>(renderer.get());
    InputField& f = MakeInputField(s.Root(), "Name", {100, 100, 600, 50}, "Name");
    f.SetText("abcdefgh");
    DrawScreen(s.rt, *renderer);
    Text& label = *f.TextComponent();
    // The width of "abc" at the label's own font size, plus 1, gives a point just past the border
    // between "c" and "d", which is caret position 3.
    TextRequest m{"abc", label.FontSize(), Color::Black(), false, 0, TextAlign::Left};
    float left = label.GetObject().WorldRect().x;
    s.Tap({left + renderer->MeasureText(m).x + 1, 125});
    EXPECT_TRUE(f.IsFocused());
    EXPECT_EQ(f.CaretPosition(), 3);
    s.Tap({680, 125});  // past the end of the text
    EXPECT_EQ(f.CaretPosition(), 8);
    // The renderer is declared after the screen and so is destroyed before it; clearing the
    // service keeps the runtime from holding a dangling pointer meanwhile.
    s.rt.SetService<Renderer>(nullptr);
}

TEST(TextFit, AnOverflowingTextEndsInAnEllipsisOrIsClipped) {
    uitest::Screen s;
    std::string err;
    auto renderer = Renderer::CreateHeadless(1920, 1080, err);
    ASSERT_TRUE(renderer) << err;
    Button& b = MakeButton(s.Root(), "Clear Rows", {100, 100, 120, 52}, "Clear rows");
    Text& label = *b.GetObject().FindChild("Text")->GetComponent<Text>();
    Text& fits = MakeText(s.Root(), "Short", {100, 300, 400, 40}, "Echo decay", 22, Color::White());
    Text& clipped = MakeText(s.Root(), "Clipped", {100, 500, 60, 40}, "Echo decay", 22, Color::White());
    // Without wrapping the text stays on one line and runs past the 60 units, which gives the clip
    // something to cut.
    clipped.SetWrap(false);
    clipped.SetOverflow(TextOverflow::Clip);
    DrawScreen(s.rt, *renderer);

    const std::string& shown = label.ShownText();
    // The ellipsis takes three bytes in UTF-8, so a shorter string would make the substr below
    // start out of range.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "…");
    // A match at position 0 means that what stands before the ellipsis is an unchanged beginning
    // of the full text.
    EXPECT_EQ(std::string("Clear rows").rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
    Vec2 size = renderer->MeasureText({shown, label.FontSize(), Color::Black(), true, 120, TextAlign::Center});
    EXPECT_LE(size.x, 120.5f);
    EXPECT_LE(size.y, 52.5f);
    EXPECT_EQ(fits.ShownText(), "Echo decay");

    // Clipped: whole text, but nothing of it right of its rectangle.
    EXPECT_EQ(clipped.ShownText(), "Echo decay");
    auto px = renderer->ReadPixels();
    bool outside = false, inside = false;
    for (int x = 100; x < 260; ++x)
        for (int y = 500; y < 540; ++y) {
            // Screen y grows upward while the pixels start with the top row, so y = 500 is found
            // in row 579.
            Color32 c = px[static_cast<size_t>(1079 - y) * 1920 + static_cast<size_t>(x)];
            // The rectangle ends at x = 100 + 60 = 160; bright pixels from there on are text that
            // escaped the clip.
            if (c.r > 128) (x < 160 ? inside : outside) = true;
        }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);

    // Overflow draws the whole text across the edge, as before.
    clipped.SetOverflow(TextOverflow::Overflow);
    label.SetOverflow(TextOverflow::Overflow);
    DrawScreen(s.rt, *renderer);
    EXPECT_EQ(label.ShownText(), "Clear rows");
}
