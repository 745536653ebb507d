#include "platform/sdl/sdl_window_copy.h"

#include <vector>

namespace platform::sdl {

SDL_Rect CopyToWindowPixels(const MemorySurface& surface, std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2, SDL_Surface* window,
                            std::int32_t to_x, std::int32_t to_y) {
  const CopyArea c = ClipCopy(surface, x1, y1, x2, y2, window->w, window->h, to_x, to_y);
  if (c.width == 0) return SDL_Rect{0, 0, 0, 0};
  const std::int32_t last_x = c.from_x + c.width - 1;
  const std::int32_t last_y = c.from_y + c.height - 1;

  if (window->format->format == SDL_PIXELFORMAT_XRGB8888) {
    const XrgbImage image{static_cast<std::uint32_t*>(window->pixels), window->w, window->h,
                          window->pitch / 4};
    CopySurfaceToXrgb(surface, c.from_x, c.from_y, last_x, last_y, image, c.to_x, c.to_y);
  } else {
    // Any other window format: our xRGB first, then SDL narrows it (8888 -> 565 and the like
    // only drop bits, which SDL does exactly).
    std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(c.width) * c.height);
    const XrgbImage image{xrgb.data(), c.width, c.height, c.width};
    CopySurfaceToXrgb(surface, c.from_x, c.from_y, last_x, last_y, image, 0, 0);
    auto* target = static_cast<std::uint8_t*>(window->pixels) + c.to_y * window->pitch +
                   c.to_x * window->format->BytesPerPixel;
    SDL_ConvertPixels(c.width, c.height, SDL_PIXELFORMAT_XRGB8888, xrgb.data(), c.width * 4,
                      window->format->format, target, window->pitch);
  }
  return SDL_Rect{c.to_x, c.to_y, c.width, c.height};
}

}  // namespace platform::sdl
