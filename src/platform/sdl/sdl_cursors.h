#pragma once

// Pointer shapes as SDL cursors.

#include <SDL.h>

#include "platform/host_services.h"

namespace platform::sdl {

// One of SDL's system cursors, or for the help pointer, which SDL lacks, an arrow with a
// question mark drawn here. Null when the video driver has no cursors.
SDL_Cursor* MakeCursor(PointerShape shape);

}  // namespace platform::sdl
