#pragma once
// shell/: the application controller: what this folder offers.
//
//   GlobalControls  the controller: the file menu and its windows (save, new project, the
//                   question of a close with unsaved changes), the project's name and file, the
//                   busy overlay of an open, the transport button and the window's title; it
//                   implements workspace's AppControls for every component below it
//   project_file    the project file's frame: the sequencer block, the effects block and the
//                   tempo, read and checked whole before anything changes (ProjectFile.h)
//
// Below it: workspace/, library/ (the file browser), effects/ and sequencer/ (each hands over
// its own block of the project file; the sequencer owns the tempo). It needs no interface of
// its own: it is the highest component. app/ShellScreen.cpp builds its windows and wires it;
// app/Screen.cpp points every component's AppControls at it.

#include "shell/GlobalControls.h"
#include "shell/ProjectFile.h"
