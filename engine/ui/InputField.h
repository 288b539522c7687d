#pragma once
// A one-line text field. A tap focuses it (it becomes the UI selection) and puts the caret at the
// tapped character; typed text (SDL text input, or UiInput::TextInput) goes in at the caret,
// replacing the selected text. The keys (UiInput::KeyDown): left and right move the caret, home
// and end go to the ends, with shift they extend the selection; backspace and delete remove the
// selection or the character before or after the caret; ctrl+a selects everything, ctrl+c,
// ctrl+x and ctrl+v copy, cut and paste through UiInput's clipboard. The edit ends with return,
// escape, or when the selection moves elsewhere.
//
// Positions (caret, selection anchor) count characters (code points), 0 before the first.
// SetText from code notifies OnValueChanged when the text changes and puts the caret at the end;
// SetTextWithoutNotify does not notify; each edit notifies once. OnEndEdit runs with the text
// when an edit ends.

#include <string>
#include <string_view>

#include "engine/core/Weak.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Longest text in characters (code points); 0 for no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n; }

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    // Shown while the text is empty.
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    Event<std::string>& OnValueChanged() { return onValueChanged_; }
    Event<std::string>& OnEndEdit() { return onEndEdit_; }
    bool IsFocused() const { return focused_; }

    // --- caret and selection ---
    int CaretPosition() const { return caret_; }
    // The other end of the selection; equal to the caret when nothing is selected.
    int SelectionAnchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::string SelectedText() const;
    // Moves the caret to `position` (clamped to the text); `extend` keeps the anchor.
    void SetCaretPosition(int position, bool extend = false);
    void SelectAll();

    // --- editing (the UI input service calls these; they act only while focused) ---
    void BeginEdit();
    void EndEdit();
    // Inserts at the caret, replacing the selection; control characters are dropped and the
    // character limit cuts what does not fit.
    void Type(std::string_view utf8);
    void Backspace();
    void Delete();
    // Removes the selected text; returns it.
    std::string Cut();

    PointerKinds HandledPointerKinds() const override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(std::string text, bool notify);
    // Replaces characters [from, to) with `insert` and puts the caret after it.
    void Replace(int from, int to, const std::string& insert);
    void UpdateVisuals();

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    int characterLimit_ = 0;
    bool focused_ = false;
    Weak<Text> textComponent_;
    Weak<Graphic> placeholder_;
    Event<std::string> onValueChanged_;
    Event<std::string> onEndEdit_;
};

}  // namespace engine
