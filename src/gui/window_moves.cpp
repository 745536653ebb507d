#include "gui/window_moves.h"

namespace gui {

void DragWindow(WindowId) {}

void ResizeWindow(WindowId, bool, bool, bool, bool) {}

}  // namespace gui
