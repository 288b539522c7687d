#pragma once
// A scroll view: a content rectangle that moves inside a viewport rectangle, dragged by the
// pointer, turned by the mouse wheel, or moved through its scroll bars. The content never leaves
// the viewport's bounds (no elastic overshoot).
//
// Normalized positions: vertical 0 shows the bottom of the content, 1 the top; horizontal 0 the
// left end, 1 the right end. A content that fits in the viewport along an axis reads 1
// (vertical) or 0 (horizontal) there and does not move.
//
// The content's children are its rows, each drawn inside its own rectangle: a row wholly outside
// the viewport is not drawn, nor anything in it. For a list of thousands of entries, keep a
// pool of rows that covers the view and re-fill them as the list scrolls (CopyObject makes
// them from a template row).
//
// A scroll bar shows only while its axis has something to scroll; a viewport beside a vertical
// bar widens into the bar's room while the bar is away.
//
// OnValueChanged runs whenever the content's position changes, whoever moved it (a drag, a
// scroll bar, code, a content that grew or shrank; those are caught once per frame).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Pointer.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Component, public PointerHandler {
public:
    Object* Content() const { return content_.Get(); }
    void SetContent(Object* o);
    // The object whose rectangle shows the content (its own object when not set).
    Object* Viewport() const;
    void SetViewport(Object* o);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    Scrollbar* HorizontalScrollbar() const { return hbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return vbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);
    // Canvas units per wheel step.
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);

    Event<Vec2>& OnValueChanged() { return onValueChanged_; }
    bool IsDragging() const { return dragging_; }

    PointerKinds HandledPointerKinds() const override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    // Re-reads the content's bounds, moves it back inside, syncs the bars and notifies a
    // change; runs every frame and after each move.
    void Refresh();

protected:
    void Update() override { Refresh(); }

private:
    void MoveContent(Vec2 canvasDelta);
    void SetAxis(int axis, float v);
    void SetBar(int axis, Scrollbar* bar);
    void ShowBarsThatScroll(const Rect& content, const Rect& view);

    Weak<Object> content_;
    Weak<Object> viewport_;
    Weak<Scrollbar> hbar_;
    Weak<Scrollbar> vbar_;
    int hbarListener_ = 0;
    int vbarListener_ = 0;
    bool horizontal_ = true;
    bool vertical_ = true;
    float sensitivity_ = 40;
    bool dragging_ = false;
    bool syncing_ = false;
    bool haveLast_ = false;
    Vec2 last_;
    Event<Vec2> onValueChanged_;
};

}  // namespace engine
