#pragma once

// The pointer's shape follows what lies under it: the shapes a window's controls name
// (CursorArea records, CursorHook procedures) and the resize zones along a sizeable window's
// border. The main loop asks on every pass, so the shape is right before the user presses.

#include <cstdint>

#include "gui/window_table.h"

namespace gui {

// The window that owns the point for hints and shapes: tool windows before normal ones, then
// the highest layer, and on equal layers the highest id. 0 when the point is on no window.
WindowId WindowUnderPoint(std::int32_t x, std::int32_t y);

// Sets the pointer shape for the point under the pointer.
void TrackPointerShape();

}  // namespace gui
