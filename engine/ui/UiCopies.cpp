#include "engine/ui/UiCopies.h"

#include <mutex>

#include "engine/core/ObjectCopy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

void CopyGraphic(const Graphic& from, Graphic& to) {
    to.SetColor(from.GetColor());
    to.SetStateTint(from.StateTint());
    to.SetRaycastTarget(from.RaycastTarget());
}

void CopySelectable(const Selectable& from, Selectable& to, const CopyMap& map) {
    to.SetInteractable(from.Interactable());
    to.SetTargetGraphic(map.Map(from.TargetGraphic()));
}

}  // namespace

void RegisterUiCopiers() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCopier<Canvas>([](const Canvas& from, Object& into, const CopyMap&) -> Canvas& {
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
            c.SetCheckGraphic(map.Map(from.CheckGraphic()));
            c.SetIsOnWithoutNotify(from.IsOn());
            return c;
        });
        RegisterCopier<ScrollRect>([](const ScrollRect& from, Object& into, const CopyMap& map) -> ScrollRect& {
            auto& c = into.AddComponent<ScrollRect>();
            c.SetHorizontal(from.Horizontal());
            c.SetVertical(from.Vertical());
            c.SetScrollSensitivity(from.ScrollSensitivity());
            c.SetViewport(map.Map(from.Viewport()));
            c.SetContent(map.Map(from.Content()));
            return c;
        });
    });
}

}  // namespace engine
