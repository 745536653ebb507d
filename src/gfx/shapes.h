#pragma once

// Shapes built on the PixelOps slots: the outline rectangle of the control painters, the
// general line, and the dashed rubber-band frame shown while a window is dragged as an outline.
// The frame is drawn straight onto the surface and erased by putting back the pixels it
// covered, so nothing else has to be redrawn while it moves.

#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gfx/display.h"

namespace gfx {

// Outline in one colour; no clipping (callers clip), nothing presented.
void DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   Colour colour);
// The same outline cut to ClipRect, for rectangles that may reach past the target.
void DrawRectangleClipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          Colour colour);
// Both ends included, clipped pixel by pixel, nothing presented. Coordinates and error term
// are 16-bit, which every surface fits.
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour colour);
// Three black pixels, then four white and four black in turn, clipped; presents its bounding
// rectangle cut to the surface. Only the stretch inside the clip is walked, so a line of any
// length is cheap. Nothing at all when it misses the clip.
void DrawDashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The pixels under the four edges of the frame on show, each an ImageBlock; none when the frame
// lay wholly outside the clip.
struct FrameState {
  base::Rect rect;  // cut to the clip it was saved in
  std::vector<std::uint8_t> top;
  std::vector<std::uint8_t> bottom;
  std::vector<std::uint8_t> left;
  std::vector<std::uint8_t> right;
};

FrameState& Frames();

// One frame at a time: SaveFrame, DrawFrame, then RestoreFrame before the next SaveFrame.
// SaveFrame keeps the pixels under the rectangle's edges, cut to ClipRect; a frame wholly
// outside the clip keeps nothing and its RestoreFrame does nothing.
void SaveFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void DrawFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Puts the kept pixels back, presents them and lets the saved frame go.
void RestoreFrame();

}  // namespace gfx
