/*
 * Reorders the browser's path list in place and applies the row height to the view and its
 * existing rows. Start subscribes Sort to the core's directory event, so a listing is sorted by
 * the current mode when that event fires. Changing the mode updates the core's creation-time flag
 * and then refreshes the UI. The core, ui and view pointers may be null, and the methods check
 * those they use.
 */
#include "library/FileBrowser_Appearance.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_UI.h"
#include "library/VirtualView.h"

namespace {

// Names in the order a reader expects, the same on every machine: letters compare without
// regard to case, and only names equal in that sense fall back to their bytes.
int CompareText(const std::string& a, const std::string& b) {
    // ASCII letters fold; other bytes (UTF-8 included) keep their order.
    auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        // The bytes are compared as unsigned, so UTF-8 bytes above 127 sort after ASCII letters.
        // With folding, "alpha" comes before "Beat", although 'B' (66) is below 'a' (97).
        const unsigned char x = fold(a[k]), y = fold(b[k]);
        if (x != y) return x < y ? -1 : 1;
    }
    // One name is a prefix of the other here, and the shorter goes first: "kick" before "Kick1".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Only names equal after folding get here. "Kick" precedes "kick" because 'K' is 75 and 'k' is
    // 107; 0 is left for identical strings.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// Takes the file name first, so a dot in a folder name does not count. "kick.tar.gz" gives ".gz",
// a name without a dot gives an empty string, and ".hidden" gives ".hidden".
std::string ExtensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

void FileBrowser_Appearance::Start() {
    if (core) {
        listener_ = core->_tOnDirectoryDataRetrieve.AddListener([this](bool dirs) { Sort(dirs); });
        core->keepCreationTimes = _eSortMode == SortMode::Date;
    }
    SetHeight(30);
}

int FileBrowser_Appearance::CompareDirectoryByName(const std::string& a, const std::string& b) { return CompareText(a, b); }
int FileBrowser_Appearance::CompareFileByName(const std::string& a, const std::string& b) { return CompareText(a, b); }
int FileBrowser_Appearance::CompareFileByType(const std::string& a, const std::string& b) {
    return CompareText(ExtensionOf(a), ExtensionOf(b));
}

int FileBrowser_Appearance::CompareDirectoryByDate(const std::string& a, const std::string& b) const {
    if (!core) return 0;
    const auto x = core->CreationTime(a), y = core->CreationTime(b);
    return x < y ? -1 : y < x ? 1 : 0;
}

int FileBrowser_Appearance::CompareFileByDate(const std::string& a, const std::string& b) const {
    return CompareDirectoryByDate(a, b);
}

void FileBrowser_Appearance::Sort(bool isDirectory) {
    if (!core) return;
    // std::sort needs a strict less-than, so equal paths must give false; hence the test is below
    // 0.
    auto by = [&](auto compare) {
        std::sort(core->_tCurrentData.begin(), core->_tCurrentData.end(),
                  [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    };
    if (_eSortMode == SortMode::Date)
        by([this](const std::string& a, const std::string& b) { return CompareFileByDate(a, b); });
    else if (_eSortMode == SortMode::Type && !isDirectory)
        by([](const std::string& a, const std::string& b) {
            // Within one type the names decide, so the order does not change between listings.
            const int t = CompareFileByType(a, b);
            // With "a.wav", "c.aiff" and "b.aiff" the order becomes "b.aiff", "c.aiff", "a.wav".
            return t != 0 ? t : CompareFileByName(a, b);
        });
    else
        by(isDirectory ? CompareDirectoryByName : CompareFileByName);
}

void FileBrowser_Appearance::SetSortMode(int i) {
    // Checked before the cast, so the mode stays one of the three enumerators.
    if (i < 0 || i > 2) return;
    _eSortMode = static_cast<SortMode>(i);
    if (core) core->keepCreationTimes = _eSortMode == SortMode::Date;
    if (ui) ui->Refresh();
}

void FileBrowser_Appearance::SetHeight(float v) {
    // The icon is v - 10 wide, so a height of 10 or less would leave it no width. A height of 30
    // gives an icon of 20 and a label inset of 35.
    if (!view || v <= 10) return;
    view->_fHeight = v;
    view->UpdateLook();
    engine::Object* content = view->_tScrollRect ? view->_tScrollRect->Content() : nullptr;
    if (!content) return;
    for (int k = 0; k < content->ChildCount(); ++k) {
        auto* row = content->Child(k)->GetComponent<FileBrowser_Button>();
        if (!row) continue;
        if (row->_tSubImage) row->_tSubImage->GetObject().rect.sizeDelta.x = v - 10;
        if (row->_sLabel) {
            engine::RectTransform& r = row->_sLabel->GetObject().rect;
            // The upper offsets are copied first and passed back unchanged, so only the label's
            // left edge moves.
            const engine::Vec2 max = r.OffsetMax();
            r.SetOffsets({v + 5, r.OffsetMin().y}, max);
        }
    }
}
