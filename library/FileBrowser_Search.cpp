/*
 * Runs one search job at a time on a worker and polls it each frame, turning its hits into rows
 * that pass the display mode and the extension filter. A new search, a cancel or the core's stop
 * event drops the job. A dropped job moves to a retired list, because its worker may still be
 * running, and is destroyed once it reports that it is done.
 */
#include "library/FileBrowser_Search.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_UI.h"
#include "library/FileBrowser_Text.h"

namespace fs = std::filesystem;

namespace {
using browser_text::Lower;
}  // namespace

void FileBrowser_Search::Start() {
    // Opening a folder or the drives drops the search that ran in the old one.
    if (core) core->onStopJobs.AddListener([this] { Drop(); });
}

void FileBrowser_Search::Search(const std::string& text) {
    // Requiring the submit key in this same frame tells Return apart from an edit that ended by
    // losing focus. Without an input service nothing is searched in this mode.
    if (_bDisableLooseFocusTrigger) {
        auto* input = GetRuntime().Service<engine::UiInput>();
        if (!input || !input->SubmitPressedThisFrame()) return;
    }
    StartSearch(text);
}

void FileBrowser_Search::StartSearch(const std::string& text) {
    if (!ui || ui->_tCurrentFolder == "Root") return;
    // Dropping first puts the icon back to its resting colour before that colour is read below;
    // otherwise a shade from mid-blink would become the new resting colour.
    Drop();
    const std::string folder = ui->_tCurrentFolder;
    ui->ClearView();
    ui->SetData({});
    if (_tSearching) _tStartColor = _tSearching->GetColor();
    job_ = std::make_unique<Thread_Search>(folder, text);
    job_->Start();
    searched_ = true;
}

void FileBrowser_Search::Drop() {
    if (!job_) return;
    job_->Abort();
    // Moving the job out leaves job_ null, so Running() turns false at once and later hits of this
    // job are never read.
    retired_.push_back(std::move(job_));
    if (_tSearching) _tSearching->SetColor(_tStartColor);
}

void FileBrowser_Search::Cancel() {
    Drop();
    if (ui) ui->Refresh();
    // Before the first search _tStartColor has not been read from the icon, so searched_ keeps a
    // cancel from painting the icon with the default.
    if (searched_ && _tSearching) _tSearching->SetColor(_tStartColor);
}

void FileBrowser_Search::Update() {
    std::erase_if(retired_, [](const std::unique_ptr<Thread_Search>& j) { return j->IsDone(); });
    if (!job_) return;
    const bool done = job_->Update();
    // Hits are fetched even when the job has just finished, so the last batch reaches the list
    // before the job is destroyed.
    AddHits(job_->GetLastHits());
    if (done) {
        job_.reset();
        if (_tSearching) _tSearching->SetColor(_tStartColor);
        return;
    }
    if (_tSearching) {
        // The sine is mapped from -1..1 to 0..1: at sine 0 the colour is halfway between the two,
        // and a full blink takes about 1.57 seconds.
        const float k = 0.5f + 0.5f * static_cast<float>(std::sin(GetRuntime().Time() * 4.0));
        const engine::Color a = _tStartColor, b = _tBlinkingColor;
        _tSearching->SetColor({a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k});
    }
}

void FileBrowser_Search::OnDestroy() {
    // The screen ends: every worker is cancelled and waited for here, while the jobs exist.
    Drop();
    retired_.clear();
}

void FileBrowser_Search::CreateView(const std::vector<std::string>& paths) {
    std::vector<Thread_Search::Hit> hits;
    for (const std::string& p : paths) {
        std::error_code ec;
        // The link itself is examined, not its target, so a link to a folder is listed as a file,
        // as is a path whose status cannot be read.
        hits.push_back({p, fs::is_directory(fs::symlink_status(p, ec))});
    }
    AddHits(hits);
}

void FileBrowser_Search::AddHits(const std::vector<Thread_Search::Hit>& hits) {
    if (!ui || hits.empty()) return;
    const FileBrowser_UI::Filter* filter = ui->CurrentFilter();
    std::vector<std::string> wanted;
    if (filter)
        for (const std::string& x : filter->_sExtensions) wanted.push_back(Lower(x));
    std::vector<FileBrowser_UI::ButtonData> entries;
    entries.reserve(hits.size());
    for (const Thread_Search::Hit& h : hits) {
        const auto slash = h.path.find_last_of('/');
        std::string name = slash == std::string::npos ? h.path : h.path.substr(slash + 1);
        if (h.folder) {
            if (ui->_eToDisplay != FileBrowser_UI::ToDisplay::File) entries.push_back({FileBrowser_UI::ButtonType::Folder, h.path, std::move(name)});
            continue;
        }
        if (ui->_eToDisplay == FileBrowser_UI::ToDisplay::Folder) continue;
        const auto dot = name.rfind('.');
        // The extension keeps its dot, so filter entries need one too: "Take.WAV" gives ".wav" and
        // matches ".WAV" but not "wav". An empty filter list lets every file through, and folders
        // are never tested by extension.
        const std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), ext) == wanted.end()) continue;
        entries.push_back({FileBrowser_UI::ButtonType::File, h.path, std::move(name)});
    }
    ui->AppendData(std::move(entries));
}
