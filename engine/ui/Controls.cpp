/*
 * Builds each composite widget as a small tree: child objects first, then the main component on
 * the widget's own object, which is finally pointed at the children it drives. PlaceAt gives a
 * part a fixed rectangle, while Inset stretches it with its parent. Font sizes, boxes and fixed
 * parts are computed once from the rectangle passed in, so resizing a widget later does not
 * recompute them.
 */
#include "engine/ui/Controls.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

constexpr Color kControl{0.86f, 0.86f, 0.88f, 1};
constexpr Color kTrack{0.62f, 0.62f, 0.66f, 1};
constexpr Color kAccent{0.25f, 0.55f, 0.95f, 1};
constexpr Color kHandle{0.97f, 0.97f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kFaint{0.5f, 0.5f, 0.55f, 1};

Object& Child(Object& parent, std::string name) { return parent.GetRuntime().CreateObject(std::move(name), &parent); }

// Stretched over the parent with the given insets on each side (left, bottom, right, top).
void Inset(Object& o, float left, float bottom, float right, float top) {
    // The anchors span the whole parent, so the offsets are margins measured from its corners.
    // Right and top are negated because moving inwards from the upper right corner is the negative
    // direction.
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 1};
    o.rect.pivot = {0.5f, 0.5f};
    o.rect.SetOffsets({left, bottom}, {-right, -top});
}

// Stretched over the parent, inset across the slide axis on both sides.
void InsetAcross(Object& o, bool vertical, float inset) {
    // A vertical control is narrowed at left and right, a horizontal one at bottom and top; the
    // slide axis keeps its full length.
    if (vertical) Inset(o, inset, 0, inset, 0);
    else Inset(o, 0, inset, 0, inset);
}

// One line of text, centred vertically at the left of its rectangle.
Text& LineLabel(Object& parent, std::string name, const Rect& rect, std::string text, float size, Color color) {
    Text& t = MakeText(parent, std::move(name), rect, std::move(text), size, color);
    t.SetAlignment(TextAnchor::MiddleLeft);
    t.SetWrap(false);
    return t;
}

}  // namespace

void PlaceAt(Object& object, const Rect& rect) {
    // With both anchors on one point, sizeDelta is the actual size, and with the pivot there too,
    // anchoredPosition is the bottom-left corner. The object therefore keeps its size when the
    // parent is resized.
    object.rect.anchorMin = object.rect.anchorMax = object.rect.pivot = {0, 0};
    object.rect.anchoredPosition = {rect.x, rect.y};
    object.rect.sizeDelta = {rect.w, rect.h};
}

Canvas& MakeCanvas(Runtime& rt, std::string name) { return rt.CreateObject(std::move(name)).AddComponent<Canvas>(); }

