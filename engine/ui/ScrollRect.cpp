/*
 * Scrolls a content object by moving its world pivot, and works out the position from the content
 * and viewport rectangles. Drags, wheel steps, bar changes and the position setters move the
 * content and then call Refresh, which clamps it, updates the bars and notifies. While Refresh
 * writes to the bars, syncing_ keeps their listeners from calling SetAxis again. Replacing the
 * content, viewport or a bar clears haveLast_, so the next full Refresh records the position
 * without notifying.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {
constexpr float kEpsilon = 0.001f;
}

void ScrollRect::SetContent(Object* o) {
    content_ = o;
    haveLast_ = false;
    Refresh();
}

Object* ScrollRect::Viewport() const {
    Object* v = viewport_.Get();
    return v ? v : &GetObject();
}

void ScrollRect::SetViewport(Object* o) {
    viewport_ = o;
    haveLast_ = false;
    Refresh();
}

void ScrollRect::SetBar(int axis, Scrollbar* bar) {
    Weak<Scrollbar>& slot = axis == 0 ? hbar_ : vbar_;
    int& listener = axis == 0 ? hbarListener_ : vbarListener_;
    // The id kept from AddListener takes the old bar's listener off, so a replaced bar no longer
    // scrolls this content.
    if (Scrollbar* old = slot.Get()) old->OnValueChanged().RemoveListener(listener);
    slot = bar;
    listener = 0;
    if (bar) {
        // The listener holds a weak reference and checks it, so the bar may outlive the scroll
        // rect.
        Weak<ScrollRect> self(this);
        listener = bar->OnValueChanged().AddListener([self, axis](float v) {
            ScrollRect* s = self.Get();
            if (s && !s->syncing_) s->SetAxis(axis, v);
        });
    }
    haveLast_ = false;
    Refresh();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) { SetBar(0, bar); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) { SetBar(1, bar); }

Vec2 ScrollRect::NormalizedPosition() const {
    Object* content = content_.Get();
    if (!content) return {0, 1};
    Rect c = content->WorldRect(), v = Viewport()->WorldRect();
    // Content 300 wide that starts 50 left of a view 100 wide gives 50 / 200 = 0.25. Content that
    // fits has no range to divide by and reports the left end, or the top for y, where 1 is the
    // top.
    float x = c.w > v.w + kEpsilon ? Clamp01((v.x - c.x) / (c.w - v.w)) : 0;
    float y = c.h > v.h + kEpsilon ? Clamp01((v.y - c.y) / (c.h - v.h)) : 1;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }

void ScrollRect::SetAxis(int axis, float value) {
    Object* content = content_.Get();
    if (!content || !std::isfinite(value)) return;
    value = Clamp01(value);
    Rect c = content->WorldRect(), v = Viewport()->WorldRect();
    // The inverse of NormalizedPosition: for 0.25, a view at 0 and 100 wide and content 300 wide,
    // the content belongs at -50, and the delta is the way there from c.x.
    if (axis == 0 && c.w > v.w + kEpsilon) MoveContent({v.x - value * (c.w - v.w) - c.x, 0});
    if (axis == 1 && c.h > v.h + kEpsilon) MoveContent({0, v.y - value * (c.h - v.h) - c.y});
    Refresh();
}

void ScrollRect::MoveContent(Vec2 delta) {
    Object* content = content_.Get();
    if (!content || (delta.x == 0 && delta.y == 0)) return;
    content->SetWorldPivot(content->WorldPivot() + delta);
}

void ScrollRect::Refresh() {
    Object* content = content_.Get();
    if (!content) return;
    Rect c = content->WorldRect(), v = Viewport()->WorldRect();
    // Keep the view inside the content; a content that fits sits at the top left.
    Vec2 fix{0, 0};
    // When the content is larger, only a gap at an edge is closed: a view from 0 to 100 with
    // content ending at 90 moves it by 10.
    if (c.w <= v.w + kEpsilon) fix.x = v.x - c.x;
    else if (c.x > v.x) fix.x = v.x - c.x;
    else if (c.x + c.w < v.x + v.w) fix.x = v.x + v.w - (c.x + c.w);
    if (c.h <= v.h + kEpsilon) fix.y = v.y + v.h - (c.y + c.h);
    else if (c.y > v.y) fix.y = v.y - c.y;
    else if (c.y + c.h < v.y + v.h) fix.y = v.y + v.h - (c.y + c.h);
    if (std::fabs(fix.x) > kEpsilon || std::fabs(fix.y) > kEpsilon) MoveContent(fix);

    ShowBarsThatScroll(c, v);

    // Read after the bars are shown or hidden, because that can change the viewport's width.
    Vec2 pos = NormalizedPosition();
    c = content->WorldRect();
    if (Scrollbar* b = hbar_.Get()) b->SetSize(c.w > 0 ? std::min(1.0f, v.w / c.w) : 1);
    if (Scrollbar* b = vbar_.Get()) b->SetSize(c.h > 0 ? std::min(1.0f, v.h / c.h) : 1);
    if (haveLast_ && pos == last_) return;
    // The bars follow the content when it moved; a bar set to the value it asked for (within
    // rounding) is left alone, so its listeners hear one change.
    syncing_ = true;
    if (Scrollbar* b = hbar_.Get(); b && std::fabs(b->Value() - pos.x) > 1e-5f) b->SetValue(pos.x);
    if (Scrollbar* b = vbar_.Get(); b && std::fabs(b->Value() - pos.y) > 1e-5f) b->SetValue(pos.y);
    syncing_ = false;
    bool notify = haveLast_;
    haveLast_ = true;
    // Stored before the listeners run, so a listener that causes another Refresh at the same
    // position ends at the comparison above.
    last_ = pos;
    if (notify) onValueChanged_.Invoke(pos);
}

void ScrollRect::ShowBarsThatScroll(const Rect& c, const Rect& v) {
    if (Scrollbar* b = hbar_.Get()) {
        const bool scrolls = c.w > v.w + kEpsilon;
        if (b->GetObject().ActiveSelf() != scrolls) b->GetObject().SetActive(scrolls);
    }
    Scrollbar* b = vbar_.Get();
    if (!b) return;
    const bool scrolls = c.h > v.h + kEpsilon;
    Object& bar = b->GetObject();
    // Without this return the viewport would be widened or narrowed again at every Refresh, not
    // just when the bar changes state.
    if (bar.ActiveSelf() == scrolls) return;
    bar.SetActive(scrolls);
    // A viewport beside its bar takes the bar's room while the bar is away.
    Object* view = Viewport();
    if (view == &GetObject() || view->Parent() != bar.Parent()) return;
    // Hiding a bar 20 wide moves the viewport's right edge out by 20, and showing it moves the
    // edge back.
    const float width = bar.LocalRect().w * (scrolls ? -1.0f : 1.0f);
    view->rect.SetOffsets(view->rect.OffsetMin(), view->rect.OffsetMax() + Vec2{width, 0});
}

PointerKinds ScrollRect::HandledPointerKinds() const {
    return PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag | PointerKind::Scroll;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // The content follows the pointer on the enabled axes, and Refresh then pulls it back if it
    // went past an end.
    MoveContent({horizontal_ ? e.delta.x : 0, vertical_ ? e.delta.y : 0});
    Refresh();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    Vec2 d = e.scrollDelta * sensitivity_;
    // The wheel turned up shows what lies above: the content moves down.
    if (vertical_) MoveContent({0, -d.y});
    else if (horizontal_) MoveContent({d.y, 0});
    // Sideways wheel steps count only when both axes are enabled; with horizontal scrolling alone,
    // the vertical wheel moves the content sideways.
    if (horizontal_ && vertical_ && d.x != 0) MoveContent({-d.x, 0});
    Refresh();
}

}  // namespace engine
