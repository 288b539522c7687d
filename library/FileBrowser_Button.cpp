/*
 * Fills a recycled list row and passes its tap on to the window in `ui`. Init has to run for each
 * entry the row comes to stand for, since it resets the label, icon and tap left by the last one.
 * SetThumbnail may then replace the icon until the next Init.
 */
#include "library/FileBrowser_Button.h"

#include "engine/core/Object.h"
#include "engine/core/ObjectCopy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void FileBrowser_Button::Init(FileBrowser_UI::ButtonType type, const std::string& path, const std::string& label) {
    _eType = type;
    _sPath = path;
    if (_sLabel) {
        _sLabel->SetText(label);
        _sLabel->GetObject().SetName(label);
    }
    if (_tButton) {
        // Listeners add up: without the removal, a row filled three times would call OnClick three
        // times for one tap.
        _tButton->OnClick().RemoveAllListeners();
        _tButton->OnClick().AddListener([this] { OnClick(); });
        // A row made untappable for its last entry is a fresh row for this one.
        _tButton->SetInteractable(true);
    }
    if (_tSubImage) {
        using T = FileBrowser_UI::ButtonType;
        _tSubImage->SetPicture(type == T::File ? _tFile : type == T::Folder ? _tFolder : _tDrive);
        _tSubImage->SetPreserveAspect(false);
    }
    _tOnInit.Invoke(*this);
}

void FileBrowser_Button::OnClick() {
    if (ui) ui->RowClicked(*this);
}

void FileBrowser_Button::SetThumbnail(std::shared_ptr<engine::Picture> picture) {
    if (!_tSubImage || !picture) return;
    _tSubImage->SetPicture(std::move(picture));
    _tSubImage->SetPreserveAspect(true);
}

// Compares picture pointers: a picture that is none of the row's own three icons counts as a
// thumbnail.
bool FileBrowser_Button::ShowsThumbnail() const {
    if (!_tSubImage || !_tSubImage->GetPicture()) return false;
    const auto& p = _tSubImage->GetPicture();
    return p != _tDrive && p != _tFolder && p != _tFile;
}

void FileBrowser_Button::RegisterCopier() {
    engine::RegisterCopier<FileBrowser_Button>([](const FileBrowser_Button& o, engine::Object& into,
                                                  const engine::CopyMap& map) -> FileBrowser_Button& {
        FileBrowser_Button& c = into.AddComponent<FileBrowser_Button>();
        c._tDrive = o._tDrive;
        c._tFolder = o._tFolder;
        c._tFile = o._tFile;
        // Mapped, not copied, so that the new row drives its own button, image and text. The click
        // listener is not carried over; a copy answers taps after its first Init.
        c._tButton = map.Map(o._tButton);
        c._tSubImage = map.Map(o._tSubImage);
        c._sLabel = map.Map(o._sLabel);
        c._eType = o._eType;
        c._sPath = o._sPath;
        c.ui = o.ui;
        return c;
    });
}
