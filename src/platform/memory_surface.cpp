/*
 * Keeps pixel surfaces in plain memory and converts their rectangles into 32-bit xRGB images.
 * MakeMemorySurface sizes a zeroed buffer with word-padded rows. SurfaceTable owns the surfaces by
 * handle and hands out descriptions that point into their buffers. CopySurfaceToXrgb clips with
 * ClipCopy and then picks a converter by bytes per pixel: the fixed palette for 1-byte pixels, a
 * 32768-entry 5-5-5 table for 2-byte pixels, and a masking copy for 4-byte pixels. Both lookup
 * tables are built on first use and then shared.
 */
#include "platform/memory_surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::uint32_t Expand(std::uint32_t level, std::uint32_t max_level) {
  // Scales with rounding to nearest: level 31 of 31 gives 255, and level 16 gives (4080 + 15) / 31
  // = 132.
  return (level * 255 + max_level / 2) / max_level;
}

constexpr std::array<std::uint8_t, 768> MakeFixedPalette() {
  std::array<std::uint8_t, 768> palette{};
  for (unsigned i = 1; i < 256; ++i) {
    // Red comes from bits 0-2 of the index, green from bits 3-5 and blue from bits 6-7. Index 255
    // gives 63, 63, 63, and entry 0 stays all zero.
    palette[i * 3 + 0] = static_cast<std::uint8_t>(8 * (i & 7) + 7);
    palette[i * 3 + 1] = static_cast<std::uint8_t>(8 * ((i >> 3) & 7) + 7);
    palette[i * 3 + 2] = static_cast<std::uint8_t>(16 * (i >> 6) + 15);
  }
  return palette;
}

constexpr auto kFixedPalette = MakeFixedPalette();

// The fixed palette as xRGB: each 6-bit level times 4.
std::array<std::uint32_t, 256> MakePalette8() {
  std::array<std::uint32_t, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The 6-bit level 63 becomes 252, so the palette's white is 0xFCFCFC rather than 0xFFFFFF.
    const std::uint32_t r = kFixedPalette[i * 3 + 0] * 4u;
    const std::uint32_t g = kFixedPalette[i * 3 + 1] * 4u;
    const std::uint32_t b = kFixedPalette[i * 3 + 2] * 4u;
    palette[i] = (r << 16) | (g << 8) | b;
  }
  return palette;
}

// 5-5-5 levels spread over 0..255 with rounding, so 31 is white and 0 black.
std::vector<std::uint32_t> MakeTable555() {
  std::vector<std::uint32_t> table(1u << 15);
  for (std::uint32_t p = 0; p < table.size(); ++p) {
    // Red comes from bits 10-14, green from bits 5-9 and blue from bits 0-4 of the index.
    table[p] =
        (Expand((p >> 10) & 31, 31) << 16) | (Expand((p >> 5) & 31, 31) << 8) | Expand(p & 31, 31);
  }
  return table;
}

const std::array<std::uint32_t, 256>& Palette8() {
  // A function-local static is built once, on the first call; C++ makes that first initialisation
  // thread-safe.
  static const auto palette = MakePalette8();
  return palette;
}

const std::vector<std::uint32_t>& Table555() {
  static const auto table = MakeTable555();
  return table;
}

template <typename Pixel, typename Convert>
void ConvertRows(const MemorySurface& s, const CopyArea& c, const XrgbImage& image,
                 Convert convert) {
  for (std::int32_t row = 0; row < c.height; ++row) {
    // Rows step by row_bytes, which includes the padding, and memcpy reads each pixel without
    // relying on its alignment.
    const std::uint8_t* src =
        s.pixels.data() + (c.from_y + row) * s.row_bytes + c.from_x * sizeof(Pixel);
    // pitch counts pixels, not bytes.
    std::uint32_t* dst = image.pixels + (c.to_y + row) * image.pitch + c.to_x;
    for (std::int32_t col = 0; col < c.width; ++col) {
      Pixel p;
      std::memcpy(&p, src + col * sizeof(Pixel), sizeof(Pixel));
      dst[col] = convert(p);
    }
  }
}

// 32-bit pixels are xRGB already: only their top bytes are cleared, two pixels a word.
void CopyXrgbRows(const MemorySurface& s, const CopyArea& c, const XrgbImage& image) {
  // The mask fits either byte order: each 32-bit half of the word is one whole pixel, and the mask
  // clears the top byte of each half.
  constexpr std::uint64_t kColourBits = 0x00FFFFFF00FFFFFFull;
  for (std::int32_t row = 0; row < c.height; ++row) {
    const std::uint8_t* src = s.pixels.data() + (c.from_y + row) * s.row_bytes + c.from_x * 4;
    std::uint8_t* dst =
        reinterpret_cast<std::uint8_t*>(image.pixels + (c.to_y + row) * image.pitch + c.to_x);
    std::int32_t col = 0;
    for (; col + 1 < c.width; col += 2) {
      std::uint64_t pair;
      std::memcpy(&pair, src + col * 4, 8);
      pair &= kColourBits;
      std::memcpy(dst + col * 4, &pair, 8);
    }
    // With an odd width, one pixel is left over and is masked by itself.
    if (col < c.width) {
      std::uint32_t last;
      std::memcpy(&last, src + col * 4, 4);
      last &= 0xFFFFFF;
      std::memcpy(dst + col * 4, &last, 4);
    }
  }
}

}  // namespace

