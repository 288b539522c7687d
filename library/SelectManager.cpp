/*
 * Keeps one row of the file browser highlighted and readies the confirm controls for a tapped
 * file. The highlight is remembered as a listing index, not as a row object, because rows are
 * recycled; each change repaints all rows in the view.
 */
#include "library/SelectManager.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_FolderManagement.h"
#include "library/FileBrowser_UI.h"
#include "library/VirtualView.h"

void SelectManager::Colour(FileBrowser_Button& row, int index) const {
    // Without a highlight `highlighted_` is -1, so the second test keeps a row with index -1 from
    // matching.
    if (auto* img = row.GetObject().GetComponent<engine::Image>()) img->SetColor(index == highlighted_ && index >= 0 ? selected : unselected);
}

void SelectManager::SetSelected(FileBrowser_Button& t) {
    const int i = VirtualView::IndexOf(t.GetObject());
    auto recolour = [&] {
        if (!ui || !ui->_tVirtualView) return;
        for (engine::Object* row : ui->_tVirtualView->_tView)
            if (auto* b = row->GetComponent<FileBrowser_Button>()) Colour(*b, VirtualView::IndexOf(*row));
    };
    // Tapping the highlighted row again clears the highlight.
    if (i == highlighted_) {
        highlighted_ = -1;
        recolour();
        if (okayButton) okayButton->SetActive(false);
        return;
    }
    highlighted_ = i;
    recolour();
    // Drives and folders are highlighted but leave the okay button as it was.
    if (t._eType != FileBrowser_UI::ButtonType::File) return;
    std::string ext = std::filesystem::path(t._sPath).extension().string();
    // The cast matters because tolower is undefined for negative values. ".TXT" matches too.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (action && (ext == ".txt" || ext == ".tqm")) {
        const int k = action->FindOption(FileBrowser_FolderManagement::kOpenProject);
        if (k >= 0) action->SetValue(k);
    }
    if (okayButton) okayButton->SetActive(true);
}
