#include "gui/shading.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/image_block.h"
#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"

namespace gui {
namespace {

constexpr std::int32_t kQuadBytes = 4;  // red, green, blue and one unused byte per pixel

static_assert(kMaxShadeLength * 4 + gfx::kSpanHeaderBytes <= kShadeScratchBytes,
              "the longest line must fit the scratch block at four bytes a pixel");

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
  Shading().span_packer(quads.data(), kQuadBytes, count, pixels);
}

std::uint8_t Shaded(std::uint8_t c, std::int32_t delta) {
  return static_cast<std::uint8_t>(std::clamp(c + delta, 0, 255));
}

// The same as ShadePixels with the engine's own span packer, done in place in the target: count
// pixels, `step` bytes apart, from `at`.
template <class Format>
void ShadeInPlace(std::uint8_t* at, std::int32_t count, std::ptrdiff_t step, std::int32_t delta) {
  using Pixel = typename Format::Pixel;
  for (std::int32_t i = 0; i < count; ++i, at += step) {
    std::uint8_t r, g, b;
    Format::Unpack(gfx::LoadPixel<Pixel>(at), &r, &g, &b);
    gfx::StorePixel(
        at, static_cast<Pixel>(Format::Pack(Shaded(r, delta), Shaded(g, delta), Shaded(b, delta))));
  }
}

// At 32 bits per pixel the components are the pixel's bytes: blue, green, red, and a top byte
// that packing leaves clear. A row is shaded two pixels at a time, as the bytes of one 64-bit
// word moved by the same amount, each stopping at 0 or 255.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kTopBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kColourBytes = 0x00FFFFFF00FFFFFF;

std::uint64_t AddBytesSaturated(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = ((a & kLowBits) + (b & kLowBits)) ^ ((a ^ b) & kTopBits);
  const std::uint64_t carries = ((a & b) | ((a | b) & ~sum)) & kTopBits;
  return sum | ((carries >> 7) * 0xFF);
}

std::uint64_t SubtractBytesSaturated(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t difference = ((a | kTopBits) - (b & kLowBits)) ^ ((a ^ ~b) & kTopBits);
  const std::uint64_t borrows = ((~a & b) | (~(a ^ b) & difference)) & kTopBits;
  return difference & ~((borrows >> 7) * 0xFF);
}

template <bool kLighten>
void ShadeWords888(std::uint8_t* at, std::int32_t count, std::ptrdiff_t step,
                   std::uint64_t amounts) {
  const auto shade = [amounts](std::uint64_t pixels) {
    return (kLighten ? AddBytesSaturated(pixels, amounts)
                     : SubtractBytesSaturated(pixels, amounts)) &
           kColourBytes;
  };
  std::int32_t i = 0;
  if (step == 4) {
    for (; i + 1 < count; i += 2, at += 8) {
      std::uint64_t pair;
      std::memcpy(&pair, at, 8);
      pair = shade(pair);
      std::memcpy(at, &pair, 8);
    }
  }
  for (; i < count; ++i, at += step) {
    const auto pixel = static_cast<std::uint32_t>(shade(gfx::LoadPixel<std::uint32_t>(at)));
    gfx::StorePixel(at, pixel);
  }
}

template <>
void ShadeInPlace<gfx::Format888>(std::uint8_t* at, std::int32_t count, std::ptrdiff_t step,
                                  std::int32_t delta) {
  const auto amount = static_cast<std::uint64_t>(std::min(delta < 0 ? -delta : delta, 255));
  const std::uint64_t amounts = amount * 0x0001010100010101;
  if (delta > 0) {
    ShadeWords888<true>(at, count, step, amounts);
  } else {
    ShadeWords888<false>(at, count, step, amounts);
  }
}

// Rows one by one; a column (a rectangle one pixel wide) as one run down the target.
template <class Format>
void ShadeArea(const base::Rect& area, std::int32_t delta) {
  using Pixel = typename Format::Pixel;
  if (area.width() == 1) {
    ShadeInPlace<Format>(gfx::PixelAt<Pixel>(area.x1, area.y1), area.height(),
                         gfx::Engine().RowBytes, delta);
    return;
  }
  for (std::int32_t y = area.y1; y <= area.y2; ++y)
    ShadeInPlace<Format>(gfx::PixelAt<Pixel>(area.x1, y), area.width(), sizeof(Pixel), delta);
}

// Shades the clipped area straight in the target when the span packer is the engine's own.
// False when the round trip through the scratch block has to be taken.
bool ShadeTarget(const base::Rect& area, std::int32_t delta) {
  if (Shading().span_packer != gfx::PackSpan) return false;
  switch (gfx::Engine().BytesPerPixel) {
    case 1:
      ShadeArea<gfx::Format332>(area, delta);
      return true;
    case 2:
      ShadeArea<gfx::Format555>(area, delta);
      return true;
    case 4:
      ShadeArea<gfx::Format888>(area, delta);
      return true;
    default:
      return false;
  }
}

// Rows are shaded in pieces of at most kMaxShadeLength pixels, the quad buffer's size, so a run
// across the widest surface is shaded whole.
std::int32_t PieceEnd(std::int32_t from, std::int32_t to) {
  return to - from < kMaxShadeLength ? to : from + kMaxShadeLength - 1;
}

void ShadeHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t delta) {
  base::Rect run{x1, y, x2, y};
  if (delta == 0 || !gfx::ClipToCurrent(run) || ShadeTarget(run, delta)) return;
  std::uint8_t* span = Shading().scratch.data();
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
  if (delta == 0 || !gfx::ClipToCurrent(run) || ShadeTarget(run, delta)) return;
  std::uint8_t* span = Shading().scratch.data();
  gfx::GetColumn(x, run.y1, run.y2, span);
  ShadePixels(gfx::SpanPixels(span), run.height(), delta);
  gfx::PutColumn(x, run.y1, span);
}

// Rectangles go through the scratch block in bands of as many whole rows as it holds, so a
// tall one (a long scroll-bar track at 32 bits per pixel) is shaded whole.
void ShadeRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t delta) {
  base::Rect area{x1, y1, x2, y2};
  if (delta == 0 || !gfx::ClipToCurrent(area) || ShadeTarget(area, delta)) return;
  std::uint8_t* image = Shading().scratch.data();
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
