#include "shell/GlobalControls.h"

#include "engine/ui/Image.h"
#include "sequencer/Kovra.h"

void GlobalControls::Play() {
    if (kv) kv->PlayPause();
    // The button's picture, not the sequencer's state, decides which way it turns.
    const bool showingPause = playButtonImage && pauseSprite && playButtonImage->GetPicture() == pauseSprite;
    if (playButtonImage) playButtonImage->SetPicture(showingPause ? playSprite : pauseSprite);
    isPlaying = !showingPause;
}

void GlobalControls::Stop(bool) {
    if (kv) kv->Stop();
    if (playButtonImage) playButtonImage->SetPicture(playSprite);
    isPlaying = false;
}
