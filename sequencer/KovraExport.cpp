// The song export: the arrangement played once from its first pattern while the recording
// window captures the final mix, streamed into "Recordings" without its leading silence and
// named at the end (a lost stretch of sound is reported as the recording window reports it).

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "sequencer/Kovra.h"
#include "workspace/AppControls.h"
#include "workspace/WindowController.h"

namespace {

constexpr const char* kExportText =
    "Recording Kovra, please do not close the application. The recording is being exported to the recordings "
    "folder, which you can access in the applications files.";

}  // namespace

void KovraBase::Export(bool exportAs) {
    if (IsPatternEmpty()) return;
    if (!rec || rec->isRecording || exportRunning_) return;
    if (exportAs) exportNeedsName = true;
    exportRunning_ = true;
    Stop();
    if (overlay) {
        if (auto* text = overlay->GetComponentInChildren<engine::Text>()) text->SetText(kExportText);
        overlay->SetActive(true);
    }
    prevPlayChoice = playChoice;
    playChoice = 1;
    if (arrangeSli) {
        // A slider already at 0 notifies nothing; pattern 0 must still be the one that plays.
        if (arrangeSli->Value() != 0) arrangeSli->SetValue(0);
        else if (p != 0) ArrangeSlider(0);
    }
    StartRoutine(ExportHelper());
}

engine::Routine KovraBase::ExportHelper() {
    co_await engine::WaitSeconds{1};
    PlayPause();
    if (rec) {
        // The song ends the capture itself, however long it is. The name is taken now (it was
        // typed before the export began), so that a quit before the end saves the take under it.
        rec->noTimeLimit = true;
        rec->exportName = ExportName();
        rec->ListenerStartStop();
    }
    isExporting = true;
}

std::string KovraBase::ExportName() {
    const std::string fallback = "Kovra" + engine::FormatFixed(CurrentTempo(), 0);
    if (!exportNeedsName) return fallback;
    exportNeedsName = false;
    const std::string typed = exportAs ? exportAs->GetText() : std::string();
    const std::string name = recording::SafeRecordingName(typed);
    if (!name.empty()) return name;
    // An empty or blank field takes the default quietly; anything else was refused.
    if (typed.find_first_not_of(" \t") != std::string::npos)
        engine::Log::Error("The export name \"" + typed + "\" cannot be a file name; the song is saved as " + fallback);
    return fallback;
}

void KovraBase::FinishExport() {
    if (rec) rec->ListenerStopAndName(rec->exportName.empty() ? ExportName() : rec->exportName);
    if (rec) rec->exportName.clear();
    playChoice = prevPlayChoice;
    if (overlay) overlay->SetActive(false);
    exportRunning_ = false;
    if (!rec) return;
    WindowController* window = rec->GetObject().GetComponent<WindowController>();
    if (window && !(window->active && gc && gc->activeWindow == "Record")) window->DockButton();
}