const std::array<std::uint8_t, 768>& FixedPalette() {
  return kFixedPalette;
}

std::unique_ptr<MemorySurface> MakeMemorySurface(std::int32_t width, std::int32_t height,
                                                 std::int32_t bits_per_pixel) {
  std::int32_t pixel_bytes = 0;
  switch (bits_per_pixel) {
    case 8:
      pixel_bytes = 1;
      break;
    case 15:
    case 16:
      pixel_bytes = 2;
      break;
    case 32:
      pixel_bytes = 4;
      break;
    // 15 and 16 bits both take 2 bytes; any other depth is refused.
    default:
      return nullptr;
  }
  if (width < 1 || height < 1) return nullptr;
  auto surface = std::make_unique<MemorySurface>();
  surface->width = width;
  surface->height = height;
  surface->bits_per_pixel = bits_per_pixel;
  surface->pixel_bytes = pixel_bytes;
  // Rows padded to whole 32-bit words, so word-wide fills of a row never spill into the next.
  surface->row_bytes = (width * pixel_bytes + 3) & ~3;
  // Zeroed pixels show black at every depth: palette entry 0 and table entry 0 are both black.
  surface->pixels.assign(static_cast<std::size_t>(surface->row_bytes) * height, 0);
  return surface;
}

void DescribeMemorySurface(MemorySurface& surface, SurfaceDescription* description) {
  description->width = surface.width;
  description->height = surface.height;
  description->row_bytes = surface.row_bytes;
  // The depth travels in the description's reserved field.
  description->reserved = surface.bits_per_pixel;
  description->pixel_bytes = surface.pixel_bytes;
  // The pointer is into the surface's own buffer, so it is usable only while the surface stays in
  // its table.
  description->pixels = surface.pixels.data();
}

Handle SurfaceTable::Create(std::int32_t width, std::int32_t height, std::int32_t bits_per_pixel) {
  auto surface = MakeMemorySurface(width, height, bits_per_pixel);
  if (!surface) return 0;
  // The address serves as the handle, so the key is unique for as long as the surface lives in the
  // map.
  const Handle handle = reinterpret_cast<Handle>(surface.get());
  surfaces[handle] = std::move(surface);
  return handle;
}

void SurfaceTable::Destroy(Handle surface) {
  // Erasing frees the surface, so any description taken of it earlier no longer points to live
  // pixels.
  surfaces.erase(surface);
}

bool SurfaceTable::Describe(Handle surface, SurfaceDescription* description) {
  const auto it = surfaces.find(surface);
  if (it == surfaces.end()) return false;
  DescribeMemorySurface(*it->second, description);
  return true;
}

const MemorySurface* SurfaceTable::Find(Handle surface) const {
  const auto it = surfaces.find(surface);
  return it == surfaces.end() ? nullptr : it->second.get();
}

std::uint32_t PixelToXrgb(std::uint32_t pixel, std::int32_t bits_per_pixel) {
  switch (bits_per_pixel) {
    case 8:
      return Palette8()[pixel & 0xFF];
    case 15:
    case 16:
      return Table555()[pixel & 0x7FFF];
    default:
      // 32 bits and any other depth keep the low 24 bits as they are.
      return pixel & 0xFFFFFF;
  }
}

CopyArea ClipCopy(const MemorySurface& s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, std::int32_t target_width, std::int32_t target_height,
                  std::int32_t to_x, std::int32_t to_y) {
  // Clip the source to the surface and the destination to the target, keeping them aligned.
  const std::int32_t shift_x = to_x - x1;
  const std::int32_t shift_y = to_y - y1;
  x1 = std::max({x1, 0, -shift_x});
  y1 = std::max({y1, 0, -shift_y});
  x2 = std::min({x2, s.width - 1, target_width - 1 - shift_x});
  y2 = std::min({y2, s.height - 1, target_height - 1 - shift_y});
  // A zero width is the signal that nothing lies inside.
  if (x1 > x2 || y1 > y2) return {};
  return {x1, y1, x1 + shift_x, y1 + shift_y, x2 - x1 + 1, y2 - y1 + 1};
}

bool CopySurfaceToXrgb(const MemorySurface& s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, const XrgbImage& image, std::int32_t to_x,
                       std::int32_t to_y) {
  const CopyArea c = ClipCopy(s, x1, y1, x2, y2, image.width, image.height, to_x, to_y);
  if (c.width == 0) return false;
  // The switch goes by bytes per pixel, so 15- and 16-bit surfaces share the 5-5-5 table.
  switch (s.pixel_bytes) {
    case 1: {
      const auto& palette = Palette8();
      ConvertRows<std::uint8_t>(s, c, image, [&](std::uint8_t p) { return palette[p]; });
      break;
    }
    case 2: {
      const auto& table = Table555();
      ConvertRows<std::uint16_t>(s, c, image, [&](std::uint16_t p) { return table[p & 0x7FFF]; });
      break;
    }
    default:
      CopyXrgbRows(s, c, image);
      break;
  }
  return true;
}

}  // namespace platform