Image& MakeImage(Object& parent, std::string name, const Rect& rect, Color color) {
    Object& o = Child(parent, std::move(name));
    PlaceAt(o, rect);
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Text& MakeText(Object& parent, std::string name, const Rect& rect, std::string text, float fontSize, Color color) {
    Object& o = Child(parent, std::move(name));
    PlaceAt(o, rect);
    Text& t = o.AddComponent<Text>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetColor(color);
    return t;
}

Button& MakeButton(Object& parent, std::string name, const Rect& rect, std::string label) {
    Image& bg = MakeImage(parent, std::move(name), rect, kControl);
    Object& o = bg.GetObject();
    // The empty rectangle is only a placeholder: Inset on the next line replaces it with the
    // button's full area less 6 units at left and right.
    Text& text = MakeText(o, "Text", {}, std::move(label), rect.h * 0.5f, kInk);
    Inset(text.GetObject(), 6, 0, 6, 0);
    text.SetAlignment(TextAnchor::MiddleCenter);
    return o.AddComponent<Button>();
}

Toggle& MakeToggle(Object& parent, std::string name, const Rect& rect, std::string label, bool isOn) {
    Object& o = Child(parent, std::move(name));
    PlaceAt(o, rect);
    // The box is a square as high as the control. For a height of 40 the check mark is 24 wide and
    // starts 8 in from the box's edges, and the label starts at x = 50, taking the rest of the
    // width.
    float box = rect.h;
    Image& bg = MakeImage(o, "Background", {0, 0, box, box}, kControl);
    Image& check = MakeImage(bg.GetObject(), "Checkmark", {box * 0.2f, box * 0.2f, box * 0.6f, box * 0.6f}, kAccent);
    LineLabel(o, "Label", {box + 10, 0, rect.w - box - 10, rect.h}, std::move(label), rect.h * 0.6f, kInk);
    Toggle& toggle = o.AddComponent<Toggle>();
    toggle.SetTargetGraphic(&bg);
    // The starting state is set silently, so building a toggle that is already on does not count
    // as a change.
    toggle.SetIsOnWithoutNotify(isOn);
    toggle.SetCheckGraphic(&check);
    return toggle;
}

Slider& MakeSlider(Object& parent, std::string name, const Rect& rect, float minValue, float maxValue, float value,
                   bool wholeNumbers, SlideDirection direction) {
    Object& o = Child(parent, std::move(name));
    PlaceAt(o, rect);
    bool vertical = direction == SlideDirection::BottomToTop || direction == SlideDirection::TopToBottom;
    // Thickness is measured across the slide axis, and the track and handle sizes derive from it.
    // A thickness of 40 gives a handle 32 long and insets of 14 on both sides, which leaves a
    // track 12 thick.
    float thick = vertical ? rect.w : rect.h;
    float handle = thick * 0.8f;
    Object& bg = Child(o, "Background");
    InsetAcross(bg, vertical, thick * 0.35f);
    bg.AddComponent<Image>().SetColor(kTrack);
    Object& fillArea = Child(o, "FillArea");
    // The same inset as the background's, so that the fill lies exactly within the track.
    InsetAcross(fillArea, vertical, thick * 0.35f);
    Object& fill = Child(fillArea, "Fill");
    fill.rect.sizeDelta = {0, 0};
    fill.AddComponent<Image>().SetColor(kAccent);
    Object& slideArea = Child(o, "HandleSlideArea");
    // Half a handle is kept free at both ends of the slide axis, so a handle centred on an end of
    // this area still lies within the control. With a handle of 32 that is 16 units at each end.
    if (vertical) Inset(slideArea, 0, handle * 0.5f, 0, handle * 0.5f);
    else Inset(slideArea, handle * 0.5f, 0, handle * 0.5f, 0);
    Object& h = Child(slideArea, "Handle");
    // Only the length along the slide axis is given here; the zero adds nothing across it.
    h.rect.sizeDelta = vertical ? Vec2{0, handle} : Vec2{handle, 0};
    Image& hi = h.AddComponent<Image>();
    hi.SetColor(kHandle);
    Slider& s = o.AddComponent<Slider>();
    s.SetTargetGraphic(&hi);
    s.SetDirection(direction);
    s.SetFillRect(&fill);
    s.SetHandleRect(&h);
    // Range first, then the value, none of it notified: nobody listens yet.
    s.SetMinValue(minValue);
    s.SetMaxValue(maxValue);
    s.SetWholeNumbers(wholeNumbers);
    s.SetValueWithoutNotify(value);
    return s;
}

Scrollbar& MakeScrollbar(Object& parent, std::string name, const Rect& rect, SlideDirection direction) {
    Image& bg = MakeImage(parent, std::move(name), rect, kControl);
    Object& o = bg.GetObject();
    Object& area = Child(o, "SlidingArea");
    // A margin of 2 units lets the background show as a border around the handle's area.
    Inset(area, 2, 2, 2, 2);
    Object& h = Child(area, "Handle");
    h.rect.sizeDelta = {0, 0};
    Image& hi = h.AddComponent<Image>();
    hi.SetColor(kTrack);
    Scrollbar& bar = o.AddComponent<Scrollbar>();
    bar.SetTargetGraphic(&hi);
    bar.SetDirection(direction);
    bar.SetHandleRect(&h);
    return bar;
}

Dropdown& MakeDropdown(Object& parent, std::string name, const Rect& rect, const std::vector<std::string>& options) {
    Image& bg = MakeImage(parent, std::move(name), rect, Color::White());
    Object& o = bg.GetObject();
    // The caption leaves a square at the right for the arrow. In a 300 x 40 dropdown it runs from
    // 10 to 260 and the arrow takes 260 to 300.
    Text& caption = LineLabel(o, "Label", {10, 0, rect.w - rect.h - 10, rect.h}, {}, rect.h * 0.5f, kInk);
    // Option texts are shown literally, as are the rows of the open list.
    caption.SetRichText(false);
    Text& arrow = MakeText(o, "Arrow", {rect.w - rect.h, 0, rect.h, rect.h}, "▼", rect.h * 0.4f, kInk);
    arrow.SetAlignment(TextAnchor::MiddleCenter);
    Dropdown& d = o.AddComponent<Dropdown>();
    d.SetCaptionText(&caption);
    d.AddOptions(options);
    // Adding options leaves the caption alone, so it must be refreshed here to show option 0; with
    // no options it stays blank.
    d.RefreshShownValue();
    return d;
}

InputField& MakeInputField(Object& parent, std::string name, const Rect& rect, std::string placeholder) {
    Image& bg = MakeImage(parent, std::move(name), rect, Color::White());
    Object& o = bg.GetObject();
    Text& text = LineLabel(o, "Text", {10, 0, rect.w - 20, rect.h}, {}, rect.h * 0.5f, kInk);
    // What the user types is plain text, not markup.
    text.SetRichText(false);
    Text& hint = LineLabel(o, "Placeholder", {10, 0, rect.w - 20, rect.h}, std::move(placeholder), rect.h * 0.5f, kFaint);
    // The hint covers the same rectangle as the text, so it is left out of hit testing and does
    // not take the pointer.
    hint.SetRaycastTarget(false);
    InputField& field = o.AddComponent<InputField>();
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    return field;
}

ScrollRect& MakeScrollView(Object& parent, std::string name, const Rect& rect, float contentHeight) {
    constexpr float kBar = 20;
    Image& bg = MakeImage(parent, std::move(name), rect, {0.95f, 0.95f, 0.96f, 1});
    Object& o = bg.GetObject();
    Object& viewport = Child(o, "Viewport");
    // The viewport stops short of the right edge by the bar's width, so the content never runs
    // beneath the scroll bar.
    Inset(viewport, 0, 0, kBar, 0);
    viewport.AddComponent<RectMask>();
    Object& content = Child(viewport, "Content");
    // Anchored along the viewport's top edge with the pivot there as well: the content starts at
    // its top, and a greater height extends it downwards. A sizeDelta.x of 0 makes it exactly as
    // wide as the viewport.
    content.rect.anchorMin = {0, 1};
    content.rect.anchorMax = {1, 1};
    content.rect.pivot = {0.5f, 1};
    content.rect.anchoredPosition = {0, 0};
    content.rect.sizeDelta = {0, contentHeight};
    Scrollbar& bar = MakeScrollbar(o, "Scrollbar", {rect.w - kBar, 0, kBar, rect.h}, SlideDirection::BottomToTop);
    ScrollRect& view = o.AddComponent<ScrollRect>();
    view.SetViewport(&viewport);
    view.SetContent(&content);
    // The content is as wide as the viewport, which leaves nothing to scroll sideways.
    view.SetHorizontal(false);
    view.SetVerticalScrollbar(&bar);
    return view;
}

}  // namespace engine
