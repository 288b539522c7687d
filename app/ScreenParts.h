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
class Kovra;

namespace screen {

// Colours of the app's look.
inline constexpr engine::Color kBackground{0.11f, 0.12f, 0.14f, 1};
inline constexpr engine::Color kPanel{0.17f, 0.18f, 0.21f, 1};
inline constexpr engine::Color kLabel{0.86f, 0.87f, 0.9f, 1};
inline constexpr engine::Color kDim{0.55f, 0.57f, 0.62f, 1};

engine::Object& Panel(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                      engine::Color color = kPanel);
engine::Text& Label(engine::Object& parent, const std::string& name, const engine::Rect& rect, const std::string& text,
                    float size = 22, engine::Color color = kLabel);
// A labelled slider with a text beside it that shows its value.
engine::Slider& ValueSlider(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                            const std::string& label, float min, float max, float value, bool whole,
                            int decimals = 2);

void BuildSequencer(engine::Runtime& rt, engine::Object& canvas, Screen& screen);
// The pattern list's buttons; binds the arrangement slider's release (the slider must exist).
void BuildPatternList(engine::Object& parent, Kovra& kv);
void BuildEffects(engine::Runtime& rt, engine::AudioEngine& audio, engine::Object& canvas, Screen& screen);
// The controller's file menu, save window, new-project dialog and file browser window.
void BuildShell(engine::Runtime& rt, engine::Object& canvas, Screen& screen, const std::filesystem::path& dataFolder);

}  // namespace screen
