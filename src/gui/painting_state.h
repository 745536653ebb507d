#pragma once

// What painting keeps between calls, apart from the painters themselves: whose list is being
// walked, and whether a scroll-bar arrow is held.

#include "gui/window_table.h"

namespace gui {

struct PaintingState {
  WindowId CallbackWindow = 0;  // whose list is being walked when a PaintArea is called
  bool arrow_held =
      false;  // a scroll-bar arrow is held: the one under the pointer is drawn pressed
};

PaintingState& Painting();

}  // namespace gui
