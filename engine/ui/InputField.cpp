/*
 * Edits a line of UTF-8 text whose caret and selection anchor count code points; they become byte
 * offsets only where the string is cut. Typing and deleting check focus and interactability, then
 * go through Replace, while text set from code goes through Set. Both end in UpdateVisuals, which
 * passes the state on to the text component and the placeholder. Listeners are called last, when
 * text, caret and visuals already agree.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points:
// C3 A9 is one character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CodePoints(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The byte offset of character `index` (the size for an index at or past the end).
size_t ByteOffset(std::string_view s, int index) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (n == index) return i;
        ++n;
    }
    return s.size();
}

// The text cut to at most `limit` code points.
std::string Limit(std::string s, int limit) {
    // A limit of 0 or less leaves the text whole. ByteOffset never exceeds the size, so resize can
    // only shorten.
    if (limit > 0) s.resize(ByteOffset(s, limit));
    return s;
}

}  // namespace

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
    text = Limit(std::move(text), characterLimit_);
    // Setting the same text again returns here, so the caret and selection stay where they are.
    if (text == text_) return;
    text_ = std::move(text);
    caret_ = anchor_ = CodePoints(text_);
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    // Cut at the field's edges rather than shortened, so the text under the caret stays.
    if (t) t->SetOverflow(TextOverflow::Clip);
    UpdateVisuals();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateVisuals();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent_.Get()) {
        t->SetText(text_);
        if (focused_) {
            // The caret is drawn as a bar between characters; the selection is highlighted.
            size_t at = ByteOffset(text_, caret_);
            t->SetDisplayOverride(text_.substr(0, at) + "|" + text_.substr(at));
            // With "abc", caret 1 and anchor 3, the shown text is "a|bc" and the highlight runs
            // from 2 to 4. With caret 3 and anchor 1 it is "abc|", and 1 to 3 needs no shift.
            int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
            // Positions in the shown text, which has the bar in it at the caret.
            if (from == to) t->SetHighlight(0, 0);
            else if (from == caret_) t->SetHighlight(from + 1, to + 1);
            else t->SetHighlight(from, to);
        } else {
            t->SetDisplayOverride({});
            t->SetHighlight(0, 0);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !focused_);
}

std::string InputField::SelectedText() const {
    size_t a = ByteOffset(text_, std::min(caret_, anchor_)), b = ByteOffset(text_, std::max(caret_, anchor_));
    return text_.substr(a, b - a);
}

void InputField::SetCaretPosition(int position, bool extend) {
    caret_ = std::clamp(position, 0, CodePoints(text_));
    if (!extend) anchor_ = caret_;
    UpdateVisuals();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = CodePoints(text_);
    UpdateVisuals();
}

void InputField::BeginEdit() {
    if (focused_ || !Interactable()) return;
    focused_ = true;
    caret_ = anchor_ = CodePoints(text_);
    UpdateVisuals();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    // The selection collapses before the redraw, so it does not come back with a later edit.
    anchor_ = caret_;
    UpdateVisuals();
    onEndEdit_.Invoke(text_);
}

void InputField::Replace(int from, int to, const std::string& insert) {
    size_t a = ByteOffset(text_, from), b = ByteOffset(text_, to);
    std::string t = text_.substr(0, a) + insert + text_.substr(b);
    int caret = from + CodePoints(insert);
    // Set before the comparison: replacing a selection with the same characters still drops the
    // selection and moves the caret, but does not notify.
    anchor_ = caret_ = caret;
    if (t == text_) {
        UpdateVisuals();
        return;
    }
    text_ = std::move(t);
    UpdateVisuals();
    onValueChanged_.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
    if (!focused_ || !Interactable()) return;
    std::string add;
    // Bytes from 0x80 up pass the test, so multi-byte characters stay whole.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) add += c;  // no control characters
    if (add.empty()) return;
    int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    if (characterLimit_ > 0) {
        // The selection is about to go, so its length counts as free: limit 10, 8 characters and 3
        // selected leave room for 5.
        int room = characterLimit_ - (CodePoints(text_) - (to - from));
        // A full field must stop here, because Limit takes 0 or less to mean no limit.
        if (room <= 0) return;
        add = Limit(std::move(add), room);
    }
    Replace(from, to, add);
}

void InputField::Backspace() {
    if (!focused_ || !Interactable()) return;
    if (HasSelection()) Replace(std::min(caret_, anchor_), std::max(caret_, anchor_), {});
    else if (caret_ > 0) Replace(caret_ - 1, caret_, {});
}

void InputField::Delete() {
    if (!focused_ || !Interactable()) return;
    if (HasSelection()) Replace(std::min(caret_, anchor_), std::max(caret_, anchor_), {});
    else if (caret_ < CodePoints(text_)) Replace(caret_, caret_ + 1, {});
}

std::string InputField::Cut() {
    if (!focused_ || !Interactable() || !HasSelection()) return {};
    // Copied first, since Replace removes the text and collapses the selection.
    std::string cut = SelectedText();
    Replace(std::min(caret_, anchor_), std::max(caret_, anchor_), {});
    return cut;
}

PointerKinds InputField::HandledPointerKinds() const { return Selectable::HandledPointerKinds() | PointerKind::Click; }

void InputField::OnPointerClick(const PointerEventData& e) {
    BeginEdit();
    // BeginEdit does nothing on a field that is not interactable, and then the caret must not move
    // either.
    if (!focused_) return;
    if (Text* t = textComponent_.Get())
        if (auto at = t->CharacterIndexAt(e.position)) SetCaretPosition(std::min(*at, CodePoints(text_)));
}

}  // namespace engine
