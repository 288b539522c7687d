#pragma once
// The search box: Return in the search field searches the current folder and everything below
// it on a worker thread. Hits are appended to the list as they arrive, without rebuilding or
// scrolling it, so the list stays usable while the search runs; the search icon blinks
// meanwhile. Cancel, a new search or opening a folder drops the running search and its hits.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "library/Thread_Search.h"

namespace engine {
class Image;
}

class FileBrowser_Core;
class FileBrowser_UI;

class FileBrowser_Search : public engine::Component {
public:
    engine::Image* _tSearching = nullptr;
    engine::Color _tBlinkingColor{1, 1, 1, 0};
    bool _bDisableLooseFocusTrigger = true;
    engine::Color _tStartColor{1, 1, 1, 1};

    FileBrowser_UI* ui = nullptr;
    FileBrowser_Core* core = nullptr;

    // The search field's end of edit; only Return searches while `_bDisableLooseFocusTrigger`.
    void Search(const std::string& text);
    // Starts a search at once (what Return does).
    void StartSearch(const std::string& text);
    // The cancel button: the running search stops and the folder is listed again.
    void Cancel();
    // Turns hits into rows that pass the window's filter, appended to the list.
    void CreateView(const std::vector<std::string>& paths);
    void AddHits(const std::vector<Thread_Search::Hit>& hits);
    bool Running() const { return job_ != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Drop();
    std::unique_ptr<Thread_Search> job_;
    // Cancelled jobs, kept until their workers have ended.
    std::vector<std::unique_ptr<Thread_Search>> retired_;
    bool searched_ = false;
};
