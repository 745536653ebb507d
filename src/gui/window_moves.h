#pragma once

// Moving a window by its title bar and resizing it by its border, both until the button is
// released, and the snapping that lines tool windows up edge to edge. A drag keeps the pointer
// inside the area where the window stays on the Desktop; a resize stops at the Desktop's edges
// and at the window's minimum size.

#include <cstdint>

#include "gui/window_table.h"

namespace gui {

struct WindowMovesState {
  // On: the window moves with its contents at every step. Off: an outline follows the pointer
  // and the window moves on release.
  bool FullDrag = true;
};

WindowMovesState& WindowMoves();

void DragWindow(WindowId id);
// One flag per edge: set = the edge stays in place, clear = it follows the pointer.
void ResizeWindow(WindowId id, bool left_stays, bool top_stays, bool right_stays,
                  bool bottom_stays);
// Moves the rectangle of tool window id (not its record) so that edges coming within 4 pixels
// of another tool window's touch it, then keeps it on the Desktop.
void SnapToolWindow(WindowId id, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                    std::int32_t& y2);

}  // namespace gui
