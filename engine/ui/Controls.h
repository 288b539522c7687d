#pragma once
// Ready-made widgets with their child objects and a plain look, for the screen's assembly,
// tests and demos (child names have no blanks, so scripts can name them). Every function places the new object at `rect` (bottom-left corner and size,
// relative to the parent rectangle's bottom-left corner) and returns its main component.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class Runtime;
class Scrollbar;
class ScrollRect;
class Text;
class Toggle;

// Anchors and pivot at the parent's bottom-left corner; position and size as given.
void PlaceAt(Object& object, const Rect& rect);

// An overlay canvas at the root of the screen.
Canvas& MakeCanvas(Runtime& rt, std::string name);
Image& MakeImage(Object& parent, std::string name, const Rect& rect, Color color = Color::White());
Text& MakeText(Object& parent, std::string name, const Rect& rect, std::string text, float fontSize = 28,
               Color color = Color::Black());
// An image with a centred label (child "Text").
Button& MakeButton(Object& parent, std::string name, const Rect& rect, std::string label);
// A box (child "Background") with a check mark (its child "Checkmark") and a label ("Label").
Toggle& MakeToggle(Object& parent, std::string name, const Rect& rect, std::string label, bool isOn = false);
// Children "Background", "FillArea/Fill", "HandleSlideArea/Handle".
Slider& MakeSlider(Object& parent, std::string name, const Rect& rect, float minValue, float maxValue, float value,
                   bool wholeNumbers = false, SlideDirection direction = SlideDirection::LeftToRight);
// Children "SlidingArea/Handle".
Scrollbar& MakeScrollbar(Object& parent, std::string name, const Rect& rect, SlideDirection direction);
// Children "Label" (the caption) and "Arrow".
Dropdown& MakeDropdown(Object& parent, std::string name, const Rect& rect, const std::vector<std::string>& options);
// Children "Text" and "Placeholder".
InputField& MakeInputField(Object& parent, std::string name, const Rect& rect, std::string placeholder = {});
// Children "Viewport" (masked) with "Content" anchored to the viewport's top, of the given
// height, and a vertical scroll bar "Scrollbar" at the right.
ScrollRect& MakeScrollView(Object& parent, std::string name, const Rect& rect, float contentHeight);

}  // namespace engine
