#pragma once
// A dropdown: a list of option texts (each optionally with a picture), the index of the chosen
// one (`value`), and a caption that shows it. A tap opens the list above everything else; a tap
// on an option chooses it and closes the list; a tap outside closes it.
//
// Notifications: SetValue clamps to the options (0 when there are none) and notifies
// OnValueChanged when the index really changes, whoever sets it; a listener may set the
// dropdown again from inside. SetValueWithoutNotify notifies nothing. OnUserChange runs after
// OnValueChanged for the user's choices only. Both refresh the caption first.
//
// Adding, removing, renaming and clearing options change neither the value nor the caption;
// RefreshShownValue shows the current option again.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/render/Texture.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

struct DropdownOption {
    std::string text;
    std::shared_ptr<Picture> picture;
};

class Dropdown : public Selectable {
public:
    const std::vector<DropdownOption>& Options() const { return options_; }
    int OptionCount() const { return static_cast<int>(options_.size()); }
    // The text of option i, empty when there is none.
    std::string OptionText(int index) const;
    // The first option with this text, or -1.
    int FindOption(const std::string& text) const;
    void AddOption(std::string text, std::shared_ptr<Picture> picture = nullptr);
    void AddOptions(const std::vector<std::string>& texts);
    void RemoveOption(int index);
    void SetOptionText(int index, std::string text);
    void ClearOptions();

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // A user's choice: OnValueChanged, then OnUserChange, when the index changes.
    void SetValueByUser(int index);
    void RefreshShownValue();

    // The caption's text (and picture) show the chosen option.
    Text* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Text* t) { caption_ = t; }
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i) { captionImage_ = i; }

    Event<int>& OnValueChanged() { return onValueChanged_; }
    Event<int>& OnUserChange() { return onUserChange_; }
    // The user is about to choose another option (the value has not changed yet).
    Event<int>& OnUserChanging() { return onUserChanging_; }

    // The list is about to open (a tap or code).
    Event<>& OnShow() { return onShow_; }

    // The open list.
    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    // The open list's object ("DropdownList", last under the canvas); its option rows are named
    // after their index, so a script taps "DropdownList/2".
    Object* ListObject() const { return list_.Get(); }
    // Height of an option row in the open list (canvas units; 0: the dropdown's own height).
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h; }

    PointerKinds HandledPointerKinds() const override;
    void OnPointerTap(const PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    int Clamped(int index) const;
    void Set(int index, bool notify, bool user);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Weak<Text> caption_;
    Weak<Image> captionImage_;
    Weak<Object> list_;     // the open list, under the screen's top canvas
    Weak<Object> blocker_;  // catches taps outside the open list
    float itemHeight_ = 0;
    Event<> onShow_;
    Event<int> onValueChanged_;
    Event<int> onUserChange_;
    Event<int> onUserChanging_;
};

}  // namespace engine
