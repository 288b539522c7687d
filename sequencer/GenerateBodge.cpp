/*
 * Flips the stored flag and tells the window, if any.
 */
#include "sequencer/GenerateBodge.h"

#include "engine/core/Object.h"

void GenerateBodge::generateFlipper() {
    generateFlip = !generateFlip;
    if (GenerateWindow) GenerateWindow->SetActive(generateFlip);
}
