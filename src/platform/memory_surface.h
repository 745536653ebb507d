#pragma once

// A pixel surface in plain memory at 8, 15, 16 or 32 bits per pixel, and its conversion to the
// 32-bit xRGB pixels of a window: 8-bit pixels through the fixed 3-3-2 palette, 15- and 16-bit
// pixels as 5-5-5, 32-bit pixels as they are. Both backends keep their surfaces this way, so the
// real window and the headless window image show the same colours.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display_library.h"

namespace platform {

struct MemorySurface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bits_per_pixel = 0;
  std::int32_t pixel_bytes = 0;
  std::int32_t row_bytes = 0;
  std::vector<std::uint8_t> pixels;
};

// Null for a depth without pixels of its own (anything but 8, 15, 16 and 32) or a size below 1.
std::unique_ptr<MemorySurface> MakeMemorySurface(std::int32_t width, std::int32_t height,
                                                 std::int32_t bits_per_pixel);
void DescribeMemorySurface(MemorySurface& surface, SurfaceDescription* description);

// The xRGB colour of one packed pixel of the given depth.
std::uint32_t PixelToXrgb(std::uint32_t pixel, std::int32_t bits_per_pixel);

struct XrgbImage {
  std::uint32_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pitch = 0;  // pixels from one row to the next
};

// The part of the inclusive rectangle (x1, y1)-(x2, y2) that lies inside the surface and, moved
// to (to_x, to_y), inside a target of the given size.
struct CopyArea {
  std::int32_t from_x = 0, from_y = 0;  // in the surface
  std::int32_t to_x = 0, to_y = 0;      // in the target
  std::int32_t width = 0, height = 0;   // 0 when nothing is inside
};
CopyArea ClipCopy(const MemorySurface& surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, std::int32_t target_width, std::int32_t target_height,
                  std::int32_t to_x, std::int32_t to_y);

// Converts the inclusive rectangle (x1, y1)-(x2, y2) of the surface into the image at
// (to_x, to_y). Whatever falls outside the surface or the image is left out. False when
// nothing at all was inside.
bool CopySurfaceToXrgb(const MemorySurface& surface, std::int32_t x1, std::int32_t y1,
                       std::int32_t x2, std::int32_t y2, const XrgbImage& image, std::int32_t to_x,
                       std::int32_t to_y);

}  // namespace platform
