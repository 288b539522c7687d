/*
 * Shows one of two texts, from a toggle's value or a click-flipped flag.
 */
#include "shell/TogTextFlip.h"

#include "engine/ui/Text.h"

void TogTextFlip::ModeTog(bool x) {
    if (label) label->SetText(x ? textOn : textOff);
}

void TogTextFlip::ButtonTextSwitch() {
    buttonClicked = !buttonClicked;
    ModeTog(buttonClicked);
}
