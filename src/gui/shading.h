#pragma once

// The toolkit's 3-D look is made by shading what is already on the screen rather than by
// drawing fixed highlight and shadow colours, so a bevel looks right over any face colour,
// pattern or picture. Each primitive reads a run of pixels back, raises or lowers red, green
// and blue by an amount (clamped to 0..255) and writes the run back. Amount 0 does nothing; a
// negative amount shades the other way. Coordinates are absolute and inclusive; only the part
// inside the clip is shaded.
//
// All primitives share one static scratch block and a quad buffer of kMaxShadeLength pixels: a
// longer line or rectangle row is shaded in pieces of that length, and a rectangle larger than
// the block in bands of rows.

#include <array>
#include <cstdint>

#include "gfx/display.h"

namespace gui {

inline constexpr std::int32_t kShadeScratchBytes = 16384;
inline constexpr std::int32_t kMaxShadeLength = 1600;

// Packs count (red, green, blue) triples, step bytes apart, into consecutive pixels.
using SpanPackerProc = void (*)(const std::uint8_t* source, std::int32_t step, std::int32_t count,
                                std::uint8_t* destination);

struct ShadingState {
  // The application sets this to the engine's PackSpan; it starts there too.
  SpanPackerProc span_packer = gfx::PackSpan;
  // Holds one SpanBlock or ImageBlock at a time.
  std::array<std::uint8_t, kShadeScratchBytes> scratch{};
};

ShadingState& Shading();

void LightenHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t amount);
void DarkenHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t amount);
void LightenVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int16_t amount);
void DarkenVLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::int16_t amount);
void LightenRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int16_t amount);
void DarkenRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int16_t amount);
// Top and bottom rows first, then the left and right columns over the full height, so the
// corners are shaded twice.
void LightenFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int16_t amount);
void DarkenFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int16_t amount);

}  // namespace gui
