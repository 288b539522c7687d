#pragma once
// Canvases: the roots of UI drawing and hit testing.
//
// An overlay canvas at the root of the screen covers the reference canvas (1920 x 1080, origin
// bottom left): its rectangle is kept at that size. A world-space canvas stands in the 3D scene:
// its object's 3D pose places the plane of its rectangle (one rectangle unit is one unit of the
// object's local space) and the main camera shows it.
//
// World-space canvases are drawn before the overlay ones, each group in rising sorting order
// (equal orders in tree order): a higher order is drawn on top and hit first. A canvas inside
// another canvas's objects is a root of its own and is drawn in its own order.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

enum class RenderMode { Overlay, WorldSpace };

class Canvas : public Component {
public:
    // Choose the mode when adding the canvas (AddComponent<Canvas>(RenderMode::WorldSpace)): an
    // overlay canvas takes the screen's rectangle as it wakes.
    explicit Canvas(RenderMode mode = RenderMode::Overlay) : mode_(mode) {}

    RenderMode Mode() const { return mode_; }
    void SetMode(RenderMode mode);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Overlay canvases at the root are stretched over the reference canvas; called when the
    // canvas wakes and before each draw.
    void FitToScreen();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    RenderMode mode_;
    int sortingOrder_ = 0;
};

// Clips the drawing and the hit testing of its object's descendants to its rectangle.
class RectMask : public Component {};

// The canvas an object belongs to: the nearest Canvas on it or above it.
Canvas* CanvasOf(const Object& object);

// Every canvas of the screen, shown or not, in the order of drawing: world-space canvases first,
// each group in rising sorting order, equal orders in tree order. Kept as canvases wake and go,
// so finding them costs nothing however many objects the screen has.
std::vector<Canvas*> CanvasesInDrawOrder(Runtime& rt);

}  // namespace engine
