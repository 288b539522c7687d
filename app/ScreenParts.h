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
class GlobalControls;
class WindowController;

namespace screen {

// Colours of the app's look.
inline constexpr engine::Color kBackground{0.11f, 0.12f, 0.14f, 1};
inline constexpr engine::Color kPanel{0.17f, 0.18f, 0.21f, 1};
inline constexpr engine::Color kLabel{0.86f, 0.87f, 0.9f, 1};
inline constexpr engine::Color kDim{0.55f, 0.57f, 0.62f, 1};
inline constexpr engine::Color kWindow{0.14f, 0.15f, 0.18f, 1};
inline constexpr engine::Color kTitle{0.24f, 0.27f, 0.33f, 1};

engine::Object& Panel(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                      engine::Color color = kPanel);
engine::Text& Label(engine::Object& parent, const std::string& name, const engine::Rect& rect, const std::string& text,
                    float size = 22, engine::Color color = kLabel);
// A labelled slider with a text beside it that shows its value.
engine::Slider& ValueSlider(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                            const std::string& label, float min, float max, float value, bool whole,
                            int decimals = 2);

class WorkArea;

// Each builder adds its windows to the work area; the sequencer also fills the top bar.
void BuildSequencer(engine::Runtime& rt, WorkArea& area, Screen& screen);
void BuildEffects(engine::Runtime& rt, engine::AudioEngine& audio, WorkArea& area, Screen& screen);
// The controller's file menu (in the top bar), save window, new-project dialog and file browser
// window.
void BuildShell(WorkArea& area, Screen& screen, const std::filesystem::path& dataFolder);
// The file browser window with its action bar, dialogs, favourites and search (within BuildShell).
void BuildFileBrowser(WorkArea& area, Screen& screen, const std::filesystem::path& dataFolder);
// The recorder and its window; after the sequencer, which it is wired into.
void BuildRecord(engine::Runtime& rt, WorkArea& area, Screen& screen, const std::filesystem::path& dataFolder);
// After the effects: the autotune's mixer, source and controller, and its key and scale controls.
void BuildAutotune(engine::Runtime& rt, engine::AudioEngine& audio, Screen& screen);
// The autotune screen's window and the sing-along staff; after the recorder, which it records
// and exports through.
void BuildAutotuneWindow(engine::Runtime& rt, WorkArea& area, Screen& screen);
// The pattern list's buttons; binds the arrangement slider's release (the slider must exist).
void BuildPatternList(engine::Object& parent, Kovra& kv);
// The genre window: genre chooser, train, generate, modify and humanize, the generation options,
// the sync status line, and the training dialog.
void BuildGenre(WorkArea& area, Screen& screen);
// The clip timeline's window: the new-timeline dialog, transport, playhead, target toggles, undo
// and redo, the four channels and the clip template.
void BuildTimeline(engine::Runtime& rt, WorkArea& area, Screen& screen);
// The live window: six tracks stored, switched, panned, mixed, muted and soloed while the song
// plays (after the sequencer and the effects).
void BuildLive(WorkArea& area, Screen& screen);
// The help window, the first-run tour and the quick tips (above every window and dialog, so
// after the other builders) and the start-up speed probe.
void BuildHelp(engine::Runtime& rt, WorkArea& area, engine::Object& canvas, Screen& screen);
// The dancer's figure (hidden until switched on) and its controls (on and off, dance, idle and
// turn), laid out in `controls` from `at` (bottom left) over 284 x 96 units.
void BuildDancer(engine::Runtime& rt, engine::Object& controls, engine::Vec2 at, Screen& screen);

}  // namespace screen
