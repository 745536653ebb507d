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

// Rows are shaded in pieces of at most kMaxShadeLength pixels, the quad buffer's size, so a run
// across the widest surface is shaded whole.
std::int32_t PieceEnd(std::int32_t from, std::int32_t to) {
  return to - from < kMaxShadeLength ? to : from + kMaxShadeLength - 1;
}

void ShadeHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t delta) {
  base::Rect run{x1, y, x2, y};
  if (delta == 0 || !gfx::ClipToCurrent(run)) return;
  std::uint8_t* span = shading_state.scratch.data();
  for (std::int32_t from = run.x1; from <= run.x2;) {
    const std::int32_t to = PieceEnd(from, run.x2);
    gfx::GetRow(from, to, y, span);
    ShadePixels(gfx::SpanPixels(span), to - from + 1, delta);
    gfx::PutRow(from, y, span);
    from = to + 1;
  }
}

// A column is never longer than a surface is tall, so it always fits the quad buffer whole.
static_assert(gfx::kMaxSurfaceRows <= kMaxShadeLength);

void ShadeVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int32_t delta) {
  base::Rect run{x, y1, x, y2};
  if (delta == 0 || !gfx::ClipToCurrent(run)) return;
  std::uint8_t* span = shading_state.scratch.data();
  gfx::GetColumn(x, run.y1, run.y2, span);
  ShadePixels(gfx::SpanPixels(span), run.height(), delta);
  gfx::PutColumn(x, run.y1, span);
}

// Rectangles go through the scratch block in bands of as many whole rows as it holds, so a
// tall one (a long scroll-bar track at 32 bits per pixel) is shaded whole.
void ShadeRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t delta) {
  base::Rect area{x1, y1, x2, y2};
  if (delta == 0 || !gfx::ClipToCurrent(area)) return;
  std::uint8_t* image = shading_state.scratch.data();
  for (std::int32_t left = area.x1; left <= area.x2;) {
    const std::int32_t right = PieceEnd(left, area.x2);
    const std::int32_t width = right - left + 1;
    const std::int32_t row_bytes = width * gfx::Engine().BytesPerPixel;
    const std::int32_t band_rows = (kShadeScratchBytes - gfx::kImageHeaderBytes) / row_bytes;
    for (std::int32_t top = area.y1; top <= area.y2; top += band_rows) {
      const std::int32_t bottom = std::min(area.y2, top + band_rows - 1);
      gfx::GetImage(left, top, right, bottom, image);
      std::uint8_t* row = gfx::ImagePixels(image);
      for (std::int32_t y = top; y <= bottom; ++y, row += row_bytes) ShadePixels(row, width, delta);
      gfx::PutImage(left, top, image);
    }
    left = right + 1;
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
