#include "app/WorkAreaDialogs.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInput.h"
#include "workspace/WindowController.h"

bool DialogKeys::Dialog::IsOpen() const { return window ? window->active : panel && panel->ActiveInHierarchy(); }

void DialogKeys::Update() {
    engine::UiInput* input = GetRuntime().Service<engine::UiInput>();
    if (!input) return;
    auto find = [this](const void* key) {
        return std::find_if(dialogs_.begin(), dialogs_.end(), [key](const Dialog& d) { return d.Key() == key; });
    };
    // The keys go to the dialog that was in front before this frame: one that a key opens does
    // not take the same key.
    if (!open_.empty()) {
        auto front = find(open_.back());
        if (front != dialogs_.end() && front->IsOpen()) {
            if (input->KeyPressedThisFrame(engine::KeyCode::Return) && front->confirm) {
                front->confirm();
                // Refused (the dialog stays), the caret goes back for another try.
                if (front->IsOpen() && front->field && !input->CurrentSelection())
                    input->SetSelection(&front->field->GetObject());
            } else if (input->KeyPressedThisFrame(engine::KeyCode::Escape) && front->cancel) {
                front->cancel();
            }
        }
    }
    for (auto it = open_.begin(); it != open_.end();) {
        auto d = find(*it);
        if (d != dialogs_.end() && d->IsOpen()) {
            ++it;
            continue;
        }
        // Closed: its field lets the keyboard go.
        if (d != dialogs_.end() && d->field && input->CurrentSelection() == &d->field->GetObject()) input->SetSelection(nullptr);
        it = open_.erase(it);
    }
    for (Dialog& d : dialogs_) {
        if (!d.IsOpen() || std::find(open_.begin(), open_.end(), d.Key()) != open_.end()) continue;
        open_.push_back(d.Key());
        if (d.field) {
            input->SetSelection(&d.field->GetObject());
            d.field->SelectAll();  // a name typed over the one shown
        }
    }
}
