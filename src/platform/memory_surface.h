#pragma once

// A pixel surface in plain memory at 8, 15, 16 or 32 bits per pixel, and its conversion to the
// 32-bit xRGB pixels of a window: 8-bit pixels through the fixed 3-3-2 palette, 15- and 16-bit
// pixels as 5-5-5, 32-bit pixels as they are. Both backends keep their surfaces this way, so the
// real window and the headless window image show the same colours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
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

// The fixed 8-bit palette as 256 (red, green, blue) triples of 6-bit levels: entry 0 black;
// entry i has red 8*(i&7)+7, green 8*((i>>3)&7)+7, blue 16*(i>>6)+15. The display library has
// no palette of its own, so 8-bit surfaces are always shown in this one.
const std::array<std::uint8_t, 768>& FixedPalette();

// Null for a depth without pixels of its own (anything but 8, 15, 16 and 32) or a size below 1.
std::unique_ptr<MemorySurface> MakeMemorySurface(std::int32_t width, std::int32_t height,
                                                 std::int32_t bits_per_pixel);
void DescribeMemorySurface(MemorySurface& surface, SurfaceDescription* description);

// The surfaces a backend has handed out, by handle. A handle is the surface's address, so it is
// never 0 and never names two live surfaces.
struct SurfaceTable {
  std::map<Handle, std::unique_ptr<MemorySurface>> surfaces;

  // 0 when MakeMemorySurface refuses the size or depth.
  Handle Create(std::int32_t width, std::int32_t height, std::int32_t bits_per_pixel);
  // Unknown handles are ignored.
  void Destroy(Handle surface);
  // False for an unknown handle.
  bool Describe(Handle surface, SurfaceDescription* description);
  // Null for an unknown handle.
  const MemorySurface* Find(Handle surface) const;
  std::size_t size() const { return surfaces.size(); }
};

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
