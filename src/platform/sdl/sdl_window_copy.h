#pragma once

// Our surface's pixels into SDL's window surface, through our own exact colour tables (SDL's
// own 555 -> 8888 conversion is off by one for many values).

#include <SDL.h>

#include <cstdint>

#include "platform/memory_surface.h"

namespace platform::sdl {

// Converts the inclusive rectangle (x1, y1)-(x2, y2) of the surface into the window's pixels
// at (to_x, to_y), each surface pixel as a scale x scale block (to_x and to_y count blocks),
// leaving out whatever falls outside either; a block cut by the window's edge shows its part.
// Returns the window rectangle written, empty (w = 0) when nothing was inside.
SDL_Rect CopyToWindowPixels(const MemorySurface& surface, std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2, SDL_Surface* window,
                            std::int32_t to_x, std::int32_t to_y, std::int32_t scale = 1);

}  // namespace platform::sdl
