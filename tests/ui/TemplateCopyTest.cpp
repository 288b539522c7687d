// Copies of template objects: the copy has the template's tree and widgets, and nothing done to
// one of them reaches the other.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"

using namespace engine;

namespace {

// A component with a reference into its tree and one out of it.
struct Marker : Component {
    // Defaults to 0, so the 7 set on the template shows in the copy only if the copier carried it
    // over.
    int value = 0;
    // Points at a child of the template; in the copy it has to point at the matching child there.
    Weak<Object> inside;
    // Points at an object beside the template; the copy has to keep this same target, since
    // nothing was copied in its place.
    Weak<Object> outside;
};

// No copier is registered for this type, so CopyObject has to skip it and log a message instead of
// failing.
struct Uncopyable : Component {};

// Plain pointers into the tree that MakeRow built, owning nothing. They are good only while the
// row lives: after destroying `object`, a test may read through the copy alone.
struct Row {
    Object* object;
    Image* background;
    Button* button;
    Text* label;
    Toggle* toggle;
};

// Adds the children in a fixed order that the tests index by: Child(0) is Label, Child(1) is
// Check, Child(2) is Hidden. Image, Button and Toggle sit on the row itself.
Row MakeRow(Object& parent) {
    Object& row = parent.GetRuntime().CreateObject("Row", &parent);
    row.SetTag("row");
    row.rect.anchorMin = {0, 1};
    row.rect.anchorMax = {1, 1};
    row.rect.pivot = {0.5f, 1};
    row.rect.sizeDelta = {0, 30};
    row.rect.anchoredPosition = {0, -40};
    auto& bg = row.AddComponent<Image>();
    bg.SetColor({0.2f, 0.3f, 0.4f, 1});
    auto& button = row.AddComponent<Button>();
    // This reference stays on the same object, while the toggle's check graphic is on a child, so
    // a copy has to redirect both kinds.
    button.SetTargetGraphic(&bg);
    Text& label = MakeText(row, "Label", {0, 0, 300, 30}, "kick_k.wav", 20, Color::White());
    Image& check = MakeImage(row, "Check", {310, 0, 30, 30}, Color::White());
    auto& toggle = row.AddComponent<Toggle>();
    toggle.SetCheckGraphic(&check);
    // Switched on so that turning the copy's toggle off later is a real change, one that would
    // reach a listener if any had been copied along.
    toggle.SetIsOn(true);
    Object& hidden = parent.GetRuntime().CreateObject("Hidden", &row);
    // An inactive child must be copied too, and stay inactive; it is the third in the child count.
    hidden.SetActive(false);
    return {&row, &bg, &button, &label, &toggle};
}

}  // namespace

TEST(TemplateCopy, CopyHasTheTreeAndWidgetsOfTheTemplate) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    // A parent other than the template's own, so the parent check proves that the argument of
    // CopyObject decides where the copy goes.
    Object& list = s.rt.CreateObject("List", &s.Root());
    Object& copy = CopyObject(*t.object, &list);

    EXPECT_EQ(copy.Name(), "Row");
    EXPECT_EQ(copy.Tag(), "row");
    EXPECT_EQ(copy.Parent(), &list);
    EXPECT_EQ(copy.rect.anchoredPosition, t.object->rect.anchoredPosition);
    EXPECT_EQ(copy.rect.sizeDelta, t.object->rect.sizeDelta);
    // Stops the test on a wrong count, because the lines below dereference children 0 to 2.
    ASSERT_EQ(copy.ChildCount(), 3);
    EXPECT_EQ(copy.Child(0)->Name(), "Label");
    EXPECT_EQ(copy.Child(1)->Name(), "Check");
    EXPECT_FALSE(copy.Child(2)->ActiveSelf());

    auto* label = copy.Child(0)->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "kick_k.wav");
    EXPECT_EQ(label->FontSize(), 20);
    auto* bg = copy.GetComponent<Image>();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetColor(), t.background->GetColor());
    // The widgets point at the copy's own graphics.
    EXPECT_EQ(copy.GetComponent<Button>()->TargetGraphic(), bg);
    auto* toggle = copy.GetComponent<Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->CheckGraphic(), copy.Child(1)->GetComponent<Image>());
}

