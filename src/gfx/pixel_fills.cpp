// Single pixels, fills and lines. A fill repeats the colour in a 32-bit word and writes each
// row as whole words plus what is left: 0 to 3 bytes at 8 bits per pixel, one 16-bit pixel
// when the count is odd at 15 and 16, nothing at 32.

#include <algorithm>

#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"

namespace gfx {
namespace {

// Runs of at least two seeds are started with words and then grown by copying the filled part
// onto the rest, doubling each time: the library's block copy writes with the widest stores the
// processor has, which a loop of 32-bit stores does not match (bench_gfx measures both).
constexpr std::size_t kSeedBytes = 256;

template <class Format>
void FillPixels(std::uint8_t* at, std::int32_t count, Colour colour) {
  using Pixel = typename Format::Pixel;
  const std::uint32_t word = Format::FillWord(colour);
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Pixel);
  const std::size_t word_bytes = bytes & ~std::size_t{3};
  const std::size_t seed_bytes = word_bytes >= 2 * kSeedBytes ? kSeedBytes : word_bytes;
  std::size_t filled = 0;
  for (; filled < seed_bytes; filled += 4) std::memcpy(at + filled, &word, 4);
  while (filled < word_bytes) {
    const std::size_t n = std::min(filled, word_bytes - filled);
    std::memcpy(at + filled, at, n);
    filled += n;
  }
  for (; filled < bytes; filled += sizeof(Pixel)) StorePixel(at + filled, static_cast<Pixel>(word));
}

template <class Format>
void ClearSurface(Colour colour) {
  const auto& e = engine_state;
  // The whole surface, including the last pixels when its size is not a whole number of words.
  FillPixels<Format>(e.PixelBase,
                     e.SurfaceBytes / static_cast<std::int32_t>(sizeof(typename Format::Pixel)),
                     colour);
}

template <class Format>
void PutPixel(std::int32_t x, std::int32_t y, Colour colour) {
  using Pixel = typename Format::Pixel;
  StorePixel(PixelAt<Pixel>(x, y), static_cast<Pixel>(colour));
}

bool InsideClip(std::int32_t x, std::int32_t y) {
  return engine_state.Clip.contains(x, y);
}

template <class Format>
void PutPixelClipped(std::int32_t x, std::int32_t y, Colour colour) {
  if (InsideClip(x, y)) PutPixel<Format>(x, y, colour);
}

template <class Format>
Colour GetPixelClipped(std::int32_t x, std::int32_t y) {
  using Pixel = typename Format::Pixel;
  return InsideClip(x, y) ? LoadPixel<Pixel>(PixelAt<Pixel>(x, y)) : 0;
}

template <class Format>
void HLine(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour colour) {
  FillPixels<Format>(PixelAt<typename Format::Pixel>(x1, y), x2 - x1 + 1, colour);
}

// The first row is filled and then copied down. A rectangle of whole rows of the target is one
// run in memory and is filled as one.
template <class Format>
void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour colour) {
  using Pixel = typename Format::Pixel;
  const std::int32_t count = x2 - x1 + 1;
  const std::size_t row_bytes = static_cast<std::size_t>(count) * sizeof(Pixel);
  const std::int32_t rows = y2 - y1 + 1;
  std::uint8_t* const first = PixelAt<Pixel>(x1, y1);
  if (row_bytes == static_cast<std::size_t>(engine_state.RowBytes)) {
    FillPixels<Format>(first, count * rows, colour);
    return;
  }
  FillPixels<Format>(first, count, colour);
  for (std::int32_t y = y1 + 1; y <= y2; ++y) std::memcpy(PixelAt<Pixel>(x1, y), first, row_bytes);
}

// Narrows the run lo..hi to the clip edges; false when nothing of it is left, an inverted run
// included.
bool ClampRun(std::int32_t& lo, std::int32_t& hi, std::int32_t clip_lo, std::int32_t clip_hi) {
  if (hi < clip_lo) return false;
  if (lo < clip_lo) lo = clip_lo;
  if (lo > clip_hi) return false;
  if (hi > clip_hi) hi = clip_hi;
  return lo <= hi;
}

template <class Format>
void FillRectClipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     Colour colour) {
  const base::Rect& c = engine_state.Clip;
  if (!ClampRun(y1, y2, c.y1, c.y2) || !ClampRun(x1, x2, c.x1, c.x2)) return;
  FillRect<Format>(x1, y1, x2, y2, colour);
}

template <class Format>
void HLineClipped(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour colour) {
  const base::Rect& c = engine_state.Clip;
  if (y < c.y1 || y > c.y2 || !ClampRun(x1, x2, c.x1, c.x2)) return;
  HLine<Format>(x1, x2, y, colour);
}

template <class Format>
void VLine(std::int32_t x, std::int32_t y1, std::int32_t y2, Colour colour) {
  using Pixel = typename Format::Pixel;
  const std::int32_t row_bytes = engine_state.RowBytes;
  std::uint8_t* at = PixelAt<Pixel>(x, y1);
  for (std::int32_t y = y1; y <= y2; ++y, at += row_bytes)
    StorePixel(at, static_cast<Pixel>(colour));
}

}  // namespace

template <class Format>
void AddFillRoutines(PixelOps& ops) {
  ops.ClearSurface = ClearSurface<Format>;
  ops.PutPixel = PutPixel<Format>;
  ops.PutPixelClipped = PutPixelClipped<Format>;
  ops.GetPixelClipped = GetPixelClipped<Format>;
  ops.FillRect = FillRect<Format>;
  ops.FillRectClipped = FillRectClipped<Format>;
  ops.HLine = HLine<Format>;
  ops.HLineClipped = HLineClipped<Format>;
  ops.VLine = VLine<Format>;
}

template void AddFillRoutines<Format332>(PixelOps&);
template void AddFillRoutines<Format555>(PixelOps&);
template void AddFillRoutines<Format888>(PixelOps&);

}  // namespace gfx
