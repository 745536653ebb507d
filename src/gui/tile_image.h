#pragma once

#include <cstdint>

namespace gui {

// Covers the rectangle with copies of an ImageBlock laid edge to edge from its top-left corner,
// the last row and column cut at the rectangle's edges.
void TileImage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               const std::uint8_t* image);
// The same on a grid of tiles through (anchor_x, anchor_y), wherever the rectangle lies.
void TileImageAnchored(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t anchor_x, std::int32_t anchor_y, const std::uint8_t* image);

}  // namespace gui
