#pragma once
// The keys of the dialogs (the windows without a dock button, and the question panels shown over
// the screen): the one opened last takes them.
// Return confirms it and Escape cancels it, also while its name field is being edited; a dialog
// with a name field puts the caret there when it opens, so that typing goes in at once, and lets
// it go when it closes.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class InputField;
class Object;
}

class WindowController;

class DialogKeys : public engine::Component {
public:
    struct Dialog {
        WindowController* window;  // a dialog window, or
        engine::Object* panel;     // a question panel shown while it is active
        std::function<void()> confirm;
        std::function<void()> cancel;
        engine::InputField* field;  // may be null
        bool IsOpen() const;
        const void* Key() const { return window ? static_cast<const void*>(window) : panel; }
    };
    void Add(Dialog dialog) { dialogs_.push_back(std::move(dialog)); }

protected:
    void Update() override;

private:
    std::vector<Dialog> dialogs_;
    std::vector<const void*> open_;  // the dialogs' keys in the order they opened, the last in front
};
