#include "gfx/offscreen.h"

#include <algorithm>
#include <cstring>

#include "gfx/display.h"
#include "platform/system_services.h"

namespace gfx {
namespace {

OffscreenState offscreen_state;

void Release(std::uint8_t*& block) {
  if (block != nullptr) platform::FreeBlock(reinterpret_cast<platform::Handle>(block));
  block = nullptr;
}

void SetRowOffsets(std::int32_t rows, std::int32_t row_bytes) {
  auto& e = engine_state;
  for (std::int32_t row = 0; row < rows; ++row) e.RowOffsets[row] = row * row_bytes;
}

// Copies each row as runs: a run of covered pixels is skipped, a run of uncovered ones moves
// with one block copy, so an empty mask costs one copy per row.
template <class Pixel>
void PutMasked(std::int32_t x, std::int32_t y) {
  const auto& o = offscreen_state;
  const std::size_t source_row_bytes = static_cast<std::size_t>(o.width) * sizeof(Pixel);
  for (std::int32_t r = 0; r < o.height; ++r) {
    const std::uint8_t* mask = o.mask + static_cast<std::ptrdiff_t>(r) * o.mask_row_bytes;
    const std::uint8_t* source = o.buffer + r * source_row_bytes;
    std::uint8_t* target = engine_state.ScreenPixels +
                           static_cast<std::ptrdiff_t>(y + r) * o.saved_row_bytes +
                           static_cast<std::ptrdiff_t>(x) * sizeof(Pixel);
    std::int32_t c = 0;
    while (c < o.width) {
      while (c < o.width && mask[c] != 0) ++c;
      const std::int32_t run_start = c;
      while (c < o.width && mask[c] == 0) ++c;
      const std::size_t offset = run_start * sizeof(Pixel);
      std::memcpy(target + offset, source + offset, (c - run_start) * sizeof(Pixel));
    }
  }
}

}  // namespace

OffscreenState& Offscreen() {
  return offscreen_state;
}

void InitOffscreen() {
  offscreen_state = OffscreenState{};
}

void CreateMask(std::int32_t width, std::int32_t height) {
  auto& o = offscreen_state;
  o.width = width;
  o.height = height;
  o.mask_row_bytes = width;
  o.mask = platform::AllocFixed(static_cast<std::size_t>(width) * height);
  FillMask(0, 0, width - 1, height - 1, 0);
}

void FillMask(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::uint32_t value) {
  const auto& o = offscreen_state;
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
  Release(offscreen_state.mask);
}

bool BeginOffscreen(std::int32_t width, std::int32_t height) {
  if (height > kMaxSurfaceRows) return false;
  auto& e = engine_state;
  auto& o = offscreen_state;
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
  const auto& o = offscreen_state;
  if (o.buffer != nullptr) o.PutMasked(x, y);
}

void EndOffscreen() {
  auto& e = engine_state;
  auto& o = offscreen_state;
  // A refused pass has nothing to undo; the surface must stay the target.
  if (o.buffer == nullptr) return;
  e.RowBytes = o.saved_row_bytes;
  SetRowOffsets(std::min<std::int32_t>(e.MaxY + 1, kMaxSurfaceRows), e.RowBytes);
  Release(o.buffer);
  o.PutMasked = nullptr;
  e.PixelBase = e.ScreenPixels;
}

}  // namespace gfx
