#pragma once
// engine/core: the component runtime.
//
//   Runtime      one screen: objects, the frame loop, routines, the tick clock
//   Object       name, tag, active flag, parent and ordered children, rect and 3D transforms
//   CopyObject   copies of template objects with their children and components
//   Component    hooks Awake, Start, Update, FixedUpdate, OnDestroy; timed routines
//   Routine      C++20 coroutines with WaitSeconds, WaitFixedStep, NextFrame, WaitUntil
//   Weak<T>      handles that read as gone after a deferred destroy
//   ScreenList   each screen's list of the components of one kind, kept as they wake and go
//   Log          info and error lines, with sinks and LogCapture for tests
//   Random       seedable, scriptable draws (integer upper bound exclusive, floats inclusive)
//   Settings     persistent integer/float/text keys, written through atomically
//   Math         Vec2, Vec3, Quat, Color, HsvToRgb, MoveTowards, RotateTowards
//   NumberText   locale-free number text: fixed decimals, 7 significant digits, strict parsing
//   AtomicFile   replace a file without ever leaving a half-written one; whole-file reads
//   FileIo       the write, fsync, close and rename calls of user data, with planned failures for tests
//   TextFile     outside text files read within a size limit, regular files only, line by line
//
// Builds on: no other engine folder (the standard library and threads).

#include "engine/core/AtomicFile.h"
#include "engine/core/Component.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenList.h"
#include "engine/core/Settings.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
