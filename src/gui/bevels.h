#pragma once

// Raised and sunken 3-D borders made by shading what lies beneath (see shading.h), with the
// amounts of ShadeSettings and the colours of GuiColours. The steps run in a fixed order because
// shading is cumulative and clamps: where two edges cross, the corner gets both amounts. All of
// them draw only inside the clip.

#include <cstdint>

#include "gui/shade_settings.h"

namespace gui {

// Face fill (FaceTile if set, else FaceColour), then the 3-pixel raised bevel.
void DrawRaisedBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A 3-pixel raised bevel over what lies beneath: light amounts from the outside in along the top
// and left, dark ones along the right and bottom.
void DrawRaisedEdges(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const EdgeShades& light, const EdgeShades& dark);
// The 3-pixel raised bevel over what lies beneath, with the box amounts.
void DrawRaisedFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The same with a 2-pixel drop shadow below and to the right, outside the rectangle.
void DrawRaisedBoxShadowed(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void DrawRaisedFrameShadowed(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A 3-pixel pressed-in border in FaceColour; the inside is left as it is, caption and all.
void DrawSunkenBevel(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A 2-pixel sunken border around a white inside: entry fields, drop-downs, spin fields.
void DrawSunkenField(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace gui
