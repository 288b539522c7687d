#pragma once
// engine/video: tutorial clips.
//
//   VideoDecoder   a WebM clip of VP8 or VP9 pictures, frame after frame, as 8-bit pixels in
//                  the texture's order; refuses what it cannot play, with a readable reason
//   ClipPlayer     plays a clip into an Image: one worker thread decodes into a small queue of
//                  frames, the main thread shows the frame due at the player's clock
//   WebmWriter     encodes pictures into a WebM clip (the build's tutorial clips, test clips)
//
// Builds on: engine/core, engine/render, engine/ui (FFmpeg's libavformat, libavcodec,
// libswscale and libavutil).

#include "engine/video/ClipPlayer.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/WebmWriter.h"
