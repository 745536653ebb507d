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

// Each is defined, and instantiated for the three formats, in its own file.
template <class Format>
void AddPackingRoutines(PixelOps& ops);  // pixel_packing.cpp
template <class Format>
void AddFillRoutines(PixelOps& ops);  // pixel_fills.cpp
template <class Format>
void AddCopyRoutines(PixelOps& ops);  // pixel_copies.cpp

}  // namespace gfx
