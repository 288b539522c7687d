#include "library/FileBrowser_Demo.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

void FileBrowser_Demo::Update() {
    FileBrowser_UI* window = Window();
    if (!window) return;
    if (wasOpen_ && !window->_bIsOpen && _tResult)
        _tResult->SetText(window->_sResult.empty() ? "Nothing chosen" : window->_sResult);
    auto* input = GetRuntime().Service<engine::UiInput>();
    // A space typed into a text field is text, not a request for the window.
    if (!window->_bIsOpen && input && !input->WantsTextInput() && input->KeyPressedThisFrame(engine::KeyCode::Space))
        window->ShowWindow(_sStartPath, _eFetchMode, _sExtension);
    wasOpen_ = window->_bIsOpen;
}
