// When widgets notify: code and user changes alike, only for real changes after clamping;
// set-without-notify stays silent; user-only events fire for the user alone.
#include <charconv>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

// One of each widget, every event written to one log.
struct Panel {
    // Holds the runtime in which the widgets live, so the pointers below are good as long as this
    // member is.
    uitest::Screen screen;
    Slider* slider;
    Toggle* toggle;
    Dropdown* dropdown;
    InputField* field;
    Scrollbar* bar;
    // Shared by all widgets and compared as a whole, so a stray event from another widget or a
    // wrong order fails a case too.
    std::vector<std::string> log;

    // Sets the state the cases start from: slider at 5 in 0 to 10, toggle off, dropdown at index 0
    // ("Kick"), field empty. The listeners capture `this`, so a Panel has to stay where it was
    // constructed.
    Panel() {
        Object& root = screen.Root();
        slider = &MakeSlider(root, "Slider", {100, 900, 400, 40}, 0, 10, 5);
        toggle = &MakeToggle(root, "Toggle", {100, 800, 300, 40}, "Mode");
        dropdown = &MakeDropdown(root, "Dropdown", {100, 700, 300, 40}, {"Kick", "Snare", "Hat"});
        field = &MakeInputField(root, "Field", {100, 600, 300, 40});
        bar = &MakeScrollbar(root, "Bar", {600, 600, 30, 300}, SlideDirection::BottomToTop);
        // Writes the shortest text that reads back as the same float: 7.5 gives "7.5" and 10 gives
        // "10", where std::to_string would give "10.000000".
        auto num = [](float v) {
            char b[32];
            // to_chars writes no closing zero, so the string is built from the range up to r.ptr.
            auto r = std::to_chars(b, b + sizeof b, v);
            return std::string(b, r.ptr);
        };
        slider->OnValueChanged().AddListener([this, num](float v) { log.push_back("slider " + num(v)); });
        slider->OnRelease().AddListener([this, num](float v) { log.push_back("slider released " + num(v)); });
        toggle->OnValueChanged().AddListener([this](bool on) { log.push_back(on ? "toggle on" : "toggle off"); });
        // Logged apart from the value event, so a case can tell who made the change and that the
        // value event comes first.
        toggle->OnUserChange().AddListener([this](bool on) { log.push_back(on ? "user toggle on" : "user toggle off"); });
        dropdown->OnValueChanged().AddListener([this](int v) { log.push_back("dropdown " + std::to_string(v)); });
        dropdown->OnUserChange().AddListener([this](int v) { log.push_back("user dropdown " + std::to_string(v)); });
        field->OnValueChanged().AddListener([this](const std::string& t) { log.push_back("field " + t); });
        bar->OnValueChanged().AddListener([this, num](float v) { log.push_back("bar " + num(v)); });
        // Starts the components before a case acts. The listeners are already attached, so the
        // cases that expect an empty log also show that starting up notifies nobody.
        screen.Frame();
    }
};

