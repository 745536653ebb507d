#pragma once

// What each pixel depth is expected to do, in one table that the gfx tests share.

#include <cstdint>
#include <ostream>

#include "gfx/display.h"

namespace gfx::test {

struct Rgb {
  std::uint8_t r, g, b;
};

struct DepthCase {
  int bits_per_pixel;
  std::uint8_t bytes_per_pixel;
  Colour max_color;
  Colour white;          // PackColor(255, 255, 255)
  Colour red;            // PackColor(255, 0, 0)
  Colour grey63;         // PackColor(63, 63, 63)
  Colour dithered_odd;   // PackColorDithered(0x54, 0x54, 0x60) where x + y is odd
  Colour dithered_even;  // ... and where it is even
  Rgb unpacked_max;      // UnpackColor(max_color)
  Colour key_high_bit;   // lies above the pixel's width; 0 where there is no such bit
};

inline constexpr DepthCase kDepthCases[] = {
    {8, 1, 0xFF, 0xFF, 0x07, 0x09, 0x9B, 0x52, {224, 224, 192}, 0x100},
    {15, 2, 0x7FFF, 0x7FFF, 0x7C00, 0x1CE7, 0x2D6C, 0x294C, {248, 248, 248}, 0x10000},
    {16, 2, 0x7FFF, 0x7FFF, 0x7C00, 0x1CE7, 0x2D6C, 0x294C, {248, 248, 248}, 0x10000},
    {32,
     4,
     0xFFFFFFFF,
     0x00FFFFFF,
     0x00FF0000,
     0x003F3F3F,
     0x00545460,
     0x00545460,
     {255, 255, 255},
     0},
};

inline std::ostream& operator<<(std::ostream& out, const DepthCase& c) {
  return out << c.bits_per_pixel << " bits per pixel";
}

}  // namespace gfx::test
