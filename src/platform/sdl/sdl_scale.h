#pragma once

// The scale of a new window, from what the user and the desktop ask for.

#include <cstdint>
#include <optional>

namespace platform::sdl {

// The factor for a window of that size in surface pixels: the request when there is one, else
// TAVREL_SCALE, the X server's Xft.dpi, GDK_SCALE and SDL's measure of the first display's
// density, weighed by ChooseDisplayScale. Video must be up.
std::int32_t ChooseWindowScale(std::optional<std::int32_t> requested, std::int32_t width,
                               std::int32_t height);

}  // namespace platform::sdl
