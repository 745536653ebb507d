#pragma once

// How a colour is stored in a pixel at each depth. Each format names its pixel type, white,
// the 32-bit word that repeats a colour across a fill, and packs 8-bit (red, green, blue) into a
// pixel and back. Only the low byte of each component counts. The rounded packing is what the
// dithered pack uses on odd positions: it lifts a component whose bits below the format's step
// reach half a step, so that neighbouring pixels straddle the true colour.

#include <algorithm>
#include <cstdint>

#include "gfx/display.h"

namespace gfx {

// A component whose bits below step amount to at least half a step moves up one step,
// stopping at 255.
constexpr std::uint32_t RoundToStep(std::uint32_t c, std::uint32_t step) {
  c &= 0xFF;
  if ((c & (step - 1)) >= step / 2) c = std::min<std::uint32_t>(c + step, 255);
  return c;
}

// 8 bits per pixel: an index into the fixed palette, bits 0-2 red, 3-5 green, 6-7 blue.
struct Format332 {
  using Pixel = std::uint8_t;
  static constexpr Colour kMaxColor = 0xFF;
  static constexpr std::uint32_t FillWord(Colour c) { return (c & 0xFF) * 0x01010101u; }
  static constexpr Colour Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((r & 0xFF) >> 5) | (((g & 0xFF) >> 5) << 3) | (((b & 0xFF) >> 6) << 6);
  }
  static constexpr Colour PackRounded(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return Pack(RoundToStep(r, 32), RoundToStep(g, 32), RoundToStep(b, 64));
  }
  static constexpr void Unpack(Colour p, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
    *r = static_cast<std::uint8_t>((p & 7) << 5);
    *g = static_cast<std::uint8_t>(((p >> 3) & 7) << 5);
    *b = static_cast<std::uint8_t>(p & 0xC0);
  }
};

// 15 and 16 bits per pixel alike: bits 0-4 blue, 5-9 green, 10-14 red, bit 15 clear.
struct Format555 {
  using Pixel = std::uint16_t;
  static constexpr Colour kMaxColor = 0x7FFF;
  static constexpr std::uint32_t FillWord(Colour c) { return (c & 0xFFFF) * 0x00010001u; }
  static constexpr Colour Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((b & 0xFF) >> 3) | (((g & 0xFF) >> 3) << 5) | (((r & 0xFF) >> 3) << 10);
  }
  static constexpr Colour PackRounded(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return Pack(RoundToStep(r, 8), RoundToStep(g, 8), RoundToStep(b, 8));
  }
  static constexpr void Unpack(Colour p, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
    *r = static_cast<std::uint8_t>(((p >> 10) & 31) << 3);
    *g = static_cast<std::uint8_t>(((p >> 5) & 31) << 3);
    *b = static_cast<std::uint8_t>((p & 31) << 3);
  }
};

// 32 bits per pixel: bits 0-7 blue, 8-15 green, 16-23 red; white has the top byte set too.
// Every level is exact, so rounding changes nothing.
struct Format888 {
  using Pixel = std::uint32_t;
  static constexpr Colour kMaxColor = 0xFFFFFFFF;
  static constexpr std::uint32_t FillWord(Colour c) { return c; }
  static constexpr Colour Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
  }
  static constexpr Colour PackRounded(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return Pack(r, g, b);
  }
  static constexpr void Unpack(Colour p, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
    *r = static_cast<std::uint8_t>(p >> 16);
    *g = static_cast<std::uint8_t>(p >> 8);
    *b = static_cast<std::uint8_t>(p);
  }
};

}  // namespace gfx
