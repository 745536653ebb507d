#pragma once

// The feedback of a push area (button, title-bar box, arrow box) while the button is held.

#include <cstdint>

namespace gui {

// Shows the rectangle pressed in until the left button is released and tells whether the
// pointer was inside it (edges included) at the release. Windows in front of the dispatched
// window keep covering the pressed look.
bool TrackPress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace gui
