#pragma once

// The window's wait when something besides the window system must wake the program too.

#include <SDL.h>

#include <cstdint>

#include "platform/wait_source.h"

namespace platform::sdl {

// Sleeps until an X event comes, a descriptor of the source is ready or timeout_ms (negative:
// no limit) have passed, then lets the source dispatch.
void WaitWithSource(SDL_Window* window, const WaitSource& source, std::int32_t timeout_ms);

}  // namespace platform::sdl
