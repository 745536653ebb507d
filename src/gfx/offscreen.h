#pragma once

// An off-screen drawing target with a byte mask, for repainting a window that lies partly under
// others: the window is painted whole into the buffer, and the masked copy then puts on the
// surface only the pixels that no window in front covers. While a pass is open every PixelOps
// routine draws into the buffer, because the pass switches PixelBase, RowBytes and RowOffsets.
//
// Order of use: CreateMask, FillMask for each covering window, BeginOffscreen with the same
// size, draw at (0, 0), PutOffscreenMasked at the window's place, EndOffscreen, FreeMask.

#include <cstdint>

#include "gfx/display.h"

namespace gfx {

struct OffscreenState {
  std::uint8_t* buffer = nullptr;    // width x height pixels, rows without padding; null when idle
  std::int32_t saved_row_bytes = 0;  // the surface's while the buffer is the target
  base::Rect surface_clip;           // the clip when the pass began: the masked copy stays in it
  std::int32_t width = 0;            // shared by the buffer and the mask
  std::int32_t height = 0;
  std::uint8_t* mask = nullptr;  // one byte per pixel: 0 copies it to the surface
  std::int32_t mask_row_bytes = 0;
  // For the pass's pixel size: the part (in buffer pixels) copied with its (0, 0) at (x, y).
  void (*PutMasked)(std::int32_t x, std::int32_t y, const base::Rect& part) = nullptr;
};

OffscreenState& Offscreen();

// A mask of width x height bytes, all 0.
void CreateMask(std::int32_t width, std::int32_t height);
// Sets the mask bytes of the inclusive rectangle, cut to the mask, to the low byte of value.
void FillMask(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::uint32_t value);
void FreeMask();

// Makes a new width x height buffer the drawing target and pushes the buffer's bounds as the
// clip, so whatever is drawn during the pass stays inside it. False, with nothing changed, for
// an empty buffer, one taller than the engine's row table, or a full clip stack.
bool BeginOffscreen(std::int32_t width, std::int32_t height);
// Copies the buffer to the surface with its top-left pixel at (x, y), leaving the surface
// pixels whose mask byte is nonzero. Only the part inside the clip the pass began with is
// copied, so a window reaching past the surface's edge is cut there.
void PutOffscreenMasked(std::int32_t x, std::int32_t y);
// Pops the buffer's clip, makes the surface the drawing target again and releases the buffer.
void EndOffscreen();

}  // namespace gfx
