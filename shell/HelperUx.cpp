/*
 * Flips one flag per press and sets label and overlay from its value before the flip; either may
 * be null.
 */
#include "shell/HelperUx.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

void HelperUx::buttonTog() {
    const bool wasShown = helper;
    helper = !helper;
    if (helpButtonText) helpButtonText->SetText(wasShown ? "?" : "X");
    if (helpScreen) helpScreen->SetActive(!wasShown);
}
