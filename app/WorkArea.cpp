#include "app/WorkArea.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "app/HelpPanel.h"
#include "app/ScreenParts.h"
#include "app/WorkAreaDialogs.h"
#include "app/WorkAreaStatus.h"
#include "engine/core/Runtime.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "workspace/AppControls.h"
#include "workspace/SizeAdjust.h"
#include "workspace/SpaceManager.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

constexpr float kDockButtonWidth = 180;  // the widest a dock button grows, with few windows
// The dock bar's order, by window name; a window missing here follows, in the order it was added.
// A new window takes one line here; the bar shows a button only for a window that exists, and
// its buttons narrow to share the bar's width (twelve still read whole at 150 units each).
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
    "Help Window",
    "Autotune Window",
    "Live Window",
};
constexpr float kDockGap = 8;
// The status line's place in the top bar.
constexpr engine::Rect kStatusLine{1106, 2, 806, 48};
constexpr float kPlaceGap = 8;  // between a window put in a free place and its neighbours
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
    // The help shows in front, over whatever covered the window.
    f.bar.FindChild(spec.name + " Help")->GetComponent<engine::Button>()->OnClick().AddListener([&w, docked = spec.docked] {
        if constexpr (std::is_same_v<Window, WindowController>) {
            if (docked && w.active) w.Move2Front();
        } else {
            (void)docked;  // a 3D window comes forward by its own help
        }
        w.HelpButton(true);
    });
    f.help.FindChild(spec.name + " Close Help")->GetComponent<engine::Button>()->OnClick().AddListener([&w] { w.HelpButton(false); });
}

}  // namespace

// The docked windows and the order dock presses opened them in.
struct WorkArea::Placing {
    struct Entry {
        engine::Object* window;
        WindowController* flat;  // one of the two
        Window3D* space;
        engine::Rect setUp;
    };
    std::vector<Entry> windows;
    std::vector<const engine::Object*> opened;

    // Where an open window stands on the canvas (where it is going, while it opens); nothing
    // for a closed one.
    std::optional<engine::Rect> OpenRect(const Entry& e) const {
        if (e.flat) {
            if (!e.flat->active || !e.flat->show) return std::nullopt;
            const engine::Vec2 c = e.flat->show->WorldPivot();
            const engine::Vec3 k = e.flat->show->transform.localScale;
            const float w = e.window->rect.sizeDelta.x * k.x, h = e.window->rect.sizeDelta.y * k.y;
            return engine::Rect{c.x - w / 2, c.y - h / 2, w, h};
        }
        if (!e.space || !e.space->active) return std::nullopt;
        if (!e.space->moving && e.space->rectTrans) {
            const engine::Rect r = e.space->rectTrans->WorldRect();
            auto a = engine::UiInput::RectPointToScreen(*e.space->rectTrans, r.Min());
            auto b = engine::UiInput::RectPointToScreen(*e.space->rectTrans, r.Max());
            if (a && b) return engine::Rect{std::min(a->x, b->x), std::min(a->y, b->y), std::abs(b->x - a->x), std::abs(b->y - a->y)};
        }
        return e.setUp;
    }

    void Place(const Entry& opening) {
        std::vector<engine::Rect> open;
        for (const Entry& e : windows)
            if (e.window != opening.window)
                if (auto r = OpenRect(e)) open.push_back(*r);
        std::optional<engine::Rect> last;
        for (auto it = opened.rbegin(); it != opened.rend() && !last; ++it)
            for (const Entry& e : windows)
                if (e.window == *it && e.window != opening.window)
                    if (auto r = OpenRect(e)) last = r;
        engine::Object& show = *opening.flat->show;
        const engine::Vec2 c = show.WorldPivot();
        const float w = opening.window->rect.sizeDelta.x * show.transform.localScale.x;
        const float h = opening.window->rect.sizeDelta.y * show.transform.localScale.y;
        const engine::Rect at = FreePlace({c.x - w / 2, c.y - h / 2, w, h}, open, last ? &*last : nullptr);
        show.SetWorldPivot(at.Center());
        std::erase(opened, opening.window);
        opened.push_back(opening.window);
    }
};

namespace {

engine::Rect Clamped(engine::Rect r) {
    const engine::Rect& room = kWindowRoom;
    r.x = r.w >= room.w ? room.x : std::clamp(r.x, room.x, room.x + room.w - r.w);
    r.y = r.h >= room.h ? room.y + room.h - r.h : std::clamp(r.y, room.y, room.y + room.h - r.h);
    return r;
}

bool Covers(const engine::Rect& a, const engine::Rect& b) {
    const float inX = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float inY = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return inX > 0.5f && inY > 0.5f;
}

}  // namespace

