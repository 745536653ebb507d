#pragma once

// The painters behind PaintWindow: one per control kind, and the helpers they share.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_walker.h"
#include "gui/window_table.h"

namespace gui {

// The window being painted and how far its drawing rectangle lies from its place on screen
// (non-zero while it is composed off-screen), for what depends on the pointer.
struct PaintTarget {
  WindowId id = 0;
  std::int32_t screen_dx = 0;  // screen x = drawing x + screen_dx
  std::int32_t screen_dy = 0;
};

// Paints one shown record that is not a Page; kinds that draw nothing are skipped.
void PaintControl(const ControlView& control, const PaintTarget& target);

// Pushes the part of the rectangle that lies inside the current clip, so a control's text never
// leaves the window (or off-screen buffer) being painted. Pair with gfx::PopClip when true.
bool PushClipWithin(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

void DrawButton(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                const base::Str255& caption, gfx::Colour colour, std::uint16_t flags);
void DrawSlider(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t value,
                std::int16_t minimum, std::int16_t maximum);
void DrawRadioButton(std::int32_t x, std::int32_t y, const base::Str255& text, bool selected,
                     std::uint16_t flags);
// Where a Slider's thumb stands, in pixels right of x1 (0 for an empty range).
std::int32_t SliderThumbOffset(std::int32_t x1, std::int32_t x2, std::int32_t value,
                               std::int32_t minimum, std::int32_t maximum);

// 0 is black at every depth; grey is packed when drawn, for the depth in use.
inline constexpr gfx::Colour kBlack = 0;
gfx::Colour DisabledGrey();

}  // namespace gui
