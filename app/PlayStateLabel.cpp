#include "app/PlayStateLabel.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "sequencer/Kovra.h"

void PlayStateLabel::Update() {
    auto* text = GetComponent<engine::Text>();
    if (!text || !kv) return;
    const char* state = kv->running ? "Playing" : "Stopped";
    if (text->GetText() != state) text->SetText(state);
}
