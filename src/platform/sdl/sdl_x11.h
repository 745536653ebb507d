#pragma once

// The little that SDL leaves to Xlib.

#include <SDL.h>

#include <string>

namespace platform::sdl {

// Forgets the display-lost handler and the error handler found before ours. Only for a process
// that has not started video yet: once ours is installed, a later install no longer sees the
// one that was there before it.
void InitX11Hooks();

// Closing the window can race with requests SDL still sends to it, and a window destroyed by
// another client is still drawn into until the program has taken that in; Xlib's default
// answer to the resulting BadWindow or BadDrawable error ends the process with status 1.
// Installed before SDL starts video, so SDL's own handler passes errors on to this one.
void IgnoreBadWindowErrors();

// Makes the loss of the X connection end the process through the display-lost handler (see
// SetDisplayLostHandler). Installed once SDL has started video, over whatever SDL put there.
void EndWhenTheConnectionIsLost();

// Whether the window system event tells that the window was destroyed from outside (another
// client's XDestroyWindow); such events come only while SDL_SYSWMEVENT is enabled.
bool WindowDestroyedFromOutside(const SDL_SysWMmsg& message, SDL_Window* window);

// Whether SDL's current video driver puts its windows into a window system. The windowless
// drivers (a dummy display, an off-screen one, the dummy display with evdev input) have none
// to name, so a hidden probe window tells without a list of driver names.
bool DriverHasWindowSystem();

// The X server's resource text (what xrdb loads: "Xft.dpi:\t192" and the like), read over a
// connection of its own since SDL shows its own only through a window; empty when SDL's driver
// is not X11 or the server has none.
std::string XResourceText();

// Rings the bell of the window's X display; does nothing on other video drivers.
void RingBell(SDL_Window* window);

}  // namespace platform::sdl
