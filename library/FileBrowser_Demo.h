#pragma once
// A stand-alone example of the file browser: the space key opens the window on a folder, and
// when the window closes its result shows in a text. It takes no part in the app; it shows how
// another screen would use the window.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "library/FileBrowser_UI.h"

namespace engine {
class Text;
}

class FileBrowser_Demo : public engine::Component {
public:
    FileBrowser_UI* ui = nullptr;       // the window; FileBrowser_UI::Instance when null
    engine::Text* _tResult = nullptr;   // shows what the window gave back
    std::string _sStartPath;            // the folder the window opens on
    FileBrowser_UI::FetchMode _eFetchMode = FileBrowser_UI::FetchMode::SelectFile;
    std::optional<std::string> _sExtension;

protected:
    void Update() override;

private:
    FileBrowser_UI* Window() const { return ui ? ui : FileBrowser_UI::Instance; }
    bool wasOpen_ = false;
};
