#pragma once

// Painting one window of the table: its frame (or plain background) and every control of its
// list on the shown page, from the application variables the records point to.

#include <cstdint>

#include "base/str255.h"
#include "gui/window_table.h"

namespace gui {

// Draws window `id` into (x1, y1, x2, y2): its screen rectangle, or (0, 0, w - 1, h - 1) when
// composed off-screen. Nothing for an id outside 1..128 or a window not in use or minimized.
void PaintWindow(WindowId id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The last column of a Page tab starting at column `left`: its caption's width in the regular
// font plus the padding. Painting and dispatch both lay the tabs out with it.
std::int32_t PageTabRight(std::int32_t left, const base::Str255& caption);

}  // namespace gui
