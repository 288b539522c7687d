#pragma once
// Pieces of the screen's assembly shared by its builders.

#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AudioEngine;
class Runtime;
class Slider;
class Text;
}  // namespace engine

struct Screen;
class GlobalControls;
class WindowController;

namespace screen {

// Colours of the app's look.
inline constexpr engine::Color kBackground{0.11f, 0.12f, 0.14f, 1};
inline constexpr engine::Color kPanel{0.17f, 0.18f, 0.21f, 1};
inline constexpr engine::Color kLabel{0.86f, 0.87f, 0.9f, 1};
inline constexpr engine::Color kDim{0.55f, 0.57f, 0.62f, 1};
inline constexpr engine::Color kWindowFrame{0.45f, 0.55f, 0.75f, 1};
inline constexpr engine::Color kWindowFace{0.22f, 0.24f, 0.29f, 1};

engine::Object& Panel(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                      engine::Color color = kPanel);
engine::Text& Label(engine::Object& parent, const std::string& name, const engine::Rect& rect, const std::string& text,
                    float size = 22, engine::Color color = kLabel);
// A labelled slider with a text beside it that shows its value.
engine::Slider& ValueSlider(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                            const std::string& label, float min, float max, float value, bool whole,
                            int decimals = 2);

// A work-area window of the given size centred on the canvas at `y`, with its two poses; it
// starts at its hide pose, below the canvas.
WindowController& MakeWindow(engine::Runtime& rt, engine::Object& parent, const std::string& name, float w, float h,
                             float y, GlobalControls& gc);

void BuildSequencer(engine::Runtime& rt, engine::Object& canvas, Screen& screen);
void BuildEffects(engine::Runtime& rt, engine::AudioEngine& audio, engine::Object& canvas, Screen& screen);
// The controller's file menu, save window, new-project dialog and file browser window.
void BuildShell(engine::Runtime& rt, engine::Object& canvas, Screen& screen, const std::filesystem::path& dataFolder);
// The genre window: genre chooser, train, generate, modify and humanize, the generation options,
// the sync status line, and the training dialog.
void BuildGenre(engine::Runtime& rt, engine::Object& canvas, Screen& screen);

}  // namespace screen