// Works in both directions: acts on the copy and reads the original, then recolours the original
// and reads the copy, and at the end destroys the original.
TEST(TemplateCopy, CopyIsIndependentOfTheOriginal) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    int originalClicks = 0, originalFlips = 0;
    t.button->OnClick().AddListener([&] { ++originalClicks; });
    t.toggle->OnValueChanged().AddListener([&](bool) { ++originalFlips; });
    Object& copy = CopyObject(*t.object, &s.Root());
    // Runs a frame so that the copy's components have started before they are pressed and
    // switched.
    s.Frame();

    // Listeners stay with the original.
    copy.GetComponent<Button>()->Press();
    copy.GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_EQ(originalClicks, 0);
    EXPECT_EQ(originalFlips, 0);
    EXPECT_TRUE(t.toggle->IsOn());
    // Had the copied toggle kept the template's check graphic, switching the copy off would have
    // disabled this one.
    EXPECT_TRUE(t.toggle->CheckGraphic()->Enabled());
    EXPECT_FALSE(copy.GetComponent<Toggle>()->CheckGraphic()->Enabled());

    // Changes to one never show in the other.
    copy.Child(0)->GetComponent<Text>()->SetText("snare_s.wav");
    copy.rect.anchoredPosition = {0, -72};
    copy.Child(1)->SetActive(false);
    EXPECT_EQ(t.label->GetText(), "kick_k.wav");
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t.object->rect.anchoredPosition, (Vec2{0, -40}));
    EXPECT_TRUE(t.object->Child(1)->ActiveSelf());
    t.background->SetColor(Color::Black());
    EXPECT_NE(copy.GetComponent<Image>()->GetColor(), Color::Black());

    // The copy outlives its template.
    Weak<Object> copyHandle = copy.Handle();
    // The weak handle was taken before this, so a copy that died with its template shows as a
    // failed assertion and not as a read through a dead reference.
    s.rt.Destroy(t.object);
    s.Frame();
    ASSERT_TRUE(copyHandle);
    EXPECT_EQ(copyHandle->Child(0)->GetComponent<Text>()->GetText(), "snare_s.wav");
    EXPECT_EQ(copyHandle->GetComponent<Button>()->TargetGraphic(), copyHandle->GetComponent<Image>());
}

TEST(TemplateCopy, ReferencesMoveIntoTheCopyOnlyWhenInsideTheTree) {
    uitest::Screen s;
    // A copier adds its component to `into`, fills it and returns it. Both references go through
    // the same Map call, which yields the counterpart for an object inside the copied tree and the
    // object itself for one outside, so the copier need not know which is which.
    RegisterCopier<Marker>([](const Marker& from, Object& into, const CopyMap& map) -> Marker& {
        auto& m = into.AddComponent<Marker>();
        m.value = from.value;
        m.inside = map.Map(from.inside.Get());
        m.outside = map.Map(from.outside.Get());
        return m;
    });
    Object& elsewhere = s.rt.CreateObject("Elsewhere", &s.Root());
    Object& tmpl = s.rt.CreateObject("Clip", &s.Root());
    Object& handle = s.rt.CreateObject("Handle", &tmpl);
    auto& m = tmpl.AddComponent<Marker>();
    m.value = 7;
    m.inside = &handle;
    m.outside = &elsewhere;
    tmpl.AddComponent<Uncopyable>();

    // Has to exist before the copy is made, as the message is logged during CopyObject.
    LogCapture log;
    // With a null parent the copy is a root; it does not fall back to the template's parent.
    Object& copy = CopyObject(tmpl, nullptr);
    auto* cm = copy.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->inside.Get(), copy.FindChild("Handle"));
    EXPECT_EQ(cm->outside.Get(), &elsewhere);
    // A component without a copier is left out, and said so.
    EXPECT_EQ(copy.GetComponent<Uncopyable>(), nullptr);
    EXPECT_TRUE(log.ContainsPart("has no copier"));
    EXPECT_EQ(copy.Parent(), nullptr);
}

// The destination lies inside the tree being copied. Afterwards the template's Label holds the
// copy, yet the copy's own Label must have no children: a walk that met the new object on its way
// would copy it again.
TEST(TemplateCopy, CopyIntoItsOwnOriginalCopiesTheOriginalOnce) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    Object& copy = CopyObject(*t.object, t.object->FindChild("Label"));
    EXPECT_EQ(copy.Parent(), t.object->FindChild("Label"));
    EXPECT_EQ(copy.ChildCount(), 3);
    EXPECT_EQ(copy.FindChild("Label")->ChildCount(), 0);
    EXPECT_EQ(copy.rect.anchoredPosition, t.object->rect.anchoredPosition);
}

