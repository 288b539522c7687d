#pragma once
// The keys of the dialogs (the windows without a dock button): the one opened last takes them.
// Return confirms it and Escape cancels it, also while its name field is being edited; a dialog
// with a name field puts the caret there when it opens, so that typing goes in at once, and lets
// it go when it closes.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class InputField;
}

class WindowController;

class DialogKeys : public engine::Component {
public:
    struct Dialog {
        WindowController* window;
        std::function<void()> confirm;
        std::function<void()> cancel;
        engine::InputField* field;  // may be null
    };
    void Add(Dialog dialog) { dialogs_.push_back(std::move(dialog)); }

protected:
    void Update() override;

private:
    std::vector<Dialog> dialogs_;
    std::vector<WindowController*> open_;  // in the order they opened, the last in front
};
