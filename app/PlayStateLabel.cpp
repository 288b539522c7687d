#include "app/PlayStateLabel.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "sequencer/Kovra.h"

void PlayStateLabel::Update() {
    auto* text = GetComponent<engine::Text>();
    if (!text || !kv) return;
    // "Playing" is one of the play-choice button's texts, so the transport says "Running".
    const char* state = kv->running ? "Running" : "Stopped";
    if (text->GetText() != state) text->SetText(state);
}