// One row of the table: what to do to a fresh Panel, the log it must leave and, where needed, a
// look at the state afterwards.
struct NotifyCase {
    const char* what;
    std::function<void(Panel&)> act;
    // The complete log in order; an empty list means that the action must stay silent.
    std::vector<std::string> events;
    // Does nothing by default, so the test can call it unconditionally; calling an empty
    // std::function would throw.
    std::function<void(Panel&)> check = [](Panel&) {};
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotifyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class NotifyTable : public ::testing::TestWithParam<NotifyCase> {};

// The log is compared before `check` runs, so events that a check sets off cannot disturb the
// result. A mismatch does not stop the test, and the state is still checked.
TEST_P(NotifyTable, EventsMatch) {
    const NotifyCase& c = GetParam();
    Panel p;
    c.act(p);
    EXPECT_EQ(p.log, c.events) << c.what;
    c.check(p);
}

// The cases are named by index ("case0", "case1") because test names may not hold the spaces and
// punctuation of `what`. A row put in the middle renumbers those after it, which matters to test
// filters.
INSTANTIATE_TEST_SUITE_P(
    Widgets, NotifyTable,
    ::testing::Values(
        NotifyCase{"slider: code sets the value it already has", [](Panel& p) { p.slider->SetValue(5); }, {}},
        NotifyCase{"slider: code sets a new value", [](Panel& p) { p.slider->SetValue(7.5f); }, {"slider 7.5"}},
        NotifyCase{"slider: set without notify", [](Panel& p) { p.slider->SetValueWithoutNotify(2); }, {},
                   [](Panel& p) { EXPECT_EQ(p.slider->Value(), 2); }},
        NotifyCase{"slider: out of range is clamped and notified", [](Panel& p) { p.slider->SetValue(42); }, {"slider 10"}},
        NotifyCase{"slider: out of range at the bound already is no change",
                   [](Panel& p) {
                       // Moves to the bound silently. 42 then clamps to 10, equal to the current
                       // value; comparing before clamping would wrongly log "slider 10".
                       p.slider->SetValueWithoutNotify(10);
                       p.slider->SetValue(42);
                   },
                   {}},
        NotifyCase{"slider: a minimum above the value drags it up", [](Panel& p) { p.slider->SetMinValue(6); }, {"slider 6"}},
        NotifyCase{"slider: a maximum below the value drags it down", [](Panel& p) { p.slider->SetMaxValue(3); }, {"slider 3"}},
        NotifyCase{"slider: a range change that keeps the value is silent",
                   [](Panel& p) {
                       // The value 5 lies inside both new ranges, -1 to 10 and then -1 to 20, so
                       // neither call has to move it.
                       p.slider->SetMinValue(-1);
                       p.slider->SetMaxValue(20);
                   },
                   {}},
        NotifyCase{"slider: whole numbers round the value (halves to even)",
                   [](Panel& p) {
                       p.slider->SetValue(2.5f);
                       // Turning this on rounds the current 2.5 at once, to the even 2, and that
                       // counts as a change.
                       p.slider->SetWholeNumbers(true);
                       // A half again, between 3 and 4, and the even neighbour is 4.
                       p.slider->SetValue(3.5f);
                       // Rounds to 4, which the slider already holds, so the log gets no fourth
                       // entry.
                       p.slider->SetValue(3.7f);
                   },
                   {"slider 2.5", "slider 2", "slider 4"}},
        NotifyCase{"slider: code never runs the release", [](Panel& p) { p.slider->SetValue(1); }, {"slider 1"}},
        NotifyCase{"slider: a user's change ends with the release", [](Panel& p) { p.slider->SetValueByUser(1); },
                   {"slider 1", "slider released 1"}},
        NotifyCase{"slider: a user's release without a change still releases", [](Panel& p) { p.slider->SetValueByUser(5); },
                   {"slider released 5"}},
        NotifyCase{"slider: not a number changes nothing", [](Panel& p) { p.slider->SetValue(std::nanf("")); }, {},
                   [](Panel& p) { EXPECT_EQ(p.slider->Value(), 5); }},
        NotifyCase{"toggle: code sets the state it has", [](Panel& p) { p.toggle->SetIsOn(false); }, {}},
        NotifyCase{"toggle: code flips it, no user event", [](Panel& p) { p.toggle->SetIsOn(true); }, {"toggle on"}},
        NotifyCase{"toggle: set without notify", [](Panel& p) { p.toggle->SetIsOnWithoutNotify(true); }, {},
                   [](Panel& p) { EXPECT_TRUE(p.toggle->IsOn()); }},
        NotifyCase{"toggle: a user's flip", [](Panel& p) { p.toggle->SetIsOnByUser(true); }, {"toggle on", "user toggle on"}},
        NotifyCase{"dropdown: code sets the index it has", [](Panel& p) { p.dropdown->SetValue(0); }, {}},
        NotifyCase{"dropdown: code sets a new index", [](Panel& p) { p.dropdown->SetValue(2); }, {"dropdown 2"},
                   [](Panel& p) { EXPECT_EQ(p.dropdown->CaptionText()->GetText(), "Hat"); }},
        NotifyCase{"dropdown: an index past the options is clamped to the last", [](Panel& p) { p.dropdown->SetValue(9); },
                   {"dropdown 2"}},
        NotifyCase{"dropdown: a negative index is clamped to the first",
                   [](Panel& p) {
                       // Leaves index 0 silently first; from there -3 would clamp to the index
                       // already set and log nothing.
                       p.dropdown->SetValueWithoutNotify(1);
                       p.dropdown->SetValue(-3);
                   },
                   {"dropdown 0"}},
        NotifyCase{"dropdown: set without notify still shows the option", [](Panel& p) { p.dropdown->SetValueWithoutNotify(1); },
                   {}, [](Panel& p) { EXPECT_EQ(p.dropdown->CaptionText()->GetText(), "Snare"); }},
        NotifyCase{"dropdown: a listener that sets the dropdown again",
                   [](Panel& p) {
                       // Added after the panel's logging listener, so "dropdown 2" is logged
                       // before this one sets 0 and causes "dropdown 0". The test for 2 ends the
                       // recursion: the inner call arrives with 0 and sets nothing.
                       p.dropdown->OnValueChanged().AddListener([&p](int v) {
                           if (v == 2) p.dropdown->SetValue(0);
                       });
                       p.dropdown->SetValue(2);
                   },
                   {"dropdown 2", "dropdown 0"},
                   [](Panel& p) {
                       // The inner call has the last word: when the outer SetValue(2) returns, it
                       // must not have put its own index or caption back.
                       EXPECT_EQ(p.dropdown->Value(), 0);
                       EXPECT_EQ(p.dropdown->CaptionText()->GetText(), "Kick");
                   }},
        NotifyCase{"dropdown: a user's choice", [](Panel& p) { p.dropdown->SetValueByUser(1); },
                   {"dropdown 1", "user dropdown 1"}},
        NotifyCase{"dropdown: a user's choice of the shown option is no change", [](Panel& p) { p.dropdown->SetValueByUser(0); },
                   {}},
        NotifyCase{"dropdown: clearing and refilling options keeps the value and the caption",
                   [](Panel& p) {
                       p.dropdown->SetValueWithoutNotify(1);
                       // With no options left, index 1 is out of range, yet it is kept and not
                       // clamped, so refilling the list brings no event.
                       p.dropdown->ClearOptions();
                       p.dropdown->AddOptions({"Pack A", "Pack B"});
                   },
                   {},
                   [](Panel& p) {
                       EXPECT_EQ(p.dropdown->Value(), 1);
                       EXPECT_EQ(p.dropdown->CaptionText()->GetText(), "Snare");
                       // Only this call renews the caption: index 1 of the new options is "Pack
                       // B", while the old "Snare" stood until now.
                       p.dropdown->RefreshShownValue();
                       EXPECT_EQ(p.dropdown->CaptionText()->GetText(), "Pack B");
                   }},
        NotifyCase{"field: code sets the text it has", [](Panel& p) { p.field->SetText(""); }, {}},
        NotifyCase{"field: code sets a new text", [](Panel& p) { p.field->SetText("Beat"); }, {"field Beat"}},
        NotifyCase{"field: set without notify", [](Panel& p) { p.field->SetTextWithoutNotify("Beat"); }, {},
                   [](Panel& p) { EXPECT_EQ(p.field->TextComponent()->GetText(), "Beat"); }},
        NotifyCase{"scroll bar: out of range is clamped to the top", [](Panel& p) { p.bar->SetValue(3); }, {"bar 1"}},
        NotifyCase{"scroll bar: set without notify", [](Panel& p) { p.bar->SetValueWithoutNotify(0.5f); }, {}}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) { return "case" + std::to_string(info.index); });

// Goes through the pointer input, where the table calls the ByUser setters directly; both have to
// give the same pairs of events.
TEST(Notify, UserEventsFireOnlyForTheFingersChanges) {
    Panel p;
    // A tap on the toggle is the user's; a tap on the dropdown opens its list, and a tap on an
    // option there chooses it.
    p.screen.Tap(p.toggle->GetObject());
    p.screen.Tap(p.dropdown->GetObject());
    ASSERT_TRUE(p.dropdown->IsExpanded());
    // The entries of the open list are found by their index as a name, so "2" is the third option.
    Object* option = p.dropdown->ListObject()->FindDescendant("2");
    ASSERT_NE(option, nullptr);
    p.screen.Tap(*option);
    EXPECT_FALSE(p.dropdown->IsExpanded());
    // Opening the list and closing it by the choice add nothing of their own to the log.
    EXPECT_EQ(p.log, (std::vector<std::string>{"toggle on", "user toggle on", "dropdown 2", "user dropdown 2"}));
}

TEST(Notify, TapOutsideAnOpenDropdownClosesItWithoutAChoice) {
    Panel p;
    p.screen.Tap(p.dropdown->GetObject());
    ASSERT_TRUE(p.dropdown->IsExpanded());
    // Well to the right of every widget, the furthest of which ends at x = 630 (the bar, 600 +
    // 30), so the tap can only dismiss the list.
    p.screen.Tap(Vec2{1500, 200});
    EXPECT_FALSE(p.dropdown->IsExpanded());
    EXPECT_TRUE(p.log.empty());
    // The closed list no longer catches taps: the field that lay under it takes them again.
    p.screen.Tap(p.field->GetObject());
    EXPECT_TRUE(p.field->IsFocused());
}