engine::Rect WorkArea::FreePlace(const engine::Rect& wanted, const std::vector<engine::Rect>& open,
                                 const engine::Rect* last) {
    auto covered = [&open](const engine::Rect& r) {
        return std::count_if(open.begin(), open.end(), [&r](const engine::Rect& o) { return Covers(r, o); });
    };
    const engine::Rect here = Clamped(wanted);
    if (covered(here) == 0) return here;
    // Places beside the room's edges and beside each open window, on both axes.
    const engine::Rect& room = kWindowRoom;
    std::vector<float> xs = {here.x, room.x + kPlaceGap, room.x + room.w - kPlaceGap - wanted.w};
    std::vector<float> ys = {here.y, room.y + kPlaceGap, room.y + room.h - kPlaceGap - wanted.h};
    for (const engine::Rect& o : open) {
        xs.insert(xs.end(), {o.x, o.x + o.w + kPlaceGap, o.x - kPlaceGap - wanted.w, o.x + o.w - wanted.w});
        ys.insert(ys.end(), {o.y, o.y + o.h + kPlaceGap, o.y - kPlaceGap - wanted.h, o.y + o.h - wanted.h});
    }
    std::optional<engine::Rect> best;
    float bestDistance = 0;
    for (float x : xs)
        for (float y : ys) {
            const engine::Rect r = Clamped({x, y, wanted.w, wanted.h});
            if (covered(r) != 0) continue;
            const float dx = r.x - here.x, dy = r.y - here.y, d = dx * dx + dy * dy;
            if (!best || d < bestDistance) {
                best = r;
                bestDistance = d;
            }
        }
    if (best) return *best;
    if (!last) return here;
    // No free place: one title bar lower and to the right of the last window, its title bar in
    // sight; from the room's top left again when that would run off the canvas.
    const float top = last->y + last->h - kTitleBarHeight;
    engine::Rect r = Clamped({last->x + kTitleBarHeight, top - wanted.h, wanted.w, wanted.h});
    if (r.y + r.h > top + 0.5f || r.x < last->x + kTitleBarHeight - 0.5f)
        r = Clamped({room.x + kPlaceGap, room.y + room.h - wanted.h, wanted.w, wanted.h});
    return r;
}

WorkArea::WorkArea(engine::Runtime& rt, engine::Object& canvas, AppControls& gc)
    : rt_(rt),
      gc_(gc),
      topBar_(Panel(canvas, "Top Bar", kTopBar, kPanel)),
      windows_(rt.CreateObject("Work Area", &canvas)),
      poses_(rt.CreateObject("Window Poses", &canvas)),
      dockBar_(Panel(canvas, "Dock Bar", kDockBar, kPanel)),
      dialogs_(rt.CreateObject("Dialogs", &canvas)),
      placing_(std::make_shared<Placing>()) {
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
    dialogKeys_->Add({&dialog, nullptr, std::move(confirm), std::move(cancel), field});
}

void WorkArea::DialogKeys(engine::Object& panel, std::function<void()> confirm, std::function<void()> cancel) {
    if (!dialogKeys_) dialogKeys_ = &dialogs_.AddComponent<::DialogKeys>();
    dialogKeys_->Add({nullptr, &panel, std::move(confirm), std::move(cancel), nullptr});
}

int WorkArea::DockPlace(const std::string& window) const {
    int place = 0;
    for (const char* name : kDockOrder) {
        if (window == name) return place;
        if (std::any_of(docks_.begin(), docks_.end(), [name](const Dock& d) { return d.window == name; })) ++place;
    }
    // Not in the table: after every window that is, in the order added.
    for (const Dock& d : docks_) {
        if (d.window == window) return place;
        if (std::none_of(std::begin(kDockOrder), std::end(kDockOrder), [&d](const char* name) { return d.window == name; })) ++place;
    }
    return place;
}

engine::Rect WorkArea::DockRect(int place, int count) {
    const float width = std::min(kDockButtonWidth, (kDockBar.w - kDockGap) / static_cast<float>(std::max(count, 1)) - kDockGap);
    const float x = kDockGap + (width + kDockGap) * static_cast<float>(place);
    return {x, 4, width, kDockBar.h - 8};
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
        placing_->windows.push_back({&window, &wc, nullptr, spec.rect});
        wc.placeOnOpen = [placing = placing_, entry = placing_->windows.back()] { placing->Place(entry); };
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
    placing_->windows.push_back({&window, nullptr, &w3, spec.rect});
    AddDockButton(spec, [&w3] { w3.DockButton(); }, window, hide, true);
    return {w3, frame.content};
}

void WorkArea::Finish(const std::vector<std::string>& openAtStart) {
    // Every window is known now: the buttons take their places on the dock bar, and each closed
    // window parks on its own button.
    for (const Dock& d : docks_) {
        const int place = DockPlace(d.window);
        const engine::Rect dock = DockRect(place, static_cast<int>(docks_.size()));
        engine::PlaceAt(*d.button, dock);
        // The label narrows with its button.
        if (auto* label = d.button->GetComponentInChildren<engine::Text>()) label->SetFontSize(dock.w < 170 ? 18.0f : 20.0f);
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
    // A list opened in a window behind another would open under the front one: the window
    // comes to the front first, as its help does.
    for (const Placing::Entry& e : placing_->windows) {
        if (!e.flat) continue;
        WindowController* w = e.flat;
        for (engine::Dropdown* list : e.window->GetComponentsInChildren<engine::Dropdown>())
            list->OnShow().AddListener([w] {
                if (w->active && (!w->gc || w->gc->activeWindow != w->GetObject().Name())) w->Move2Front();
            });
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

void GrowWindowDown(WindowController& window, float by) {
    engine::Object& o = window.GetObject();
    // The pivot is the middle: the window's bottom goes down by `by` when it grows by `by` and its
    // middle goes down half that; what it holds, placed from its bottom, goes up by `by` to stay.
    o.rect.sizeDelta.y += by;
    for (int i = 0; i < o.ChildCount(); ++i) o.Child(i)->rect.anchoredPosition.y += by;
    const engine::Vec2 down{0, by * o.transform.localScale.y / 2};
    o.SetWorldPivot(o.WorldPivot() - down);
    if (window.show) window.show->SetWorldPivot(window.show->WorldPivot() - engine::Vec2{0, by * window.show->transform.localScale.y / 2});
}

}  // namespace screen
