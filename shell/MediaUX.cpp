/*
 * Chooses the player's command by the button's own flag, which flips even when no player is set.
 * After a clip ends by itself the flag is still set, so the next press only changes the label and
 * the one after it plays.
 */
#include "shell/MediaUX.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

void MediaUX::PlayPause() {
    const bool wasPlaying = StartStop;
    StartStop = !StartStop;
    if (wasPlaying) {
        if (ctrl && ctrl->IsPlaying()) {
            ctrl->Pause();
            ctrl->MarkPaused();
        }
        if (playButtonText) playButtonText->SetText("\u25B6");
        return;
    }
    if (ctrl) {
        ctrl->Enable();
        ctrl->Play();
    }
    if (playbackSlider) playbackSlider->SetActive(true);
    if (playButtonText) playButtonText->SetText("");
}
