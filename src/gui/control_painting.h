#pragma once

// Painting one window of the table: its frame (or plain background) and every control of its
// list on the shown page, from the application variables the records point to.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/window_table.h"

namespace gui {

struct PaintingState {
  WindowId CallbackWindow = 0;   // whose list is being walked when a PaintArea is called
  bool arrow_press_off = false;  // set while a scroll-bar arrow is held: draw it pressed
};

PaintingState& Painting();
void InitPainting();

// Draws window `id` into (x1, y1, x2, y2): its screen rectangle, or (0, 0, w - 1, h - 1) when
// composed off-screen. Nothing for an id outside 1..128 or a window not in use or minimized.
void PaintWindow(WindowId id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

void DrawButton(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                const base::Str255& caption, gfx::Colour colour, std::uint16_t flags);
void DrawSlider(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t value,
                std::int16_t minimum, std::int16_t maximum);
void DrawRadioButton(std::int32_t x, std::int32_t y, const base::Str255& text, bool selected,
                     std::uint16_t flags);
void DrawScrollBar(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int16_t position, std::int16_t minimum, std::int16_t maximum);
// Clamps *scroll_offset so the view never scrolls past the text's end (0 when it all fits)
// and sets *scroll_limit to the largest offset, negative when the text fits.
void DrawTextView(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  const std::uint8_t* text_block, std::int16_t* scroll_offset,
                  std::int16_t* scroll_limit);

// Where a Slider's thumb stands, in pixels right of x1 (0 for an empty range).
std::int32_t SliderThumbOffset(std::int32_t x1, std::int32_t x2, std::int32_t value,
                               std::int32_t minimum, std::int32_t maximum);

// The thumb of a scroll bar whose extent along the bar is `extent` (x2 - x1 or y2 - y1): the
// track of `track` pixels starts 15 pixels in from the first edge, the thumb `length` pixels
// long lies `offset` pixels into it, and a pixel of thumb movement is worth `units_per_pixel`.
struct ScrollThumb {
  std::int32_t track = 0;
  std::int32_t length = 0;
  std::int32_t offset = 0;
  double units_per_pixel = 0;
};
ScrollThumb ScrollThumbMetrics(std::int32_t extent, std::int32_t position, std::int32_t minimum,
                               std::int32_t maximum);

}  // namespace gui
