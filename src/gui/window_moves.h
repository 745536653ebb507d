#pragma once

// Moving a window by its title bar and resizing it by its border, both until the button is
// released.
//
// Not interactive yet: both take the press and leave the window where it is.

#include "gui/window_table.h"

namespace gui {

void DragWindow(WindowId id);
// One flag per edge: set = the edge stays in place, clear = it follows the pointer.
void ResizeWindow(WindowId id, bool left_stays, bool top_stays, bool right_stays,
                  bool bottom_stays);

}  // namespace gui
