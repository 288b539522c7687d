#pragma once
// engine/core: the runtime.
//
// Builds on: no other engine folder.
