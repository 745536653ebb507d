#pragma once

// SDL events turned into the messages of the window's callback.

#include <SDL.h>

#include "platform/sdl/sdl_state.h"

namespace platform::sdl {

// Delivers one event of the open window: keys and text as key messages, pointer motion and
// buttons as pointer messages, exposure as a paint of the whole window, a close request (or the
// window destroyed by another client) as the close message, and a size change as a sizing
// message (whose corrections are applied to the window, which is also kept no taller than
// kMaxSurfaceRows) followed by resized and a paint. Positions and sizes reach the callback in
// surface pixels: the window's divided by its scale.
void DeliverEvent(SdlState& state, const SDL_Event& event);

}  // namespace platform::sdl
