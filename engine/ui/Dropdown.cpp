/*
 * Keeps the options and the chosen index, and builds the open list on demand. Every change of the
 * index goes through Set, which updates the caption before the change events run. Show creates two
 * siblings under the canvas object, a full-size blocker and above it the list; Hide destroys both,
 * whether the user chose a row, tapped outside or the dropdown itself is going.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

std::string Dropdown::OptionText(int index) const {
    if (index < 0 || index >= OptionCount()) return {};
    return options_[static_cast<size_t>(index)].text;
}

int Dropdown::FindOption(const std::string& text) const {
    for (int i = 0; i < OptionCount(); ++i)
        if (options_[static_cast<size_t>(i)].text == text) return i;
    return -1;
}

void Dropdown::AddOption(std::string text, std::shared_ptr<Picture> picture) {
    options_.push_back({std::move(text), std::move(picture)});
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, nullptr});
}

void Dropdown::RemoveOption(int index) {
    if (index < 0 || index >= OptionCount()) return;
    options_.erase(options_.begin() + index);
}

void Dropdown::SetOptionText(int index, std::string text) {
    if (index < 0 || index >= OptionCount()) return;
    options_[static_cast<size_t>(index)].text = std::move(text);
}

void Dropdown::ClearOptions() { options_.clear(); }

// The empty case is handled apart because std::clamp requires its lower bound not to exceed the
// upper one, and here the upper one would be -1.
int Dropdown::Clamped(int index) const { return OptionCount() == 0 ? 0 : std::clamp(index, 0, OptionCount() - 1); }

void Dropdown::SetValue(int index) { Set(index, true, false); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false, false); }
void Dropdown::SetValueByUser(int index) { Set(index, true, true); }

void Dropdown::Set(int index, bool notify, bool user) {
    int v = Clamped(index);
    // Choosing the current option again notifies nobody, not even for a user's choice.
    if (v == value_) return;
    // Runs before the assignment, so listeners still read the old index from Value() and receive
    // the new one as the argument.
    if (user) onUserChanging_.Invoke(v);
    value_ = v;
    RefreshShownValue();
    // A listener may call Set again from here. OnUserChange below still receives v, the user's own
    // choice, even if value_ has moved on.
    if (notify) onValueChanged_.Invoke(v);
    if (user) onUserChange_.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    // The index can lie beyond the options after some were removed, or when there are none; the
    // caption is then blank.
    const DropdownOption* option = value_ >= 0 && value_ < OptionCount() ? &options_[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = caption_.Get()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetPicture(option ? option->picture : nullptr);
        // Without a picture the image is disabled, so no empty rectangle is drawn.
        i->SetEnabled(option && option->picture);
    }
}

PointerKinds Dropdown::HandledPointerKinds() const { return Selectable::HandledPointerKinds() | PointerKind::Tap; }

void Dropdown::OnPointerTap(const PointerEventData&) {
    if (!Interactable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    // Runs before the options are counted, so a listener can still fill or change them for this
    // opening.
    onShow_.Invoke();
    Canvas* canvas = CanvasOf(GetObject());
    if (!canvas) return;
    Object& top = canvas->GetObject();
    Rect canvasRect = top.WorldRect();
    Vec2 scale = top.WorldScale2D();
    // The conversions below divide by the scale.
    if (scale.x == 0 || scale.y == 0) return;
    // World-rect rectangles into the canvas object's own layout (PlaceAt is relative to its
    // bottom-left corner).
    Rect localCanvas = top.LocalRect();
    // The local rectangle's corner is subtracted because the canvas's pivot need not be at its
    // bottom left. If the local rectangle starts at x = -100, a point at local -100 becomes 0.
    auto toLocal = [&](const Rect& r) {
        Vec2 p = top.CanvasToLocal(r.Min());
        return Rect{p.x - localCanvas.x, p.y - localCanvas.y, r.w / scale.x, r.h / scale.y};
    };

    // The blocker closes the list on a tap anywhere outside it.
    Image& blocker = MakeImage(top, "DropdownBlocker", toLocal(canvasRect), Color::Clear());
    // The listeners hold a weak reference because they belong to objects outside the dropdown's
    // own tree.
    Weak<Dropdown> self(this);
    blocker.GetObject().AddComponent<PointerEvents>().OnClick().AddListener([self](const PointerEventData&) {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = &blocker.GetObject();

    Rect own = GetObject().WorldRect();
    // Heights are compared in world units, so a set item height is scaled up here and divided by
    // the scale again for the rows.
    float item = (itemHeight_ > 0 ? itemHeight_ * scale.y : own.h);
    // An empty dropdown still opens one row high.
    float want = item * static_cast<float>(std::max(OptionCount(), 1));
    float below = own.y - canvasRect.y, above = canvasRect.y + canvasRect.h - (own.y + own.h);
    // Opens downwards if the list fits or there is at least as much room below as above. With 5
    // rows of 40, 100 units below and 940 above, it opens upwards at its full 200; if neither side
    // fits, it is cut to the larger one and scrolls.
    bool down = want <= below || below >= above;
    float height = std::min(want, down ? below : above);
    Rect listRect{own.x, down ? own.y - height : own.y + own.h, own.w, height};

    ScrollRect& view = MakeScrollView(top, "DropdownList", toLocal(listRect), want / scale.y);
    view.SetHorizontal(false);
    list_ = &view.GetObject();
    Object* content = view.Content();
    float rowHeight = item / scale.y;
    for (int i = 0; i < OptionCount(); ++i) {
        // Rows are placed from the content's bottom, so option 0 gets the highest y: with 5 rows
        // of 40 it sits at 160 and the last at 0.
        Rect row{0, want / scale.y - rowHeight * static_cast<float>(i + 1), own.w / scale.x, rowHeight};
        Color shade = i == value_ ? Color{0.75f, 0.85f, 1, 1} : Color::White();
        Image& bg = MakeImage(*content, std::to_string(i), row, shade);
        Text& label = MakeText(bg.GetObject(), "Label", {10, 0, row.w - 20, row.h}, OptionText(i), 0.55f * rowHeight);
        label.SetAlignment(TextAnchor::MiddleLeft);
        label.SetWrap(false);
        label.SetRichText(false);
        bg.GetObject().AddComponent<PointerEvents>().OnClick().AddListener([self, i](const PointerEventData&) {
            Dropdown* d = self.Get();
            if (!d) return;
            d->SetValueByUser(i);
            d->Hide();
        });
    }
    // Show the chosen option when the list scrolls.
    if (want > height && OptionCount() > 1)
        view.SetVerticalNormalizedPosition(1.0f - static_cast<float>(value_) / static_cast<float>(OptionCount() - 1));
}

// Does nothing when the list is closed. Clearing the references makes IsExpanded false at once, so
// the list can be opened again straight away.
void Dropdown::Hide() {
    for (Weak<Object>* w : {&list_, &blocker_}) {
        if (Object* o = w->Get()) {
            o->SetActive(false);
            o->GetRuntime().Destroy(o);
        }
        *w = nullptr;
    }
}

// The list and blocker hang under the canvas, not under this object, so they would outlive it
// otherwise.
void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
