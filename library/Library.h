#pragma once
// library/: the sample library and the start-up: what this folder offers.
//
//   Sample, SamPack      the records: one playable sample, one named pack of samples
//   Files                the storage folders, the packs in the order of the pack chooser, every
//                        sample in one of the twelve type lists, the genre-data sync, and the
//                        start-up (loading screen, packs, genre seeds, the hand-over to the
//                        sequencer)
//   FileBrowser_Core     the file browser's listing of one folder, and the drive list ("Root")
//   FileBrowser_FolderManagement  the browser's confirm: opens the selected project
//   SequencerLink        what the library asks of the sequencer above it
//
// Below it: workspace/ (AppControls, for the status line and opening a project). It reaches the
// sequencer only through SequencerLink, which the sequencer's Kovra implements. app/ wires it:
// app/Screen.cpp points `Files::kv` at the sequencer, app/ShellScreen.cpp builds the browser's
// window.

#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_FolderManagement.h"
#include "library/Files.h"
#include "library/Sample.h"
#include "library/SequencerLink.h"
