#pragma once
// Thumbnails for the picture rows of the browser's list: every row in view that shows a
// picture file gets one, one job at a time from a queue that drops rows leaving view. Opening
// a folder cancels the generation.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Picture;
}

class FileBrowser_Button;
class FileBrowser_Core;
class Thread_Thumbnails;

class FileBrowser_Thumbnails : public engine::Component {
public:
    FileBrowser_Thumbnails();
    ~FileBrowser_Thumbnails() override;

    int _tThumbnailsSize = 128;
    std::vector<std::string> _tThumbnailsFilter = {"png", "jpg", "jpeg"};
    FileBrowser_Core* core = nullptr;

    // A row was filled: a picture file's row joins the queue.
    void GenerateThumbnails(FileBrowser_Button& row, int index);
    void CancelGeneration();
    bool Busy() const { return job_ != nullptr || !queue_.empty(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Request {
        engine::Weak<FileBrowser_Button> row;
        int index;
        std::string path;
    };
    bool StillShows(const Request& r) const;
    std::deque<Request> queue_;
    std::unique_ptr<Thread_Thumbnails> job_;
    Request running_;
    std::vector<std::unique_ptr<Thread_Thumbnails>> retired_;
    // Thumbnails made in this folder, so a row scrolled back into view shows its own at once.
    std::unordered_map<std::string, std::shared_ptr<engine::Picture>> made_;
};
