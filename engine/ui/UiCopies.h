#pragma once
// Copiers of the UI components for CopyObject (engine/core/ObjectCopy.h): Canvas, RectMask,
// Image, Text, Button, Toggle, Slider, Scrollbar, Dropdown, InputField and ScrollRect. Registered once per process; a canvas registers
// them when it wakes, so any screen with a canvas can copy its templates.

namespace engine {

void RegisterUiCopiers();

}  // namespace engine
