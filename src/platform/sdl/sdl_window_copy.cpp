/*
 * Copies a rectangle of a MemorySurface into SDL's window surface at an integer scale and returns
 * the window rectangle it wrote. ClipCopy clips in surface pixels against the window's size
 * divided by the scale. One of three paths then runs: a direct copy for an XRGB window at scale 1;
 * a copy into a temporary XRGB buffer that is enlarged straight into an XRGB window; or an
 * enlarged second buffer that SDL_ConvertPixels narrows to any other window format.
 */
#include "platform/sdl/sdl_window_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display_scale.h"

namespace platform::sdl {
namespace {

// Each pixel of `from` as a scale x scale block of `to`, whose size cuts the last blocks short.
// A row of blocks is made once and copied down.
void Enlarge(const XrgbImage& from, std::int32_t scale, const XrgbImage& to) {
  for (std::int32_t y = 0; y < to.height; ++y) {
    std::uint32_t* row = to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch;
    // Only the first row of each block is computed, and row 0 always is, so row - pitch is never
    // read before the image starts. At scale 3, rows 1 and 2 copy row 0.
    if (y % scale != 0) {
      std::memcpy(row, row - to.pitch, static_cast<std::size_t>(to.width) * 4);
      continue;
    }
    const std::uint32_t* source = from.pixels + static_cast<std::ptrdiff_t>(y / scale) * from.pitch;
    // At scale 2, x = 0 and x = 1 both read source pixel 0.
    for (std::int32_t x = 0; x < to.width; ++x) row[x] = source[x / scale];
  }
}

}  // namespace

SDL_Rect CopyToWindowPixels(const MemorySurface& surface, std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2, SDL_Surface* window,
                            std::int32_t to_x, std::int32_t to_y, std::int32_t scale) {
  const CopyArea c = ClipCopy(surface, x1, y1, x2, y2, SurfaceLength(window->w, scale),
                              SurfaceLength(window->h, scale), to_x, to_y);
  // A fully clipped copy writes nothing and returns an empty rectangle.
  if (c.width == 0) return SDL_Rect{0, 0, 0, 0};
  const std::int32_t last_x = c.from_x + c.width - 1;
  const std::int32_t last_y = c.from_y + c.height - 1;
  // The min keeps the blocks inside the window when its size is not a multiple of the scale.
  const SDL_Rect shown{c.to_x * scale, c.to_y * scale,
                       std::min(c.width * scale, window->w - c.to_x * scale),
                       std::min(c.height * scale, window->h - c.to_y * scale)};
  const bool xrgb_window = window->format->format == SDL_PIXELFORMAT_XRGB8888;
  // The pitch is in whole pixels; this view is used only on the XRGB paths, where pixels are 4
  // bytes.
  const XrgbImage window_image{static_cast<std::uint32_t*>(window->pixels), window->w, window->h,
                               window->pitch / 4};
  if (xrgb_window && scale == 1) {
    CopySurfaceToXrgb(surface, c.from_x, c.from_y, last_x, last_y, window_image, c.to_x, c.to_y);
    return shown;
  }

  // Our xRGB first, then enlarged, then narrowed by SDL to any other window format (8888 -> 565
  // and the like only drop bits, which SDL does exactly).
  std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(c.width) * c.height);
  const XrgbImage image{xrgb.data(), c.width, c.height, c.width};
  CopySurfaceToXrgb(surface, c.from_x, c.from_y, last_x, last_y, image, 0, 0);
  if (xrgb_window) {
    // Enlarges straight into the window, starting at the shown rectangle's corner and using the
    // window's own pitch.
    Enlarge(image, scale,
            XrgbImage{window_image.pixels + shown.y * window_image.pitch + shown.x, shown.w,
                      shown.h, window_image.pitch});
    return shown;
  }
  std::vector<std::uint32_t> enlarged;
  XrgbImage converted = image;
  // At scale 1 the unenlarged buffer is converted directly.
  if (scale > 1) {
    enlarged.resize(static_cast<std::size_t>(shown.w) * shown.h);
    converted = XrgbImage{enlarged.data(), shown.w, shown.h, shown.w};
    Enlarge(image, scale, converted);
  }
  // The target's byte offset uses the window format's bytes per pixel, which may not be 4.
  auto* target = static_cast<std::uint8_t*>(window->pixels) + shown.y * window->pitch +
                 shown.x * window->format->BytesPerPixel;
  SDL_ConvertPixels(shown.w, shown.h, SDL_PIXELFORMAT_XRGB8888, converted.pixels,
                    converted.pitch * 4, window->format->format, target, window->pitch);
  return shown;
}

}  // namespace platform::sdl
