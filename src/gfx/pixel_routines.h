#pragma once

// What the per-depth routine files share: raw pixel access into the current drawing target and
// the functions that put each file's routines into a PixelOps table for one pixel format.
// Nothing here clips; callers must keep the coordinates inside the target.

#include <cstdint>
#include <cstring>

#include "gfx/display.h"

namespace gfx {

template <class Pixel>
inline Pixel LoadPixel(const std::uint8_t* at) {
  Pixel p;
  std::memcpy(&p, at, sizeof p);
  return p;
}

template <class Pixel>
inline void StorePixel(std::uint8_t* at, Pixel p) {
  std::memcpy(at, &p, sizeof p);
}

template <class Pixel>
inline std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) {
  const auto& e = engine_state;
  return e.PixelBase + e.RowOffsets[y] + static_cast<std::ptrdiff_t>(x) * sizeof(Pixel);
}

// Copies `rows` rows of `row_bytes` bytes, moving the target by `target_stride` and the source
// by `source_stride` bytes per row. Rows that follow each other without a gap on both sides
// move as one block.
inline void CopyRows(std::uint8_t* target, std::size_t target_stride, const std::uint8_t* source,
                     std::size_t source_stride, std::size_t row_bytes, std::int32_t rows) {
  if (row_bytes == target_stride && row_bytes == source_stride) {
    std::memcpy(target, source, row_bytes * rows);
    return;
  }
  for (std::int32_t row = 0; row < rows; ++row) {
    std::memcpy(target, source, row_bytes);
    target += target_stride;
    source += source_stride;
  }
}

// Each is defined, and instantiated for the three formats, in its own file.
template <class Format>
void AddPackingRoutines(PixelOps& ops);  // pixel_packing.cpp
template <class Format>
void AddFillRoutines(PixelOps& ops);  // pixel_fills.cpp
template <class Format>
void AddCopyRoutines(PixelOps& ops);  // pixel_copies.cpp

}  // namespace gfx
