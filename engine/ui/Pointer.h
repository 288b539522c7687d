#pragma once
// Pointer events. Mouse, fingers and the script driver all feed the UI input service
// (UiInput.h), which turns presses, moves and releases into these events on the objects under
// the pointer.
//
// An event goes to the first object, from the one hit upwards through its parents, that has an
// active and enabled component handling that kind of event; every such component of that object
// receives it. A tap delivers, in order:
//   Down -> Tap (widgets change their value here) -> Up -> Click
// and a drag:
//   Down -> BeginDrag -> Drag ... -> Up -> (Click, when the drag stayed on the pressed object)
//   -> EndDrag.
// When the object that takes the drag is not the pressed one (a button inside a scroll view),
// the pressed object gets its Up as the drag begins and no Click.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Object;

enum class PointerKind : std::uint32_t {
    Down = 1u << 0,
    Up = 1u << 1,
    Tap = 1u << 2,
    Click = 1u << 3,
    Enter = 1u << 4,
    Exit = 1u << 5,
    BeginDrag = 1u << 6,
    Drag = 1u << 7,
    EndDrag = 1u << 8,
    Scroll = 1u << 9,
};

// A set of kinds.
struct PointerKinds {
    std::uint32_t bits = 0;
    constexpr PointerKinds() = default;
    constexpr PointerKinds(PointerKind k) : bits(static_cast<std::uint32_t>(k)) {}  // NOLINT: implicit by design
    constexpr bool Has(PointerKind k) const { return (bits & static_cast<std::uint32_t>(k)) != 0; }
    friend constexpr PointerKinds operator|(PointerKinds a, PointerKinds b) {
        PointerKinds r;
        r.bits = a.bits | b.bits;
        return r;
    }
    static constexpr PointerKinds All() {
        PointerKinds r;
        r.bits = (1u << 10) - 1;
        return r;
    }
};
constexpr PointerKinds operator|(PointerKind a, PointerKind b) { return PointerKinds(a) | PointerKinds(b); }

// Pointer ids: the mouse is kMousePointer; fingers are 0, 1, 2 ... in the order they came down.
inline constexpr int kMousePointer = -1;

struct PointerEventData {
    int pointerId = kMousePointer;
    Vec2 position;       // canvas units (the screen of the 3D camera too)
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 pressPosition;  // where the press began
    Vec2 scrollDelta;    // Scroll events: wheel steps, y up
    bool dragging = false;
    // The camera through which the hit object was reached (3D objects and world-space canvases);
    // null for the flat canvas.
    const Camera* camera = nullptr;
    Vec3 worldPosition;   // the hit point in the world, with a camera
    Object* target = nullptr;  // the object that receives the event
    Object* hit = nullptr;     // the object under the pointer when the event was made
};

// Mixed into components that want pointer events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The kinds this component handles; it receives no others and does not stop them from
    // reaching its parents.
    virtual PointerKinds HandledPointerKinds() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerTap(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

}  // namespace engine
