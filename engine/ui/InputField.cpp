#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The text cut to at most `limit` code points.
std::string Limit(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (n == static_cast<size_t>(limit)) {
            s.resize(i);
            break;
        }
        ++n;
    }
    return s;
}

}  // namespace

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
    text = Limit(std::move(text), characterLimit_);
    if (text == text_) return;
    text_ = std::move(text);
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateVisuals();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateVisuals();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent_.Get()) {
        t->SetText(text_);
        // The caret sits after the text while editing.
        t->SetDisplayOverride(focused_ ? text_ + "|" : std::string());
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::BeginEdit() {
    if (focused_ || !Interactable()) return;
    focused_ = true;
    UpdateVisuals();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    UpdateVisuals();
    onEndEdit_.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
    if (!focused_ || !Interactable()) return;
    std::string add;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) add += c;  // no control characters
    if (add.empty()) return;
    if (characterLimit_ > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit_)) return;
    Set(text_ + add, true);
}

void InputField::Backspace() {
    if (!focused_ || !Interactable() || text_.empty()) return;
    std::string t = text_;
    while (!t.empty() && IsContinuation(t.back())) t.pop_back();
    if (!t.empty()) t.pop_back();
    Set(std::move(t), true);
}

PointerKinds InputField::HandledPointerKinds() const { return Selectable::HandledPointerKinds() | PointerKind::Click; }

void InputField::OnPointerClick(const PointerEventData&) { BeginEdit(); }

}  // namespace engine