TEST(TemplateCopy, ValueWidgetsCopyTheirStateAndStayIndependent) {
    uitest::Screen s;
    Object& tmpl = s.rt.CreateObject("Clip", &s.Root());
    // Past a float's exact whole numbers, as the positions of long recordings are.
    Slider& slider = MakeSlider(tmpl, "Position", {0, 0, 400, 30}, 0, 52920000, 0, true, SlideDirection::RightToLeft);
    // Between 2^24 and 2^25 a float holds only even whole numbers, so 30000001 would turn into
    // 30000000 if any step of the copy went through a float.
    slider.SetValue(30000001);
    Scrollbar& bar = MakeScrollbar(tmpl, "Bar", {0, 40, 20, 300}, SlideDirection::TopToBottom);
    bar.SetSize(0.25f);
    bar.SetValue(0.75);
    Dropdown& menu = MakeDropdown(tmpl, "Menu", {0, 350, 300, 40}, {"Room", "Hall", "Cave"});
    menu.SetItemHeight(36);
    menu.SetValue(2);
    InputField& field = MakeInputField(tmpl, "Name", {0, 400, 300, 40}, "Name");
    field.SetCharacterLimit(12);
    field.SetText("kick");
    ScrollRect& view = MakeScrollView(tmpl, "List", {0, 450, 300, 200}, 1000);
    // One counter serves all four widgets. The listeners are added after the set-up calls above,
    // so those do not count.
    int originalChanges = 0;
    slider.OnValueChanged().AddListener([&](float) { ++originalChanges; });
    bar.OnValueChanged().AddListener([&](float) { ++originalChanges; });
    menu.OnValueChanged().AddListener([&](int) { ++originalChanges; });
    field.OnValueChanged().AddListener([&](const std::string&) { ++originalChanges; });

    Object& copy = CopyObject(tmpl, &s.Root());
    s.Frame();
    auto* cs = copy.FindChild("Position")->GetComponent<Slider>();
    auto* cb = copy.FindChild("Bar")->GetComponent<Scrollbar>();
    auto* cm = copy.FindChild("Menu")->GetComponent<Dropdown>();
    auto* cf = copy.FindChild("Name")->GetComponent<InputField>();
    auto* cv = copy.FindChild("List")->GetComponent<ScrollRect>();
    ASSERT_TRUE(cs && cb && cm && cf && cv);

    // The same state ...
    EXPECT_EQ(cs->PreciseValue(), 30000001.0);
    // A multiple of 4, which a float could hold as well; the odd value checked before it is the
    // one that reveals lost precision.
    EXPECT_EQ(cs->PreciseMaxValue(), 52920000.0);
    EXPECT_TRUE(cs->WholeNumbers());
    EXPECT_EQ(cs->Direction(), SlideDirection::RightToLeft);
    EXPECT_FLOAT_EQ(cb->Size(), 0.25f);
    EXPECT_EQ(cb->PreciseValue(), 0.75);
    EXPECT_EQ(cb->Direction(), SlideDirection::TopToBottom);
    EXPECT_EQ(cm->OptionCount(), 3);
    EXPECT_EQ(cm->Value(), 2);
    EXPECT_EQ(cm->ItemHeight(), 36);
    EXPECT_EQ(cm->CaptionText()->GetText(), "Cave");
    EXPECT_EQ(cf->GetText(), "kick");
    EXPECT_EQ(cf->CharacterLimit(), 12);
    // ... over the copy's own parts.
    EXPECT_EQ(cs->HandleRect()->Name(), slider.HandleRect()->Name());
    // Equal names with different addresses: the same part of the tree, but the copy's own.
    EXPECT_NE(cs->HandleRect(), slider.HandleRect());
    EXPECT_TRUE(cs->HandleRect()->IsDescendantOf(&copy) && cs->FillRect()->IsDescendantOf(&copy));
    EXPECT_TRUE(cb->HandleRect()->IsDescendantOf(&copy));
    EXPECT_TRUE(cm->CaptionText()->GetObject().IsDescendantOf(&copy));
    EXPECT_TRUE(cf->TextComponent()->GetObject().IsDescendantOf(&copy));
    EXPECT_TRUE(cf->Placeholder()->GetObject().IsDescendantOf(&copy));
    EXPECT_TRUE(cv->VerticalScrollbar()->GetObject().IsDescendantOf(&copy));

    // Changing the copy leaves the original as it was, and tells its listeners nothing.
    Vec2 handleBefore = slider.HandleRect()->rect.anchorMin;
    // Each call up to the text is a real change (30000001 to 100, 0.75 to 0, index 2 to 0), so a
    // listener shared with the original would be heard.
    cs->SetValue(100);
    cb->SetValue(0);
    cm->SetValue(0);
    cm->AddOption("Plate");
    cf->SetText("snare");
    cv->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(originalChanges, 0);
    EXPECT_EQ(slider.PreciseValue(), 30000001.0);
    EXPECT_EQ(slider.HandleRect()->rect.anchorMin, handleBefore);
    EXPECT_EQ(bar.PreciseValue(), 0.75);
    EXPECT_EQ(menu.Value(), 2);
    // The copy now has a fourth option; a count of 3 here shows that the option lists are
    // separate.
    EXPECT_EQ(menu.OptionCount(), 3);
    EXPECT_EQ(menu.CaptionText()->GetText(), "Cave");
    EXPECT_EQ(field.GetText(), "kick");
    // The field's text and the text component that shows it are checked apart, since either could
    // be shared by mistake.
    EXPECT_EQ(field.TextComponent()->GetText(), "kick");
    EXPECT_NE(view.VerticalScrollbar()->PreciseValue(), 0.0);
    // The copy's scroll bar follows the copy's list.
    EXPECT_EQ(cv->VerticalScrollbar()->PreciseValue(), 0.0);

    // And the other way round.
    slider.SetValue(5);
    // The original's listeners do hear these two changes, which is why the counter is checked
    // before them.
    field.SetText("hat");
    EXPECT_EQ(cs->PreciseValue(), 100.0);
    EXPECT_EQ(cf->GetText(), "snare");
}
