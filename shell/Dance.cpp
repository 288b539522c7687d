/*
 * Shows, places, turns and animates one figure picked by index. Each control reaches it through
 * Current, so with an index outside the list the call does nothing.
 */
#include "shell/Dance.h"

#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "shell/Dancer.h"
#include "shell/GlobalControls.h"

Dancer* Dance::Current() const {
    if (d < 0 || d >= static_cast<int>(dancer.size())) return nullptr;
    return dancer[static_cast<size_t>(d)];
}

void Dance::PlayState(const char* state) {
    if (Dancer* figure = Current(); figure && figure->anim) figure->anim->Play(state, 0);
}

void Dance::StartDance() { PlayState("Dance1"); }

void Dance::Idle() { PlayState("Idle"); }

void Dance::OnOff(bool x) {
    Dancer* figure = Current();
    if (!figure) return;
    figure->GetObject().SetActive(x);
    if (!x) return;
    // Each showing puts the figure back here, so a place it was dragged to is lost.
    figure->GetObject().SetWorldPosition(initPos);
    if (gc && gc->isPlaying) StartDance();
    else Idle();
}

void Dance::Rotate(float val) {
    if (Dancer* figure = Current()) figure->GetObject().SetWorldRotation(engine::Quat::AngleAxis(val, {0, 1, 0}));
}
