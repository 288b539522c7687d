/*
 * Turns injected pointer, key and text input into events on objects and into state that can be
 * polled. The injection methods just queue; ProcessFrame drains the queue in arrival order and
 * passes each entry to a Handle method. For pointers, these run HitTest, climb from the hit to an
 * object that takes the event kind and deliver through Send, while PointerState remembers press,
 * drag and hover between entries. Keys and text edit the selected InputField while it is focused.
 * Handlers may change the scene between events, so remembered targets are held as Weak.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// --- hit testing -----------------------------------------------------------------------------------

bool IsHitTarget(const Object& o) {
    // One enabled raycast graphic or one enabled pointer handler is enough, so a handler without a
    // graphic still takes hits over its rectangle.
    for (Component* c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->RaycastTarget()) return true;
        if (dynamic_cast<PointerHandler*>(c)) return true;
    }
    return false;
}

bool HasMask(const Object& o) {
    auto* m = o.GetComponent<RectMask>();
    return m && m->Enabled();
}

// The topmost hit under `p` (a world-rect point) in the subtree of `o`: later siblings first,
// children before their parent.
Object* HitIn(Object& o, Vec2 p, bool isRoot) {
    if (!o.ActiveSelf()) return nullptr;
    if (!isRoot && o.GetComponent<Canvas>()) return nullptr;  // a canvas of its own
    Rect r = o.WorldRect();
    // A mask cuts off the whole subtree. Without one, children that stick out of their parent can
    // still be hit, which is why this object's own rectangle is tested after them.
    if (HasMask(o) && !r.Contains(p)) return nullptr;
    for (int i = o.ChildCount() - 1; i >= 0; --i)
        if (Object* hit = HitIn(*o.Child(i), p, false)) return hit;
    if (r.Contains(p) && IsHitTarget(o)) return &o;
    return nullptr;
}

std::vector<Canvas*> ActiveCanvases(Runtime& rt, RenderMode mode) {
    std::vector<Canvas*> out;
    for (Canvas* c : rt.Root().GetComponentsInChildren<Canvas>())
        if (c->Mode() == mode && c->IsActiveAndEnabled()) out.push_back(c);
    // Hit order: highest sorting order first; among equals, the one drawn last first.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    // Canvases A, B, C found in that order with sorting orders 0, 5, 0 sort to A, C, B and reverse
    // to B, C, A. A stable sort in descending order would instead leave A ahead of C.
    std::reverse(out.begin(), out.end());
    return out;
}

// A point of a world-space canvas's plane (local coordinates) as a world-rect point.
Vec2 PlaneToRect(const Object& canvas, Vec3 local) {
    // Canvas-local points are relative to the pivot and unscaled, while HitIn compares against
    // WorldRect. With the pivot at (400, 300) and a scale of 2, local (10, 5) becomes (420, 310).
    return canvas.WorldPivot() + canvas.WorldScale2D() * Vec2{local.x, local.y};
}

// --- dispatch ----------------------------------------------------------------------------------------

bool Handles(const Object& o, PointerKinds kinds) {
    for (Component* c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        // Sharing one kind is enough, so callers can ask for several at once, such as Tap or
        // Click.
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && (h->HandledPointerKinds().bits & kinds.bits) != 0) return true;
    }
    return false;
}

// Climbs from the hit object to the nearest one that takes one of the kinds: a press on a label
// inside a button reaches the button when the label handles nothing itself.
Object* FindHandler(Object* from, PointerKinds kinds) {
    for (Object* o = from; o; o = o->Parent())
        if (o->ActiveInHierarchy() && Handles(*o, kinds)) return o;
    return nullptr;
}

void Send(Object* target, PointerKind kind, PointerEventData e) {
    // Checked here so that callers can pass null, or an object that an earlier handler has
    // switched off or begun to destroy.
    if (!target || !target->ActiveInHierarchy() || target->IsBeingDestroyed()) return;
    e.target = target;
    for (Component* c : target->Components()) {
        // Tested afresh for each component, so a handler that disables a later component on the
        // same object keeps the event from it.
        if (!c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !h->HandledPointerKinds().Has(kind)) continue;
        switch (kind) {
            case PointerKind::Down: h->OnPointerDown(e); break;
            case PointerKind::Up: h->OnPointerUp(e); break;
            case PointerKind::Tap: h->OnPointerTap(e); break;
            case PointerKind::Click: h->OnPointerClick(e); break;
            case PointerKind::Enter: h->OnPointerEnter(e); break;
            case PointerKind::Exit: h->OnPointerExit(e); break;
            case PointerKind::BeginDrag: h->OnBeginDrag(e); break;
            case PointerKind::Drag: h->OnDrag(e); break;
            case PointerKind::EndDrag: h->OnEndDrag(e); break;
            case PointerKind::Scroll: h->OnScroll(e); break;
        }
    }
}

// Finds the nearest active selectable even if it is not interactable. HandleDown tests that
// afterwards, so pressing a non-interactable control clears the selection instead of selecting
// something further up.
Selectable* SelectableIn(Object* from) {
    for (Object* o = from; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) continue;
        for (Component* c : o->Components())
            if (auto* s = dynamic_cast<Selectable*>(c); s && s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

}  // namespace

// One injected input waiting for ProcessFrame. The injection methods fill it by position, so the
// order of the fields must match their braces. The text is an owned string, because the view given
// to TextInput need not outlive that call.
struct UiInput::Queued {
    enum Kind { Down, Move, Up, Scroll, Text, KeyDown, KeyUp } kind;
    int id = 0;
    Vec2 position;
    Vec2 amount;
    std::string text;
    KeyCode key = KeyCode::A;
    KeyMods mods;
    bool repeat = false;
};

// What is remembered about one pointer id between events. HandleUp clears the press and the drag
// but keeps the entry, so the mouse goes on hovering from its last position.
struct UiInput::PointerState {
    int id = 0;
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    Weak<Object> press;  // takes Up, Tap and Click
    Weak<Object> drag;   // takes the drag events
    Weak<Camera> camera;
    Vec3 worldPosition;
    bool eligibleForClick = false;
    bool dragging = false;
    bool movedSincePress = false;
    std::vector<Weak<Object>> hovered;  // the entered objects, the hit one first
};

// Constructor and destructor are defined here because Queued and PointerState are complete only in
// this file, and destroying containers of them needs the full types.
UiInput::UiInput(Runtime& rt) : rt_(rt) {}
UiInput::~UiInput() = default;

// --- injection ---------------------------------------------------------------------------------------

void UiInput::PointerDown(int id, Vec2 p) { queue_.push_back({Queued::Down, id, p, {}, {}, {}, {}, false}); }
void UiInput::PointerMove(int id, Vec2 p) { queue_.push_back({Queued::Move, id, p, {}, {}, {}, {}, false}); }
void UiInput::PointerUp(int id, Vec2 p) { queue_.push_back({Queued::Up, id, p, {}, {}, {}, {}, false}); }
void UiInput::Scroll(Vec2 p, Vec2 amount) { queue_.push_back({Queued::Scroll, kMousePointer, p, amount, {}, {}, {}, false}); }
void UiInput::TextInput(std::string_view utf8) { queue_.push_back({Queued::Text, 0, {}, {}, std::string(utf8), {}, {}, false}); }
void UiInput::KeyDown(KeyCode key, KeyMods mods, bool repeat) {
    queue_.push_back({Queued::KeyDown, 0, {}, {}, {}, key, mods, repeat});
}
void UiInput::KeyUp(KeyCode key) { queue_.push_back({Queued::KeyUp, 0, {}, {}, {}, key, {}, false}); }

void UiInput::SetClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    readClipboard_ = std::move(read);
    writeClipboard_ = std::move(write);
}

// Reading and writing fall back to the internal string separately, each when its own function is
// not set.
std::string UiInput::ClipboardText() const { return readClipboard_ ? readClipboard_() : clipboard_; }

void UiInput::SetClipboardText(const std::string& text) {
    if (writeClipboard_) writeClipboard_(text);
    else clipboard_ = text;
}

// Returns the lowest id from 0 that is not down: with 0 and 2 down it gives 1. A queued Down
// counts only once ProcessFrame has handled it, so two calls before that return the same id.
int UiInput::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (!IsPointerDown(id)) return id;
}

bool UiInput::IsPointerDown(int id) const {
    for (const PointerState& p : pointers_)
        if (p.id == id) return p.down;
    return false;
}

UiInput::PointerState* UiInput::FindState(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Adds an entry when the id is new, which can invalidate references to other entries. Code that
// has run handlers therefore looks its pointer up again.
UiInput::PointerState& UiInput::State(int id) {
    if (PointerState* p = FindState(id)) return *p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

// --- the frame ---------------------------------------------------------------------------------------

void UiInput::ProcessFrame() {
    // Pressed and released last for one frame, so they are cleared before the queue is read. A
    // press and release queued together leave both set and the held flag false.
    primaryPressed_ = primaryReleased_ = false;
    for (KeyState& k : keys_) k.pressed = k.released = false;
    // Fingers that came up last frame are gone; the others start the frame stationary.
    for (size_t i = touches_.size(); i-- > 0;) {
        // The two lists run in parallel by index, so an erase in one needs the same erase in the
        // other. Going backwards keeps the indices still to be visited valid.
        if (touches_[i].phase == TouchPhase::Ended) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchFramePositions_.erase(touchFramePositions_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {};
        // Remembers where the finger started the frame; the delta is taken from here once the
        // queue is drained. A finger at (10, 10) that moves to (14, 10) and then (20, 10) reports
        // one delta of (10, 0).
        touchFramePositions_[i] = touches_[i].position;
    }

    // Handlers may inject more input; it waits for the next frame.
    std::vector<Queued> now;
    now.swap(queue_);
    for (const Queued& q : now) {
        switch (q.kind) {
            case Queued::Down: HandleDown(q.id, q.position); break;
            case Queued::Move: HandleMove(q.id, q.position); break;
            case Queued::Up: HandleUp(q.id, q.position); break;
            case Queued::Scroll: HandleScroll(q.position, q.amount); break;
            case Queued::Text: HandleText(q.text); break;
            case Queued::KeyDown: HandleKeyDown(q.key, q.mods, q.repeat); break;
            case Queued::KeyUp: HandleKeyUp(q.key); break;
        }
    }
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].phase != TouchPhase::Began) touches_[i].deltaPosition = touches_[i].position - touchFramePositions_[i];
}

void UiInput::UpdatePolling(int id, Vec2 pos, int phase) {
    // phase: 0 down, 1 move, 2 up
    if (id >= 0) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
        if (phase == 0) {
            if (it != touches_.end()) {
                // The id can still be listed as Ended when a finger lifts and returns within one
                // frame. The position goes first, because its index is computed from the iterator
                // that the next erase invalidates.
                touchFramePositions_.erase(touchFramePositions_.begin() + (it - touches_.begin()));
                touches_.erase(it);
            }
            touches_.push_back({id, pos, {}, TouchPhase::Began});
            touchFramePositions_.push_back(pos);
            if (primaryFinger_ < 0) primaryFinger_ = id;
        } else if (it != touches_.end()) {
            it->position = pos;
            if (phase == 2) it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
    }
    bool primary = id == kMousePointer || id == primaryFinger_;
    if (!primary) return;
    pointerPosition_ = pos;
    if (phase == 0) {
        primaryHeld_ = true;
        primaryPressed_ = true;
    } else if (phase == 2) {
        primaryHeld_ = false;
        primaryReleased_ = true;
        // No other finger takes over. With fingers 0 and 1 down, lifting 0 leaves 1 out of the
        // primary state; the next finger to come down becomes primary.
        if (id == primaryFinger_) primaryFinger_ = -2;
    }
}

// Compares the objects from the hit up to the root with those entered before. Moving from a label
// in button A to button B, both in panel P, sends Exit to the label and A, then Enter to B, and
// nothing to P. A null hit exits everything.
void UiInput::UpdateHover(PointerState& p, Object* hit) {
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->Parent()) chain.push_back(o);
    std::vector<Object*> old;
    for (auto& w : p.hovered)
        if (Object* o = w.Get()) old.push_back(o);
    PointerEventData e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.hit = hit;
    for (Object* o : old)
        if (std::find(chain.begin(), chain.end(), o) == chain.end()) Send(o, PointerKind::Exit, e);
    for (Object* o : chain)
        if (std::find(old.begin(), old.end(), o) == old.end()) Send(o, PointerKind::Enter, e);
    p.hovered.clear();
    for (Object* o : chain) p.hovered.emplace_back(o);
}

void UiInput::HandleDown(int id, Vec2 pos) {
    // A second Down without an Up first ends the old press where the pointer last was, so its
    // target still gets its Up.
    if (PointerState* prev = FindState(id); prev && prev->down) HandleUp(id, prev->position);
    UpdatePolling(id, pos, 0);
    UiHit hit = HitTest(pos);
    PointerState& p = State(id);
    p.down = true;
    p.position = pos;
    p.pressPosition = pos;
    p.dragging = false;
    p.movedSincePress = false;
    p.eligibleForClick = true;
    p.camera = const_cast<Camera*>(hit.camera);
    p.worldPosition = hit.worldPosition;
    UpdateHover(p, hit.object);

    Selectable* s = SelectableIn(hit.object);
    // Runs before the press is sent, so a text field is already in edit when its Down arrives.
    // Pressing empty space clears the selection and ends a running edit.
    SetSelection(s && s->Interactable() ? &s->GetObject() : nullptr);

    // The press goes to the first object that takes a Down; objects that only take taps or
    // clicks still get their press.
    Object* press = FindHandler(hit.object, PointerKind::Down);
    if (!press) press = FindHandler(hit.object, PointerKind::Tap | PointerKind::Click);
    PointerState& q = State(id);  // SetSelection may have run handlers that added pointers
    q.press = press;
    q.drag = FindHandler(hit.object, PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag);
    PointerEventData e;
    e.pointerId = id;
    e.position = e.pressPosition = pos;
    e.camera = hit.camera;
    e.worldPosition = hit.worldPosition;
    e.hit = hit.object;
    Send(press, PointerKind::Down, e);
}

void UiInput::HandleMove(int id, Vec2 pos) {
    PointerState* ps = FindState(id);
    if (!ps && id != kMousePointer) return;  // a finger that never came down
    PointerState& p = ps ? *ps : State(id);
    Vec2 delta = pos - p.position;
    // A move that goes nowhere sends nothing, so each Drag carries real movement.
    if (delta.x == 0 && delta.y == 0) return;
    p.position = pos;
    UpdatePolling(id, pos, 1);
    if (id != kMousePointer && !p.down) return;
    UiHit hit = HitTest(pos);
    UpdateHover(p, hit.object);
    PointerState& s = State(id);
    if (!s.down) return;

    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = s.pressPosition;
    e.delta = delta;
    e.camera = s.camera.Get();
    e.worldPosition = hit.worldPosition;
    e.hit = hit.object;
    Object* drag = s.drag.Get();
    // With a threshold of 10 and a press at (100, 100), a move to (103, 100) sends no drag event.
    // The next one, to (112, 100), sends BeginDrag and Drag, both with delta (12, 0) and not (9,
    // 0).
    if (drag && !s.dragging && Distance(pos, s.pressPosition) >= kDragThreshold) {
        s.dragging = true;
        e.dragging = true;
        // The first drag step carries the whole movement since the press, so a drag's steps
        // add up to the pointer's path.
        e.delta = pos - s.pressPosition;
        // When a parent takes over the drag, as a scroll view does from a button in it, the
        // pressed object gets its Up now and no Tap or Click later. When both are the same object
        // the press stays, and a release over it still taps.
        if (Object* press = s.press.Get(); press && press != drag) {
            Send(press, PointerKind::Up, e);
            s.eligibleForClick = false;
            s.press = nullptr;
        }
        Send(drag, PointerKind::BeginDrag, e);
    }
    PointerState& after = State(id);
    if (after.dragging) {
        e.dragging = true;
        Send(after.drag.Get(), PointerKind::Drag, e);
    }
}

void UiInput::HandleUp(int id, Vec2 pos) {
    PointerState* ps = FindState(id);
    if (!ps || !ps->down) return;
    // An Up at a new position is first played as a move, so hover and drag catch up and the last
    // Drag comes before EndDrag.
    if (!(pos == ps->position)) HandleMove(id, pos);
    PointerState& p = State(id);
    UpdatePolling(id, pos, 2);
    UiHit hit = HitTest(pos);
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = p.pressPosition;
    e.camera = p.camera.Get();
    e.worldPosition = hit.worldPosition;
    e.hit = hit.object;
    e.dragging = p.dragging;
    Object* press = p.press.Get();
    Object* drag = p.dragging ? p.drag.Get() : nullptr;
    // A tap needs the release to land on the pressed object or a descendant of it, with the press
    // not given up to a drag.
    bool tap = press && p.eligibleForClick && hit.object && (hit.object == press || hit.object->IsDescendantOf(press));
    // The state is cleared before any event goes out, so a handler that asks IsPointerDown gets
    // false. The local copies taken above carry the targets.
    p.down = false;
    p.dragging = false;
    p.press = nullptr;
    p.drag = nullptr;
    // Re-read before each send, because a Tap handler may destroy the object that Up and Click
    // would go to.
    Weak<Object> pressHandle(press), dragHandle(drag);
    if (tap) Send(pressHandle.Get(), PointerKind::Tap, e);
    Send(pressHandle.Get(), PointerKind::Up, e);
    if (tap) Send(pressHandle.Get(), PointerKind::Click, e);
    Send(dragHandle.Get(), PointerKind::EndDrag, e);
    // A finger that leaves the glass leaves what it was over.
    if (id != kMousePointer) UpdateHover(State(id), nullptr);
}

void UiInput::HandleScroll(Vec2 pos, Vec2 amount) {
    UiHit hit = HitTest(pos);
    PointerEventData e;
    e.position = pos;
    e.scrollDelta = amount;
    e.camera = hit.camera;
    e.worldPosition = hit.worldPosition;
    e.hit = hit.object;
    // Goes to the nearest object that takes Scroll, so the wheel over a button inside a scroll
    // view still reaches the view. Hover and press are left as they are.
    Send(FindHandler(hit.object, PointerKind::Scroll), PointerKind::Scroll, e);
}

InputField* UiInput::FocusedField() const {
    Object* o = selection_.Get();
    if (!o) return nullptr;
    auto* f = o->GetComponent<InputField>();
    // Being selected is not enough: a field that has stopped editing takes no text or editing
    // keys.
    return f && f->IsFocused() ? f : nullptr;
}

bool UiInput::WantsTextInput() const { return FocusedField() != nullptr; }

void UiInput::HandleText(const std::string& text) {
    if (InputField* f = FocusedField()) f->Type(text);
}

void UiInput::HandleKeyDown(KeyCode key, KeyMods mods, bool repeat) {
    KeyState& k = keys_[Index(key)];
    // Auto-repeat does not count as a new press, but it does reach EditField, so a held Backspace
    // keeps deleting.
    if (!repeat && !k.held) k.pressed = true;
    k.held = true;
    if (InputField* f = FocusedField()) EditField(*f, key, mods);
}

void UiInput::HandleKeyUp(KeyCode key) {
    KeyState& k = keys_[Index(key)];
    // A release without a known press is ignored, so released is reported just for keys that were
    // held.
    if (!k.held) return;
    k.held = false;
    k.released = true;
}

void UiInput::EditField(InputField& f, KeyCode key, KeyMods mods) {
    if (mods.ctrl) {
        switch (key) {
            case KeyCode::A: f.SelectAll(); break;
            case KeyCode::C:
                if (f.HasSelection()) SetClipboardText(f.SelectedText());
                break;
            case KeyCode::X:
                if (f.HasSelection()) SetClipboardText(f.Cut());
                break;
            case KeyCode::V: f.Type(ClipboardText()); break;
            default: break;
        }
        return;
    }
    // Letters, digits and space arrive as text input; only the editing keys act here.
    constexpr int end = std::numeric_limits<int>::max();  // clamped to the text's end
    switch (key) {
        case KeyCode::Left:
            // With a selection and no shift, the arrow collapses it to its edge and does not step
            // on: for 2 to 5, Left puts the caret at 2 and Right at 5, whichever end the caret was
            // on.
            if (f.HasSelection() && !mods.shift) f.SetCaretPosition(std::min(f.CaretPosition(), f.SelectionAnchor()));
            else f.SetCaretPosition(f.CaretPosition() - 1, mods.shift);
            break;
        case KeyCode::Right:
            if (f.HasSelection() && !mods.shift) f.SetCaretPosition(std::max(f.CaretPosition(), f.SelectionAnchor()));
            else f.SetCaretPosition(f.CaretPosition() + 1, mods.shift);
            break;
        case KeyCode::Home: f.SetCaretPosition(0, mods.shift); break;
        case KeyCode::End: f.SetCaretPosition(end, mods.shift); break;
        case KeyCode::Backspace: f.Backspace(); break;
        case KeyCode::Delete: f.Delete(); break;
        case KeyCode::Return:
        case KeyCode::Escape: SetSelection(nullptr); break;  // the edit ends
        default: break;
    }
}

void UiInput::SetSelection(Object* object) {
    Object* old = selection_.Get();
    if (old == object) return;
    // Stored before the two edit calls, so code run by EndEdit already sees the new selection.
    // Selecting the same object again returned above, so a running edit is not restarted.
    selection_ = object;
    if (old)
        if (auto* f = old->GetComponent<InputField>()) f->EndEdit();
    if (object)
        if (auto* f = object->GetComponent<InputField>()) f->BeginEdit();
}

Touch UiInput::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

std::optional<Pinch> UiInput::GetPinch() const {
    std::vector<const Touch*> down;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) down.push_back(&t);
    // Needs exactly two fingers still down; a third one stops the pinch.
    if (down.size() != 2) return std::nullopt;
    Vec2 a = down[0]->position, b = down[1]->position;
    // Start-of-frame positions are derived from the deltas. Fingers at (100, 0) and (300, 0) with
    // deltas (-10, 0) and (20, 0) were at 110 and 280, so the pinch goes from 170 to 200.
    Vec2 pa = a - down[0]->deltaPosition, pb = b - down[1]->deltaPosition;
    return Pinch{Distance(pa, pb), Distance(a, b)};
}

// --- queries -----------------------------------------------------------------------------------------

UiHit UiInput::HitTest(Vec2 p) const {
    Camera* cam = Camera::Main(rt_);
    const bool haveCamera = cam && cam->IsActiveAndEnabled();
    const Ray ray = haveCamera ? cam->ScreenPointToRay(p) : Ray{};
    if (haveCamera)
        if (auto hit = RaycastColliders(rt_, ray, true)) return {&hit->collider->GetObject(), cam, hit->point};
    for (Canvas* c : ActiveCanvases(rt_, RenderMode::Overlay))
        if (Object* o = HitIn(c->GetObject(), p, true)) return {o, nullptr, {}};
    if (!haveCamera) return {};
    for (Canvas* c : ActiveCanvases(rt_, RenderMode::WorldSpace)) {
        Object& co = c->GetObject();
        auto plane = RaycastLocalPlane(co, ray);
        if (!plane) continue;
        if (Object* o = HitIn(co, PlaneToRect(co, plane->local), true)) return {o, cam, ray.At(plane->distance)};
    }
    if (auto hit = RaycastColliders(rt_, ray)) return {&hit->collider->GetObject(), cam, hit->point};
    return {};
}

// For an overlay, screen points are already world-rect points. For a world-space canvas, the ray
// through the screen point is cut with the canvas's plane; the result is empty without a camera or
// when the ray misses.
std::optional<Vec2> UiInput::ScreenToLocalInRect(const Object& rect, Vec2 screen) {
    Canvas* c = CanvasOf(rect);
    if (!c || c->Mode() == RenderMode::Overlay) return rect.CanvasToLocal(screen);
    Camera* cam = Camera::Main(rect.GetRuntime());
    if (!cam) return std::nullopt;
    const Object& co = c->GetObject();
    auto plane = RaycastLocalPlane(co, cam->ScreenPointToRay(screen));
    if (!plane) return std::nullopt;
    return rect.CanvasToLocal(PlaneToRect(co, plane->local));
}

// The way back from a world-rect point to the screen, using the same steps as the mapping in
// DrawScreen so that the answer matches what is drawn.
std::optional<Vec2> UiInput::RectPointToScreen(const Object& rect, Vec2 p) {
    Canvas* c = CanvasOf(rect);
    if (!c || c->Mode() == RenderMode::Overlay) return p;
    Camera* cam = Camera::Main(rect.GetRuntime());
    if (!cam) return std::nullopt;
    const Object& co = c->GetObject();
    Vec2 local = co.CanvasToLocal(p);
    Vec3 s = cam->WorldToScreenPoint(co.TransformPoint({local.x, local.y, 0}));
    if (s.z <= cam->NearClip()) return std::nullopt;
    return Vec2{s.x, s.y};
}

std::optional<Vec2> UiInput::ScreenCenterOf(const Object& object) {
    if (CanvasOf(object)) return RectPointToScreen(object, object.WorldRect().Center());
    Camera* cam = Camera::Main(object.GetRuntime());
    if (!cam) return std::nullopt;
    Vec3 at = object.WorldPosition();
    // The box's centre may lie away from the object's origin, and a ray has to go through the box
    // to hit it.
    if (auto* box = object.GetComponent<BoxCollider>()) at = object.TransformPoint(box->Center());
    Vec3 s = cam->WorldToScreenPoint(at);
    if (s.z <= cam->NearClip()) return std::nullopt;
    return Vec2{s.x, s.y};
}

}  // namespace engine
