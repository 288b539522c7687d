#pragma once
// One row of the file browser's list (also a favourite's button): an icon, a label and the
// entry it stands for. Rows are recycled as the list scrolls; every fill goes through Init.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "library/FileBrowser_UI.h"

namespace engine {
class Button;
class Image;
class Picture;
class Text;
}  // namespace engine

class FileBrowser_Button : public engine::Component {
public:
    std::shared_ptr<engine::Picture> _tDrive, _tFolder, _tFile;
    engine::Button* _tButton = nullptr;
    engine::Image* _tSubImage = nullptr;  // the icon, or a thumbnail
    engine::Text* _sLabel = nullptr;
    engine::Event<FileBrowser_Button&> _tOnInit;
    FileBrowser_UI::ButtonType _eType = FileBrowser_UI::ButtonType::File;
    std::string _sPath;
    // Who handles the row's tap; the window by default.
    FileBrowser_UI* ui = nullptr;

    // Fills the row: its entry, the label (whose object takes the entry's name, so scripts can
    // name a row by its file), the icon of its kind; the row can be tapped again.
    void Init(FileBrowser_UI::ButtonType type, const std::string& path, const std::string& label);
    void OnClick();
    // Shows a thumbnail in place of the icon; the row owns it until the next fill.
    void SetThumbnail(std::shared_ptr<engine::Picture> picture);
    bool ShowsThumbnail() const;

    // Registers how a row is copied from the list's template (once per process).
    static void RegisterCopier();

private:
    int clickListener_ = 0;
};
