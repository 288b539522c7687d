/*
 * Keeps a list of opened folders and a pointer to the current one, recording from the core's
 * opening event and stepping by asking the core to open an earlier or later entry.
 */
#include "library/FileBrowser_History.h"

#include <algorithm>

#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_UI.h"

void FileBrowser_History::Start() {
    if (core) core->_tOnFolderStartOpen.AddListener([this] { SetNextEntry(); });
}

void FileBrowser_History::SetNextEntry() {
    if (_bIgnoreHistory) {
        _bIgnoreHistory = false;
        return;
    }
    if (!ui) return;
    const int count = static_cast<int>(_tHistory.size());
    if (count > 0 && _tHistory[static_cast<size_t>(_iCurrentPointer)] == ui->_tCurrentFolder) return;
    // With entries A, B, C and the pointer at 1, opening D first cuts C, giving A, B, D and the
    // pointer 2.
    if (_iCurrentPointer < count - 1) _tHistory.resize(static_cast<size_t>(_iCurrentPointer + 1));
    _tHistory.push_back(ui->_tCurrentFolder);
    _iCurrentPointer = static_cast<int>(_tHistory.size()) - 1;
}

void FileBrowser_History::GoTo(int p) {
    if (_tHistory.empty() || !core) return;
    // A step past either end clamps back to the current entry and does nothing: at 0, GoToPrevious
    // asks for -1 and gets 0.
    const int i = std::clamp(p, 0, static_cast<int>(_tHistory.size()) - 1);
    if (i == _iCurrentPointer || _tHistory.size() == 1) return;
    _iCurrentPointer = i;
    _bIgnoreHistory = true;
    core->OpenFolder(_tHistory[static_cast<size_t>(i)]);
    // A folder that has gone opens nothing, and the next opening is recorded as usual.
    _bIgnoreHistory = false;
}
