#pragma once
// A one-line text field. A tap focuses it (it becomes the UI selection); typed text (SDL text
// input, or UiInput::TextInput) is appended, Backspace removes the last character, and the
// edit ends with the submit key, the cancel key, or when the selection moves elsewhere.
//
// SetText from code notifies OnValueChanged when the text changes; SetTextWithoutNotify does
// not; typing notifies it for each change. OnEndEdit runs with the text when an edit ends.

#include <string>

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

    // Called by the UI input service.
    void BeginEdit();
    void EndEdit();
    void Type(std::string_view utf8);
    void Backspace();

    PointerKinds HandledPointerKinds() const override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(std::string text, bool notify);
    void UpdateVisuals();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    Weak<Text> textComponent_;
    Weak<Graphic> placeholder_;
    Event<std::string> onValueChanged_;
    Event<std::string> onEndEdit_;
};

}  // namespace engine
