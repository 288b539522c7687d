#pragma once
// workspace/: the work area as every component sees it: what this folder offers.
//
//   AppControls       the application controller as the components below it see it: the global
//                     undo history, the transport, opening a project, the status line
//                     (ShowStatus), whether the transport plays and the front window's name
//   UndoRedo          one entry of that history: a restore operation and its two texts
//   WorkAreaWindow    what every work-area window does: the show and hide slides, the work
//                     area's buttons, the hand-over of the front name on a close, the help
//   WindowController  the flat window of the canvas, with its front order and dock button
//   Window3D          the window standing in the 3D scene, which rides with the camera
//   SpaceManager      the order of the 3D windows by their distance to the camera
//   SizeAdjust        the range of the title bars' scale sliders for the screen's shape
//   DoubleBlink       the red (asks for input) or green (confirms) blink of a control
//
// It is the lowest component folder and needs only the engine. Every other component reaches
// the controller through AppControls, which the shell's GlobalControls implements; app/ points
// each component's `gc` at that one controller and builds the windows (app/WorkArea.cpp).

#include "workspace/AppControls.h"
#include "workspace/Blink.h"
#include "workspace/SizeAdjust.h"
#include "workspace/SpaceManager.h"
#include "workspace/UndoRedo.h"
#include "workspace/Window3D.h"
#include "workspace/WindowController.h"
#include "workspace/WorkAreaWindow.h"
