#pragma once
// The work area: the windows that hold the app's tools, each with a title bar (drag it to move
// the window, the slider scales it, "?" shows its help) and a button on the dock bar that opens
// it in front, brings it to the front or closes it. The top bar above it holds the transport.
//
// A builder adds its window with one call, AddWindow (flat) or Add3DWindow (standing in the 3D
// scene), and puts its panels into the returned content; the dock bar gets the window's button
// in the order of its table (WorkArea.cpp), so only windows that exist have a button; the buttons
// share the bar's width, so that it holds every window. After every
// builder has run, Finish starts the windows: the title-bar sliders take their start scale from
// the screen's shape and the windows named there open, the last one in front.
//
// A window that a dock press opens stays where it stood when that place covers no open window;
// else it moves to the nearest place on the canvas that covers none, and when there is no such
// place, it cascades from the window opened last (one title bar lower and to the right), so that
// the title bar below stays in sight.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class InputField;
class Runtime;
class Slider;
}  // namespace engine

class AppControls;
class DialogKeys;
class StatusLine;
class Window3D;
class WindowController;

namespace screen {

// The canvas's bands: the top bar, the work area between, the dock bar at the bottom.
inline constexpr engine::Rect kTopBar{0, 1028, 1920, 52};
inline constexpr engine::Rect kDockBar{0, 0, 1920, 50};
inline constexpr float kTitleBarHeight = 36;
// Where windows may stand: the canvas between the dock bar and the top bar.
inline constexpr engine::Rect kWindowRoom{0, kDockBar.h, 1920, kTopBar.y - kDockBar.h};

struct WindowSpec {
    std::string name;   // the object name, which activeWindow holds while it is in front
    std::string title;  // the title bar's and the dock button's text
    engine::Rect rect;  // where it stands open on the canvas, title bar included
    std::string help;   // the text of its help panel
    // Whether the dock bar has a button for it (a 3D window always has one). A dialog that its
    // own buttons open and close (through WorkAreaButton) has none; closed, it waits below the
    // canvas, out of sight.
    bool docked = true;
};

template <class Controller>
struct WorkAreaWindow {
    Controller& controller;
    engine::Object& content;  // below the title bar, (0, 0) at its bottom left
};

class WorkArea {
public:
    WorkArea(engine::Runtime& rt, engine::Object& canvas, AppControls& gc);

    engine::Object& TopBar() { return topBar_; }
    // The top bar's status line ("Status Line", its text "Status Text"), which shows what the
    // controller's ShowStatus says. `cover` (the loading screen) holds a message back while it
    // covers the screen.
    void StatusWaitsFor(engine::Object& cover);
    WorkAreaWindow<WindowController> AddWindow(const WindowSpec& spec);
    WorkAreaWindow<Window3D> Add3DWindow(const WindowSpec& spec);
    // Return and Escape for a dialog (a window without a dock button): `confirm` and `cancel`
    // run for the one opened last; `field`, when given, takes the caret when the dialog opens.
    void DialogKeys(WindowController& dialog, std::function<void()> confirm, std::function<void()> cancel,
                    engine::InputField* field = nullptr);
    // The same for a question panel over the screen, which asks while it is active.
    void DialogKeys(engine::Object& panel, std::function<void()> confirm, std::function<void()> cancel);
    // Opens the named windows in this order when the screen starts (the last ends in front).
    void Finish(const std::vector<std::string>& openAtStart);

    // Where a window of this size opens among the open windows (canvas rectangles), near where it
    // would stand: see above. `last` is the window opened last, if any is still open.
    static engine::Rect FreePlace(const engine::Rect& wanted, const std::vector<engine::Rect>& open,
                                  const engine::Rect* last);
    // Where the dock bar shows button `place` of `count`.
    static engine::Rect DockRect(int place, int count);

private:
    struct Dock {
        std::string window;
        engine::Object* button;
        std::function<void()> press;
        engine::Object* windowObject;
        engine::Object* hide;
        bool inSpace;
    };
    // A window's place on the dock bar among the windows added so far.
    int DockPlace(const std::string& window) const;
    void AddDockButton(const WindowSpec& spec, std::function<void()> press, engine::Object& window,
                       engine::Object& hide, bool inSpace);
    engine::Object& Space();

    engine::Runtime& rt_;
    AppControls& gc_;
    engine::Object& topBar_;
    engine::Object& windows_;  // the flat windows, siblings in drawing order
    engine::Object& poses_;
    engine::Object& dockBar_;
    engine::Object& dialogs_;  // the windows without a dock button, above the others
    StatusLine* status_ = nullptr;
    ::DialogKeys* dialogKeys_ = nullptr;
    engine::Object* space_ = nullptr;  // the 3D windows, made with the first of them
    std::vector<engine::Slider*> titleBarSliders_;
    std::vector<Dock> docks_;
    std::vector<Dock> undocked_;  // windows without a button: opened at start only if named
    // The docked windows, for the placing of each one that opens; shared with the presses, which
    // outlive the work area's builder.
    struct Placing;
    std::shared_ptr<Placing> placing_;
};

// The window grows (or shrinks, by < 0) at its bottom edge by `by` canvas units of its own size,
// its title bar and everything in it staying where they are on the screen.
void GrowWindowDown(WindowController& window, float by);

}  // namespace screen
