#pragma once

// The scroll bar's look: two arrow boxes and a track with its thumb, and the arrow drawn pressed
// while it is held.

#include <cstdint>

#include "base/rect.h"
#include "gui/painter_basics.h"

namespace gui {

void DrawScrollBar(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t position, std::int32_t minimum, std::int32_t maximum);

// Draws the arrow box of a scroll bar under the pointer pressed, while an arrow is held.
void DrawPressedArrow(const base::Rect& bar, const PaintTarget& target);

// The thumb of a scroll bar whose extent along the bar is `extent` (x2 - x1 or y2 - y1): the
// track of `track` pixels starts 15 pixels in from the first edge, the thumb `length` pixels
// long lies `offset` pixels into it, and a pixel of thumb movement is worth `units_per_pixel`.
struct ScrollThumb {
  std::int32_t track = 0;
  std::int32_t length = 0;
  std::int32_t offset = 0;
  double units_per_pixel = 0;
};
// Where the thumb of the bar lies; the whole track when there is nothing to scroll.
base::Rect ScrollThumbRect(const base::Rect& bar, std::int32_t position, std::int32_t minimum,
                           std::int32_t maximum);

ScrollThumb ScrollThumbMetrics(std::int32_t extent, std::int32_t position, std::int32_t minimum,
                               std::int32_t maximum);

}  // namespace gui
