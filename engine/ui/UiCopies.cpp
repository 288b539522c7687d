/*
 * Registers one copy function per UI component type; each adds the component to the new object and
 * fills it through setters. Plain values are handed over as they are, while pointers to other
 * objects go through the CopyMap. Where types share a base class, a helper copies that part first,
 * and a control's value comes last. No listeners are carried over, and control values use the
 * WithoutNotify setters, so filling in a value raises no change event.
 */
#include "engine/ui/UiCopies.h"

#include <mutex>

#include "engine/core/ObjectCopy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The state tint is copied next to the colour, so a graphic copied while tinted starts with that
// same tint.
void CopyGraphic(const Graphic& from, Graphic& to) {
    to.SetColor(from.GetColor());
    to.SetStateTint(from.StateTint());
    to.SetRaycastTarget(from.RaycastTarget());
}

void CopySelectable(const Selectable& from, Selectable& to, const CopyMap& map) {
    to.SetInteractable(from.Interactable());
    // Handing on the original's pointer directly would leave the copy tied to the original's
    // graphic; the map supplies the pointer to use in the copy.
    to.SetTargetGraphic(map.Map(from.TargetGraphic()));
}

// The value last: the copy's range (a slider's) is in place by then, so it lands unclamped.
void CopySlideControl(const SlideControl& from, SlideControl& to, const CopyMap& map) {
    CopySelectable(from, to, map);
    to.SetDirection(from.Direction());
    to.SetHandleRect(map.Map(from.HandleRect()));
}

}  // namespace

void RegisterUiCopiers() {
    static std::once_flag once;
    // Later calls do nothing, and a thread that calls during the first registration waits until it
    // has finished. If the lambda threw, the flag would stay unset and the next call would
    // register again.
    std::call_once(once, [] {
        RegisterCopier<Canvas>([](const Canvas& from, Object& into, const CopyMap&) -> Canvas& {
            // The mode goes in at construction; the sorting order follows through its setter.
            auto& c = into.AddComponent<Canvas>(from.Mode());
            c.SetSortingOrder(from.SortingOrder());
            return c;
        });
        RegisterCopier<RectMask>(
            [](const RectMask&, Object& into, const CopyMap&) -> RectMask& { return into.AddComponent<RectMask>(); });
        RegisterCopier<Image>([](const Image& from, Object& into, const CopyMap&) -> Image& {
            auto& c = into.AddComponent<Image>();
            CopyGraphic(from, c);
            c.SetPicture(from.GetPicture());  // pictures are shared, never written through an image
            c.SetPreserveAspect(from.PreserveAspect());
            return c;
        });
        RegisterCopier<Text>([](const Text& from, Object& into, const CopyMap&) -> Text& {
            auto& c = into.AddComponent<Text>();
            CopyGraphic(from, c);
            c.SetText(from.GetText());
            c.SetFontSize(from.FontSize());
            c.SetAlignment(from.Alignment());
            c.SetWrap(from.Wrap());
            c.SetRichText(from.RichText());
            c.SetOverflow(from.Overflow());
            return c;
        });
        RegisterCopier<Button>([](const Button& from, Object& into, const CopyMap& map) -> Button& {
            auto& c = into.AddComponent<Button>();
            CopySelectable(from, c, map);
            return c;
        });
        RegisterCopier<Toggle>([](const Toggle& from, Object& into, const CopyMap& map) -> Toggle& {
            auto& c = into.AddComponent<Toggle>();
            CopySelectable(from, c, map);
            // A new toggle is off. When the original is off too, SetIsOnWithoutNotify returns
            // early, and it is the UpdateCheck inside SetCheckGraphic that disables the check
            // mark. When the original is on, the state change below enables it.
            c.SetCheckGraphic(map.Map(from.CheckGraphic()));
            c.SetIsOnWithoutNotify(from.IsOn());
            return c;
        });
        RegisterCopier<ScrollRect>([](const ScrollRect& from, Object& into, const CopyMap& map) -> ScrollRect& {
            auto& c = into.AddComponent<ScrollRect>();
            c.SetHorizontal(from.Horizontal());
            c.SetVertical(from.Vertical());
            c.SetScrollSensitivity(from.ScrollSensitivity());
            // Viewport, content and both scrollbars are references, so all four are mapped; taken
            // over directly, they would make the copy scroll the original's content.
            c.SetViewport(map.Map(from.Viewport()));
            c.SetContent(map.Map(from.Content()));
            c.SetHorizontalScrollbar(map.Map(from.HorizontalScrollbar()));
            c.SetVerticalScrollbar(map.Map(from.VerticalScrollbar()));
            return c;
        });
        RegisterCopier<Slider>([](const Slider& from, Object& into, const CopyMap& map) -> Slider& {
            auto& c = into.AddComponent<Slider>();
            CopySlideControl(from, c, map);
            c.SetFillRect(map.Map(from.FillRect()));
            // Range and rounding must be set before the value. With a range of 0 to 100 and a
            // value of 50, setting the value first would clamp it to whatever range the new slider
            // starts with.
            c.SetMinValue(from.PreciseMinValue());
            c.SetMaxValue(from.PreciseMaxValue());
            c.SetWholeNumbers(from.WholeNumbers());
            c.SetValueWithoutNotify(from.PreciseValue());
            return c;
        });
        RegisterCopier<Scrollbar>([](const Scrollbar& from, Object& into, const CopyMap& map) -> Scrollbar& {
            auto& c = into.AddComponent<Scrollbar>();
            CopySlideControl(from, c, map);
            c.SetSize(from.Size());
            c.SetValueWithoutNotify(from.PreciseValue());
            return c;
        });
        // An open list belongs to the original (it lives under the canvas); the copy starts closed.
        RegisterCopier<Dropdown>([](const Dropdown& from, Object& into, const CopyMap& map) -> Dropdown& {
            auto& c = into.AddComponent<Dropdown>();
            CopySelectable(from, c, map);
            // The options go in before the value, which refers to one of them and so needs the
            // list in place.
            for (const DropdownOption& o : from.Options()) c.AddOption(o.text, o.picture);
            c.SetItemHeight(from.ItemHeight());
            c.SetCaptionText(map.Map(from.CaptionText()));
            c.SetCaptionImage(map.Map(from.CaptionImage()));
            c.SetValueWithoutNotify(from.Value());
            return c;
        });
        // The copy is not being edited, whatever the original is doing.
        RegisterCopier<InputField>([](const InputField& from, Object& into, const CopyMap& map) -> InputField& {
            auto& c = into.AddComponent<InputField>();
            CopySelectable(from, c, map);
            // The text goes in last, when the character limit, the text component and the
            // placeholder are already set.
            c.SetCharacterLimit(from.CharacterLimit());
            c.SetTextComponent(map.Map(from.TextComponent()));
            c.SetPlaceholder(map.Map(from.Placeholder()));
            c.SetTextWithoutNotify(from.GetText());
            return c;
        });
    });
}

}  // namespace engine
