#include "gfx/offscreen.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/display.h"
#include "platform/system_services.h"

namespace gfx {
namespace {

void Release(std::uint8_t*& block) {
  if (block != nullptr) platform::FreeBlock(block);
  block = nullptr;
}

void SetRowOffsets(std::int32_t rows, std::int32_t row_bytes) {
  auto& e = engine_state;
  for (std::int32_t row = 0; row < rows; ++row) e.RowOffsets[row] = row * row_bytes;
}

// Mask bytes are tested eight at a time; on a little-endian host the lowest set bit of a
// word lies in its first nonzero byte.
static_assert(std::endian::native == std::endian::little);

// The first covered (nonzero) mask byte at or after `from`, or `end`. Uncovered stretches are
// passed over 32 bytes at a time.
std::int32_t EndOfUncovered(const std::uint8_t* mask, std::int32_t from, std::int32_t end) {
  for (; end - from >= 32; from += 32) {
    std::uint64_t words[4];
    std::memcpy(words, mask + from, 32);
    if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
  }
  for (; end - from >= 8; from += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, mask + from, 8);
    if (bytes != 0) return from + std::countr_zero(bytes) / 8;
  }
  while (from < end && mask[from] == 0) ++from;
  return from;
}

// The first uncovered (zero) mask byte at or after `from`, or `end`.
std::int32_t EndOfCovered(const std::uint8_t* mask, std::int32_t from, std::int32_t end) {
  const void* zero = std::memchr(mask + from, 0, end - from);
  return zero == nullptr ? end
                         : static_cast<std::int32_t>(static_cast<const std::uint8_t*>(zero) - mask);
}

// Copies each row of the given part of the buffer as runs: covered runs are skipped, each
// uncovered run moves with one block copy, so an empty mask costs one copy per row.
template <class Pixel>
void PutMasked(std::int32_t x, std::int32_t y, const base::Rect& part) {
  const auto& o = Offscreen();
  const std::size_t source_row_bytes = static_cast<std::size_t>(o.width) * sizeof(Pixel);
  for (std::int32_t r = part.y1; r <= part.y2; ++r) {
    const std::uint8_t* mask = o.mask + static_cast<std::ptrdiff_t>(r) * o.mask_row_bytes;
    const std::uint8_t* source = o.buffer + r * source_row_bytes;
    std::uint8_t* target = engine_state.ScreenPixels +
                           static_cast<std::ptrdiff_t>(y + r) * o.saved_row_bytes +
                           static_cast<std::ptrdiff_t>(x) * sizeof(Pixel);
    std::int32_t c = part.x1;
    while (c <= part.x2) {
      const std::int32_t run_start = c;
      c = EndOfUncovered(mask, c, part.x2 + 1);
      const std::size_t offset = run_start * sizeof(Pixel);
      std::memcpy(target + offset, source + offset, (c - run_start) * sizeof(Pixel));
      c = EndOfCovered(mask, c, part.x2 + 1);
    }
  }
}

}  // namespace

void CreateMask(std::int32_t width, std::int32_t height) {
  auto& o = Offscreen();
  o.width = width;
  o.height = height;
  o.mask_row_bytes = width;
  o.mask = platform::AllocFixed(static_cast<std::size_t>(width) * height);
  FillMask(0, 0, width - 1, height - 1, 0);
}

void FillMask(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::uint32_t value) {
  const auto& o = Offscreen();
  if (y2 < 0) return;
  y1 = std::max(y1, 0);
  if (y1 > o.height - 1) return;
  y2 = std::min(y2, o.height - 1);
  if (x2 < 0) return;
  x1 = std::max(x1, 0);
  if (x1 > o.width - 1) return;
  x2 = std::min(x2, o.width - 1);
  for (std::int32_t y = y1; y <= y2; ++y) {
    std::memset(o.mask + static_cast<std::ptrdiff_t>(y) * o.mask_row_bytes + x1,
                static_cast<std::uint8_t>(value), x2 - x1 + 1);
  }
}

void FreeMask() {
  Release(Offscreen().mask);
}

bool BeginOffscreen(std::int32_t width, std::int32_t height) {
  auto& e = engine_state;
  auto& o = Offscreen();
  if (width < 1 || height < 1 || height > kMaxSurfaceRows || o.buffer != nullptr) return false;
  const base::Rect surface_target = e.Target;
  e.Target = {0, 0, width - 1, height - 1};
  if (!PushClip(0, 0, width - 1, height - 1)) {
    e.Target = surface_target;
    return false;
  }
  o.surface_clip = e.ClipStack[e.ClipDepth];
  o.saved_row_bytes = e.RowBytes;
  e.RowBytes = width * e.BytesPerPixel;
  SetRowOffsets(height, e.RowBytes);
  o.buffer = platform::AllocFixed(static_cast<std::size_t>(height) * e.RowBytes);
  e.PixelBase = o.buffer;
  o.width = width;
  o.height = height;
  switch (e.BytesPerPixel) {
    case 1:
      o.PutMasked = PutMasked<std::uint8_t>;
      break;
    case 2:
      o.PutMasked = PutMasked<std::uint16_t>;
      break;
    default:
      o.PutMasked = PutMasked<std::uint32_t>;
      break;
  }
  return true;
}

void PutOffscreenMasked(std::int32_t x, std::int32_t y) {
  const auto& o = Offscreen();
  if (o.buffer == nullptr) return;
  // The part of the buffer that lands inside the surface's clip, in buffer coordinates; taken
  // wide, as a window may lie anywhere.
  const base::Rect& c = o.surface_clip;
  const auto cut = [](std::int64_t value, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lo, hi));
  };
  const base::Rect part = {
      cut(std::int64_t{c.x1} - x, 0, o.width), cut(std::int64_t{c.y1} - y, 0, o.height),
      cut(std::int64_t{c.x2} - x, -1, o.width - 1), cut(std::int64_t{c.y2} - y, -1, o.height - 1)};
  if (part.x1 > part.x2 || part.y1 > part.y2) return;
  o.PutMasked(x, y, part);
}

void EndOffscreen() {
  auto& e = engine_state;
  auto& o = Offscreen();
  // A refused pass has nothing to undo; the surface must stay the target.
  if (o.buffer == nullptr) return;
  PopClip();
  e.Target = {0, 0, e.MaxX, e.MaxY};
  e.RowBytes = o.saved_row_bytes;
  SetRowOffsets(std::min<std::int32_t>(e.MaxY + 1, kMaxSurfaceRows), e.RowBytes);
  Release(o.buffer);
  o.PutMasked = nullptr;
  e.PixelBase = e.ScreenPixels;
}

}  // namespace gfx
