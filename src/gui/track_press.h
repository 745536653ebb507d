#pragma once

// The feedback of a push area (button, title-bar box, arrow box) while the button is held.

#include <cstdint>

#include "gui/window_table.h"

namespace gui {

// Shows the rectangle pressed in until the left button is released and tells whether the
// pointer was inside it (edges included) at the release. Windows in front of `window`, the one
// holding the rectangle, keep covering the pressed look.
bool TrackPress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                WindowId window);

}  // namespace gui
