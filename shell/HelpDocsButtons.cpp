/*
 * Moves the documents' panel within its siblings' order; while no panel is set, both calls do
 * nothing.
 */
#include "shell/HelpDocsButtons.h"

#include "engine/core/Object.h"

void HelpDocsButtons::OpenHelpDocs() {
    if (helpDocs) helpDocs->SetSiblingIndex(99);
}

void HelpDocsButtons::CloseHelpDocs() {
    if (helpDocs) helpDocs->SetSiblingIndex(0);
}
