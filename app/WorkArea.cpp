#include "app/WorkArea.h"

#include <algorithm>
#include <cmath>

#include "app/HelpPanel.h"
#include "app/ScreenParts.h"
#include "app/WorkAreaDialogs.h"
#include "app/WorkAreaStatus.h"
#include "engine/core/Runtime.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "workspace/AppControls.h"
#include "workspace/SizeAdjust.h"
#include "workspace/SpaceManager.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

constexpr float kDockButtonWidth = 180;
// The dock bar's order, by window name; a window missing here follows, in the order it was added.
// A new window takes one line here; the bar shows a button only for a window that exists, and
// has room for ten.
constexpr const char* kDockOrder[] = {
    "Sequencer Window",
    "Note Window",
    "Tools Window",
    "Pattern Window",
    "Genre Window",
    "Effects Window",
    "Record",
    "File Browser",
    "Timeline Window",
};
constexpr float kDockGap = 8;
// The status line's place in the top bar.
constexpr engine::Rect kStatusLine{1106, 2, 806, 48};
// How far in front of the camera a 3D window stands open: there one canvas unit of the window
// is one unit on the screen, and a title-bar drag moves it about as far as a flat window's.
constexpr float kSpaceDepth = 0.9f;

// Pivot in the middle, so that a window scales about its centre.
void PlaceCentred(engine::Object& o, const engine::Rect& r) {
    o.rect.anchorMin = o.rect.anchorMax = {0, 0};
    o.rect.pivot = {0.5f, 0.5f};
    o.rect.anchoredPosition = r.Center();
    o.rect.sizeDelta = {r.w, r.h};
}

// Opens the windows when the screen starts, after every window has begun its slide to its hide
// pose; the last one opened is in front.
class OpenAtStart : public engine::Component {
public:
    std::vector<std::function<void()>> presses;

protected:
    void Start() override {
        for (auto& press : presses) press();
    }
};

// A window's title bar (its title, its scale slider, its help button), its content and its help
// panel, which covers the content while it is shown.
struct WindowFrame {
    engine::Object& bar;
    engine::Slider& scale;
    engine::Object& content;
    engine::Object& help;
};

WindowFrame Frame(engine::Object& window, const WindowSpec& spec) {
    const float w = spec.rect.w, h = spec.rect.h;
    engine::Object& bar = Panel(window, spec.name + " Title Bar", {0, h - kTitleBarHeight, w, kTitleBarHeight}, kTitle);
    Label(bar, spec.name + " Title", {12, 0, w - 320, kTitleBarHeight}, spec.title, 22).SetRaycastTarget(false);
    engine::Slider& scale = engine::MakeSlider(bar, spec.name + " Scale", {w - 250, 8, 170, kTitleBarHeight - 16}, 0.5f, 1.3f, 1);
    engine::Button& help = engine::MakeButton(bar, spec.name + " Help", {w - 64, 3, 56, kTitleBarHeight - 6}, "?");
    // The one glyph of the button fills it, so that it reads as "?" on a small display too.
    if (auto* mark = help.GetObject().GetComponentInChildren<engine::Text>()) mark->SetFontSize(kTitleBarHeight - 10);
    engine::Object& content = Panel(window, spec.name + " Content", {0, 0, w, h - kTitleBarHeight}, {0, 0, 0, 0});
    content.GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The help covers the content: its text wraps at the window's width and scrolls above the
    // button that closes it when it is longer than the window.
    const float room = h - kTitleBarHeight;
    engine::Object& helpPanel = Panel(window, spec.name + " Help Panel", {0, 0, w, room}, {0.08f, 0.09f, 0.11f, 1});
    engine::Button& close = engine::MakeButton(helpPanel, spec.name + " Close Help", {12, 6, 160, 38}, "Close help");
    if (auto* label = close.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(20);
    engine::ScrollRect& view = engine::MakeScrollView(helpPanel, spec.name + " Help View", {12, 50, w - 24, room - 56}, 0);
    view.GetObject().GetComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    engine::Text& text =
        engine::MakeText(*view.Content(), spec.name + " Help Text", {0, 0, w - 24, 0}, spec.help, 22, kLabel);
    text.GetObject().rect.Stretch();
    text.SetAlignment(engine::TextAnchor::UpperLeft);
    // Never shortened with "…": the view clips what is scrolled away.
    text.SetOverflow(engine::TextOverflow::Overflow);
    HelpPanel& fit = helpPanel.AddComponent<HelpPanel>();
    fit.text = &text;
    fit.view = &view;
    fit.scrollbar = view.GetObject().FindChild("Scrollbar");
    helpPanel.SetActive(false);
    return {bar, scale, content, helpPanel};
}

// The title bar's slider scales the window; "?" and "Close help" show and hide its help.
template <class Window>
void BindFrame(const WindowFrame& f, const WindowSpec& spec, Window& w) {
    w.helpInfo = &f.help;
    f.scale.OnValueChanged().AddListener([&w](float v) { w.Scale(v); });
    f.bar.FindChild(spec.name + " Help")->GetComponent<engine::Button>()->OnClick().AddListener([&w] { w.HelpButton(true); });
    f.help.FindChild(spec.name + " Close Help")->GetComponent<engine::Button>()->OnClick().AddListener([&w] { w.HelpButton(false); });
}

}  // namespace

