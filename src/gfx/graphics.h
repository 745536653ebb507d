#pragma once

// Everything the graphics engine keeps between calls besides the engine's own state (which the
// pixel routines reach directly, see display.h): each module's part, with its start-up values.

#include "gfx/offscreen.h"
#include "gfx/shapes.h"

namespace gfx {

struct GraphicsState {
  OffscreenState offscreen;
  FrameState frames;
};

// The engine and every part back to their start-up values.
void StartGraphics();

}  // namespace gfx
