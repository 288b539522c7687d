#pragma once
// engine/ui: retained UI widgets and their input.
//
//   Canvas, RectMask       roots of drawing and hit testing; clipping
//   Image, Text            graphics (colour, picture; text with colour markup)
//   Button, Toggle, Slider, Scrollbar, Dropdown, InputField, ScrollRect
//                          widgets: accessor pairs, SetXWithoutNotify, OnValueChanged for every
//                          real change, user-only events (OnUserChange, OnRelease)
//   Event<Args...>         listener lists that tolerate changes from inside
//   PointerHandler         pointer events on rectangles and 3D objects; PointerEvents binds them
//   UiInput                the input service: injection, hit testing, polling, selection
//   KeyCode, KeyFromName   named keys (letters, digits, arrows, editing keys)
//   DrawScreen             one frame of the whole screen
//   Controls               ready-made widgets
//   RegisterUiCopiers      copies of UI components for CopyObject (templates)
//
// Builds on: engine/core, engine/render.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keys.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideControl.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCopies.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiInput.h"
