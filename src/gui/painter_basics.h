#pragma once

// What every control painter shares: the window being painted, the clip a control's drawing
// keeps to, and the two fixed colours.

#include <cstdint>

#include "gfx/display.h"
#include "gui/window_table.h"

namespace gui {

// The window being painted and how far its drawing rectangle lies from its place on screen
// (non-zero while it is composed off-screen), for what depends on the pointer.
struct PaintTarget {
  WindowId id = 0;
  std::int32_t screen_dx = 0;  // screen x = drawing x + screen_dx
  std::int32_t screen_dy = 0;
};

// Pushes the part of the rectangle that lies inside the current clip, so a control's text never
// leaves the window (or off-screen buffer) being painted. Pair with gfx::PopClip when true.
bool PushClipWithin(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// 0 is black at every depth; grey is packed when drawn, for the depth in use.
inline constexpr gfx::Colour kBlack = 0;
gfx::Colour DisabledGrey();

}  // namespace gui