WorkArea::WorkArea(engine::Runtime& rt, engine::Object& canvas, AppControls& gc)
    : rt_(rt),
      gc_(gc),
      topBar_(Panel(canvas, "Top Bar", kTopBar, kPanel)),
      windows_(rt.CreateObject("Work Area", &canvas)),
      poses_(rt.CreateObject("Window Poses", &canvas)),
      dockBar_(Panel(canvas, "Dock Bar", kDockBar, kPanel)),
      dialogs_(rt.CreateObject("Dialogs", &canvas)) {
    engine::PlaceAt(windows_, {0, 0, 1920, 1080});
    engine::PlaceAt(dialogs_, {0, 0, 1920, 1080});
    engine::PlaceAt(poses_, {0, 0, 1920, 1080});

    // The status line stands over the right part of the bar (the glitch and pattern controls)
    // while it shows, on a panel of its own so that nothing shows through its words.
    engine::Object& line = Panel(topBar_, "Status Line", kStatusLine, kTitle);
    engine::Text& text = Label(line, "Status Text", {16, 0, kStatusLine.w - 32, kStatusLine.h}, "", 22);
    text.SetRaycastTarget(false);
    line.SetActive(false);
    status_ = &topBar_.AddComponent<StatusLine>();
    status_->line = &line;
    status_->text = &text;
    // A tap on it puts the controls below back at once.
    line.AddComponent<engine::PointerEvents>().OnClick().AddListener(
        [status = status_](const engine::PointerEventData&) { status->Dismiss(); });
    gc_.onStatus = [status = engine::Weak<StatusLine>(status_)](const std::string& message, bool isError) {
        if (status) status->Show(message, isError);
    };
}

void WorkArea::StatusWaitsFor(engine::Object& cover) { status_->cover = &cover; }

void WorkArea::DialogKeys(WindowController& dialog, std::function<void()> confirm, std::function<void()> cancel,
                          engine::InputField* field) {
    if (!dialogKeys_) dialogKeys_ = &dialogs_.AddComponent<::DialogKeys>();
    dialogKeys_->Add({&dialog, std::move(confirm), std::move(cancel), field});
}

int WorkArea::DockPlace(const std::string& window) const {
    int place = 0;
    for (const char* name : kDockOrder) {
        if (window == name) return place;
        if (std::any_of(docks_.begin(), docks_.end(), [name](const Dock& d) { return d.window == name; })) ++place;
    }
    // Not in the table: after every window that exists.
    return static_cast<int>(docks_.size());
}

engine::Rect WorkArea::DockRect(int place) {
    const float x = kDockGap + (kDockButtonWidth + kDockGap) * static_cast<float>(place);
    return {x, 4, kDockButtonWidth, kDockBar.h - 8};
}

