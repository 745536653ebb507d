#pragma once

// The program's icon, drawn in code: there are no resource files on this host.

#include <SDL.h>

namespace platform::sdl {

// A 32x32 ARGB surface owned by the caller; null when it cannot be made.
SDL_Surface* MakeAppIcon();

}  // namespace platform::sdl
