#pragma once
// The four-channel clip timeline: what this folder offers.
//
// - `editmanager` (on the object tagged "edit"): the timeline's length, the silent timeline clip
//   that carries the playhead, play and pause, seeking, the target-channel toggles and the
//   selected clip.
// - `ChannelManager` (on the objects tagged "Channel1" to "Channel4"): the clips of one channel in
//   time order, and their starts on the audio clock.
// - `ClipData` (on every clip object): a clip's place, its drag along its channel with the walls
//   that hold it off its neighbours, the lift, the drop and its rules, and placing.
// - `UndoManager` (on the object tagged "UndoManager"): the timeline's own undo history of adds,
//   moves and deletes.
// - ClipTemplate.h: the clip template and the making of new clips from it.
// - `WaveFormTest`: the waveform panel with its crop range; ClipSources.h: the project clip list,
//   the recording screens' "To Timeline" button and the panel's companion, whose area is pressed
//   to drag the panel clip onto a channel.
// - `ScalleManager` (on "ChannelMGR"): zoom, scroll after the playhead, pinch.
//
// Positions and lengths count timeline samples of 1/44,100 s from the timeline's start,
// whatever the rate of the clips; a placed clip's position is its centre.
//
// It needs the engine and the recorder. app/TimelineScreen.cpp assembles the window and wires the controls.

#include "timeline/ChannelManager.h"
#include "timeline/ClipSources.h"
#include "timeline/ClipData.h"
#include "timeline/ClipHandlePos.h"
#include "timeline/ClipTemplate.h"
#include "timeline/ScalleManager.h"
#include "timeline/UndoManager.h"
#include "timeline/WaveFormTest.h"
#include "timeline/editmanager.h"