void WorkArea::AddDockButton(const WindowSpec& spec, std::function<void()> press, engine::Object& window,
                             engine::Object& hide, bool inSpace) {
    engine::Button& b = engine::MakeButton(dockBar_, "Dock " + spec.title, {0, 0, kDockButtonWidth, kDockBar.h - 8}, spec.title);
    if (auto* label = b.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(20);
    b.OnClick().AddListener(press);
    docks_.push_back({spec.name, &b.GetObject(), std::move(press), &window, &hide, inSpace});
}

WorkAreaWindow<WindowController> WorkArea::AddWindow(const WindowSpec& spec) {
    // A dialog stands above every window: it asks something of whatever is in front.
    engine::Object& window = Panel(spec.docked ? windows_ : dialogs_, spec.name, spec.rect, kWindow);
    PlaceCentred(window, spec.rect);
    const WindowFrame frame = Frame(window, spec);

    // Open where the set-up put it; closed, small on its dock button.
    engine::Object& show = rt_.CreateObject(spec.name + " Show", &poses_);
    PlaceCentred(show, spec.rect);
    engine::Object& hide = rt_.CreateObject(spec.name + " Hide", &poses_);  // placed by Finish

    WindowController& wc = window.AddComponent<WindowController>();
    wc.gc = &gc_;
    wc.show = &show;
    wc.hide = &hide;
    BindFrame(frame, spec, wc);
    frame.bar.AddComponent<engine::PointerEvents>().OnDragged().AddListener(
        [&wc](const engine::PointerEventData& e) { wc.OnDrag(e); });
    titleBarSliders_.push_back(&frame.scale);
    if (spec.docked) {
        AddDockButton(spec, [&wc] { wc.DockButton(); }, window, hide, false);
    } else {
        PlaceCentred(hide, {spec.rect.x, -spec.rect.h - 40, spec.rect.w, spec.rect.h});
        undocked_.push_back({spec.name, nullptr, [&wc] { wc.DockButton(); }, &window, &hide, false});
    }
    return {wc, frame.content};
}

engine::Object& WorkArea::Space() {
    if (space_) return *space_;
    engine::Object& camera = rt_.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    // The turn a window takes while it rides with the camera: square to the view.
    rt_.CreateObject("Camera View", &camera);
    space_ = &rt_.CreateObject("Space");
    space_->AddComponent<SpaceManager>();
    return *space_;
}

WorkAreaWindow<Window3D> WorkArea::Add3DWindow(const WindowSpec& spec) {
    engine::Object& space = Space();
    const engine::Camera* cam = engine::Camera::Main(rt_);
    // One canvas unit at the open depth is one unit on the screen.
    const float unit = 2 * kSpaceDepth * std::tan(cam->FieldOfView() * 0.5f * 3.14159265f / 180) / 1080;
    const engine::Vec2 c = spec.rect.Center();

    engine::Object& show = rt_.CreateObject(spec.name + " Show");
    show.transform.localPosition = cam->ScreenToWorldPoint({c.x, c.y, kSpaceDepth});
    engine::Object& hide = rt_.CreateObject(spec.name + " Hide");  // placed by Finish
    engine::Object& window = rt_.CreateObject(spec.name, &space);
    engine::Object& canvasObject = rt_.CreateObject(spec.name + " Canvas", &window);
    canvasObject.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
    canvasObject.rect.pivot = {0.5f, 0.5f};
    canvasObject.rect.sizeDelta = {spec.rect.w, spec.rect.h};
    canvasObject.transform.localScale = {unit, unit, unit};
    engine::Object& panel = Panel(canvasObject, spec.name + " Panel", {0, 0, spec.rect.w, spec.rect.h}, kWindow);
    PlaceCentred(panel, {0, 0, spec.rect.w, spec.rect.h});
    const WindowFrame frame = Frame(panel, spec);

    Window3D& w3 = window.AddComponent<Window3D>();
    w3.gc = &gc_;
    w3.rectTrans = &panel;
    w3.show = &show;
    w3.hide = &hide;
    w3.tools = &space;
    w3.scaleSli = &frame.scale;
    // Slow enough that the turn (50 degrees per unit of movement) ends with the slide.
    w3.speedShowPosition = w3.speedHidePosition = 2.5f;
    w3.speedShowScale = 2;
    w3.PrepareScaleSlider();
    BindFrame(frame, spec, w3);
    // Held, the window rides with the camera; dragged, it moves in its space.
    auto& events = frame.bar.AddComponent<engine::PointerEvents>();
    events.OnDown().AddListener([&w3](const engine::PointerEventData&) { w3.TitleBarDown(); });
    events.OnUp().AddListener([&w3](const engine::PointerEventData&) { w3.TitleBarUp(); });
    events.OnDragged().AddListener([&w3](const engine::PointerEventData& e) { w3.OnDrag(e); });
    AddDockButton(spec, [&w3] { w3.DockButton(); }, window, hide, true);
    return {w3, frame.content};
}

void WorkArea::Finish(const std::vector<std::string>& openAtStart) {
    // Every window is known now: the buttons take their places on the dock bar, and each closed
    // window parks on its own button.
    for (const Dock& d : docks_) {
        const int place = DockPlace(d.window);
        const engine::Rect dock = DockRect(place);
        engine::PlaceAt(*d.button, dock);
        if (!d.inSpace) {
            // Closed, small on its button.
            PlaceCentred(*d.hide, dock);
            d.hide->transform.localScale = {0.05f, 0.05f, 1};
            continue;
        }
        // Closed, it stands farther off below its button, out of sight, turned away and small;
        // it starts there.
        const engine::Camera* cam = engine::Camera::Main(rt_);
        d.hide->transform.localPosition = cam->ScreenToWorldPoint({dock.Center().x, -80, kSpaceDepth * 2.2f});
        d.hide->transform.localRotation = engine::Quat::Euler(20, 50, 0);
        d.hide->transform.localScale = {0.3f, 0.3f, 0.3f};
        d.windowObject->transform = d.hide->transform;
    }
    // The buttons in the bar's order among its children too, as they read left to right.
    for (int place = 0; place < static_cast<int>(docks_.size()); ++place)
        for (const Dock& d : docks_)
            if (DockPlace(d.window) == place) d.button->SetSiblingIndex(place);
    engine::Object& starter = rt_.CreateObject("Work Area Start");
    starter.AddComponent<SizeAdjust>().titleBarSliders = titleBarSliders_;
    OpenAtStart& open = starter.AddComponent<OpenAtStart>();
    for (const std::string& name : openAtStart) {
        for (const Dock& d : docks_)
            if (d.window == name) open.presses.push_back(d.press);
        for (const Dock& d : undocked_)
            if (d.window == name) open.presses.push_back(d.press);
    }
}

}  // namespace screen
