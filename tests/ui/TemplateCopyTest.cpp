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
    int value = 0;
    Weak<Object> inside;
    Weak<Object> outside;
};

struct Uncopyable : Component {};

struct Row {
    Object* object;
    Image* background;
    Button* button;
    Text* label;
    Toggle* toggle;
};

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
    button.SetTargetGraphic(&bg);
    Text& label = MakeText(row, "Label", {0, 0, 300, 30}, "kick_k.wav", 20, Color::White());
    Image& check = MakeImage(row, "Check", {310, 0, 30, 30}, Color::White());
    auto& toggle = row.AddComponent<Toggle>();
    toggle.SetCheckGraphic(&check);
    toggle.SetIsOn(true);
    Object& hidden = parent.GetRuntime().CreateObject("Hidden", &row);
    hidden.SetActive(false);
    return {&row, &bg, &button, &label, &toggle};
}

}  // namespace

TEST(TemplateCopy, CopyHasTheTreeAndWidgetsOfTheTemplate) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    Object& list = s.rt.CreateObject("List", &s.Root());
    Object& copy = CopyObject(*t.object, &list);

    EXPECT_EQ(copy.Name(), "Row");
    EXPECT_EQ(copy.Tag(), "row");
    EXPECT_EQ(copy.Parent(), &list);
    EXPECT_EQ(copy.rect.anchoredPosition, t.object->rect.anchoredPosition);
    EXPECT_EQ(copy.rect.sizeDelta, t.object->rect.sizeDelta);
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

TEST(TemplateCopy, CopyIsIndependentOfTheOriginal) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    int originalClicks = 0, originalFlips = 0;
    t.button->OnClick().AddListener([&] { ++originalClicks; });
    t.toggle->OnValueChanged().AddListener([&](bool) { ++originalFlips; });
    Object& copy = CopyObject(*t.object, &s.Root());
    s.Frame();

    // Listeners stay with the original.
    copy.GetComponent<Button>()->Press();
    copy.GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_EQ(originalClicks, 0);
    EXPECT_EQ(originalFlips, 0);
    EXPECT_TRUE(t.toggle->IsOn());
    EXPECT_TRUE(t.toggle->CheckGraphic()->Enabled());
    EXPECT_FALSE(copy.GetComponent<Toggle>()->CheckGraphic()->Enabled());

    // Changes to one never show in the other.
    copy.Child(0)->GetComponent<Text>()->SetText("snare_s.wav");
    copy.rect.anchoredPosition = {0, -72};
    copy.Child(1)->SetActive(false);
    EXPECT_EQ(t.label->GetText(), "kick_k.wav");
    EXPECT_EQ(t.object->rect.anchoredPosition, (Vec2{0, -40}));
    EXPECT_TRUE(t.object->Child(1)->ActiveSelf());
    t.background->SetColor(Color::Black());
    EXPECT_NE(copy.GetComponent<Image>()->GetColor(), Color::Black());

    // The copy outlives its template.
    Weak<Object> copyHandle = copy.Handle();
    s.rt.Destroy(t.object);
    s.Frame();
    ASSERT_TRUE(copyHandle);
    EXPECT_EQ(copyHandle->Child(0)->GetComponent<Text>()->GetText(), "snare_s.wav");
    EXPECT_EQ(copyHandle->GetComponent<Button>()->TargetGraphic(), copyHandle->GetComponent<Image>());
}

TEST(TemplateCopy, ReferencesMoveIntoTheCopyOnlyWhenInsideTheTree) {
    uitest::Screen s;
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

    LogCapture log;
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

TEST(TemplateCopy, CopyIntoItsOwnOriginalCopiesTheOriginalOnce) {
    uitest::Screen s;
    Row t = MakeRow(s.Root());
    Object& copy = CopyObject(*t.object, t.object->FindChild("Label"));
    EXPECT_EQ(copy.Parent(), t.object->FindChild("Label"));
    EXPECT_EQ(copy.ChildCount(), 3);
    EXPECT_EQ(copy.FindChild("Label")->ChildCount(), 0);
    EXPECT_EQ(copy.rect.anchoredPosition, t.object->rect.anchoredPosition);
}
