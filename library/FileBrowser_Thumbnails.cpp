/*
 * Makes thumbnails for picture rows one at a time: a filled row is served from the cache or
 * queued, and the frame update collects the finished job and starts the next. Rows are reused
 * while scrolling, so a request is checked against its row both before its job starts and before
 * the result is shown. The core's stop event empties the queue and the cache.
 */
#include "library/FileBrowser_Thumbnails.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "library/FileBrowser_Button.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_Text.h"
#include "library/Thread_Thumbnails.h"
#include "library/VirtualView.h"

// Constructor and destructor are defined here because the header only declares Thread_Thumbnails,
// and destroying a unique_ptr needs the complete type.
FileBrowser_Thumbnails::FileBrowser_Thumbnails() = default;
FileBrowser_Thumbnails::~FileBrowser_Thumbnails() = default;

void FileBrowser_Thumbnails::Start() {
    if (core) core->onStopJobs.AddListener([this] {
        CancelGeneration();
        made_.clear();
    });
}

bool FileBrowser_Thumbnails::StillShows(const Request& r) const {
    FileBrowser_Button* b = r.row.Get();
    // All three must hold: the row still exists, still stands at the same index and still shows
    // the same path.
    return b && VirtualView::IndexOf(b->GetObject()) == r.index && b->_sPath == r.path;
}

void FileBrowser_Thumbnails::GenerateThumbnails(FileBrowser_Button& row, int index) {
    if (row._eType != FileBrowser_UI::ButtonType::File) return;
    std::string ext = std::filesystem::path(row._sPath).extension().string();
    if (ext.size() < 2) return;
    // The dot is dropped to match the filter's entries: "A.JPG" is looked up as "jpg".
    ext = browser_text::Lower(ext.substr(1));
    if (std::find(_tThumbnailsFilter.begin(), _tThumbnailsFilter.end(), ext) == _tThumbnailsFilter.end()) return;
    if (auto it = made_.find(row._sPath); it != made_.end()) {
        row.SetThumbnail(it->second);
        return;
    }
    queue_.push_back({engine::Weak<FileBrowser_Button>(&row), index, row._sPath});
}

void FileBrowser_Thumbnails::CancelGeneration() {
    queue_.clear();
    if (job_) {
        job_->Abort();
        retired_.push_back(std::move(job_));
    }
}

void FileBrowser_Thumbnails::Update() {
    std::erase_if(retired_, [](const std::unique_ptr<Thread_Thumbnails>& j) { return j->IsDone(); });
    if (job_) {
        if (!job_->Update()) return;
        if (job_->_tResult) {
            // The result is cached even if the row has moved on, so the work is not lost. A
            // failure is not cached, so the file is tried again when a row next shows it.
            made_[running_.path] = job_->_tResult;
            if (StillShows(running_)) running_.row.Get()->SetThumbnail(job_->_tResult);
        } else {
            engine::Log::Info("No thumbnail for " + running_.path + ": " + job_->error);
        }
        job_.reset();
    }
    // Rows that left the view since they asked are skipped.
    while (!queue_.empty() && !StillShows(queue_.front())) queue_.pop_front();
    if (queue_.empty()) return;
    // The request is kept beside the job because the finished picture needs its path and row after
    // the queue entry is gone.
    running_ = queue_.front();
    queue_.pop_front();
    job_ = std::make_unique<Thread_Thumbnails>(running_.path, _tThumbnailsSize);
    job_->Start();
}

void FileBrowser_Thumbnails::OnDestroy() {
    CancelGeneration();
    retired_.clear();  // each waits for its worker
}
