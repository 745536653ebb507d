#pragma once

// The program's icon as a surface for the window.

#include <SDL.h>

namespace platform::sdl {

// A 32x32 ARGB surface owned by the caller; null when it cannot be made.
SDL_Surface* MakeAppIcon();

}  // namespace platform::sdl
