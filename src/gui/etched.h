#pragma once

// Grooves cut into the surface: the frame around a group of controls and the separator line.
// Both shade with the general medium amount, a dark line with a light one just below and right
// of it.

#include <cstdint>

#include "base/str255.h"

namespace gui {

// An etched rectangle whose top edge runs 4 pixels below y1; a non-empty caption sits in a gap
// of the top edge, drawn in the regular font.
void DrawGroupFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    const base::Str255& caption);
// An etched line two pixels high: row y darkened, row y + 1 lightened.
void DrawEtchedLine(std::int32_t x1, std::int32_t x2, std::int32_t y);

}  // namespace gui
