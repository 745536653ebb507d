#pragma once

// The little that SDL leaves to Xlib.

#include <SDL.h>

namespace platform::sdl {

// Closing the window can race with requests SDL still sends to it; Xlib's default answer to
// the resulting BadWindow error ends the process with status 1. Installed before SDL starts
// video, so SDL's own handler passes errors on to this one.
void IgnoreBadWindowErrors();

// Rings the bell of the window's X display; does nothing on other video drivers.
void RingBell(SDL_Window* window);

}  // namespace platform::sdl
