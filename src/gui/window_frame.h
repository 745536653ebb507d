#pragma once

// The frame of a toolkit window: fill, 3-pixel raised border, sunken title inset, title bar
// (a gradient, or a plain colour for tool windows), the title-bar boxes and the title.

#include <cstdint>

#include "base/str255.h"

namespace gui {

// Flags are the window's WIN_ flags, with WIN_ROLLED_UP added while the window is rolled up.
// The title is cut with "..." where it would run under the boxes.
void DrawWindowFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const base::Str255& title, bool active, std::int32_t flags);

}  // namespace gui
