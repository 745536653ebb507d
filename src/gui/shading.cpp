#include "gui/shading.h"

#include <algorithm>

#include "gfx/image_block.h"

namespace gui {
namespace {

constexpr std::int32_t kQuadBytes = 4;  // red, green, blue and one unused byte per pixel

static_assert(kMaxShadeLength * 4 + gfx::kSpanHeaderBytes <= kShadeScratchBytes,
              "the longest line must fit the scratch block at four bytes a pixel");

ShadingState shading_state;

// Moves red, green and blue of count pixels by delta, clamped to 0..255, with one unpack and one
// pack for the whole run.
void ShadePixels(std::uint8_t* pixels, std::int32_t count, std::int32_t delta) {
  std::array<std::uint8_t, kMaxShadeLength * kQuadBytes> quads;
  gfx::UnpackSpan(pixels, count, quads.data(), kQuadBytes);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t* quad = quads.data() + i * kQuadBytes;
    for (int c = 0; c < 3; ++c)
      quad[c] = static_cast<std::uint8_t>(std::clamp(quad[c] + delta, 0, 255));
  }
  shading_state.span_packer(quads.data(), kQuadBytes, count, pixels);
}

bool FitsQuads(std::int32_t count) {
  return count >= 1 && count <= kMaxShadeLength;
}

void ShadeHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t delta) {
  const std::int32_t count = x2 - x1 + 1;
  if (delta == 0 || !FitsQuads(count)) return;
  std::uint8_t* span = shading_state.scratch.data();
  gfx::GetRow(x1, x2, y, span);
  ShadePixels(gfx::SpanPixels(span), count, delta);
  gfx::PutRow(x1, y, span);
}

void ShadeVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int32_t delta) {
  const std::int32_t count = y2 - y1 + 1;
  if (delta == 0 || !FitsQuads(count)) return;
  std::uint8_t* span = shading_state.scratch.data();
  gfx::GetColumn(x, y1, y2, span);
  ShadePixels(gfx::SpanPixels(span), count, delta);
  gfx::PutColumn(x, y1, span);
}

// Rectangles go through the scratch block in bands of as many whole rows as it holds, so a
// tall one (a long scroll-bar track at 32 bits per pixel) is shaded whole.
void ShadeRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t delta) {
  const std::int32_t width = x2 - x1 + 1;
  if (delta == 0 || !FitsQuads(width) || y2 < y1) return;
  const std::int32_t row_bytes = width * gfx::Engine().BytesPerPixel;
  const std::int32_t band_rows = (kShadeScratchBytes - gfx::kImageHeaderBytes) / row_bytes;
  std::uint8_t* image = shading_state.scratch.data();
  for (std::int32_t top = y1; top <= y2; top += band_rows) {
    const std::int32_t bottom = std::min(y2, top + band_rows - 1);
    gfx::GetImage(x1, top, x2, bottom, image);
    std::uint8_t* row = gfx::ImagePixels(image);
    for (std::int32_t y = top; y <= bottom; ++y, row += row_bytes) ShadePixels(row, width, delta);
    gfx::PutImage(x1, top, image);
  }
}

}  // namespace

ShadingState& Shading() {
  return shading_state;
}
void InitShading() {
  shading_state = ShadingState{};
}

void LightenHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t amount) {
  ShadeHLine(x1, x2, y, amount);
}
void DarkenHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t amount) {
  ShadeHLine(x1, x2, y, -std::int32_t{amount});
}
void LightenVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int16_t amount) {
  ShadeVLine(x, y1, y2, amount);
}
void DarkenVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int16_t amount) {
  ShadeVLine(x, y1, y2, -std::int32_t{amount});
}
void LightenRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int16_t amount) {
  ShadeRect(x1, y1, x2, y2, amount);
}
void DarkenRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int16_t amount) {
  ShadeRect(x1, y1, x2, y2, -std::int32_t{amount});
}

void LightenFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int16_t amount) {
  LightenHLine(x1, x2, y1, amount);
  LightenHLine(x1, x2, y2, amount);
  LightenVLine(x1, y1, y2, amount);
  LightenVLine(x2, y1, y2, amount);
}
void DarkenFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int16_t amount) {
  DarkenHLine(x1, x2, y1, amount);
  DarkenHLine(x1, x2, y2, amount);
  DarkenVLine(x1, y1, y2, amount);
  DarkenVLine(x2, y1, y2, amount);
}

}  // namespace gui
