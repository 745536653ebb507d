#pragma once

// A headless backend whose fonts are plain blocks with known metrics, so text tests do not
// depend on the fonts installed on the machine.
//   every code 33..126: a 4x5 bitmap, top row at coverage 128, the rest at 255, 1 pixel right
//   of the pen and 5 rows above the baseline; advance 6 in font 0, 8 in font 1, 7 in fonts 2, 3;
//   space: empty bitmap, advance 3; 'i': advance 2; codes above 126 are absent.

#include <array>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace testing_support {

class BlockFontBackend : public platform::headless::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;

  static constexpr std::int32_t kWidth = 4;
  static constexpr std::int32_t kHeight = 5;
  static constexpr std::array<std::int32_t, 4> kAdvance = {6, 8, 7, 7};

  platform::Handle OpenFont(std::string_view, std::int32_t, std::int32_t style) override {
    return static_cast<platform::Handle>(style + 1);
  }
  bool Glyph(platform::Handle font, std::int32_t code, platform::GlyphDescription* glyph) override {
    if (code > 126) return false;
    *glyph = {};
    glyph->advance = kAdvance[font - 1];
    if (code == ' ') {
      glyph->advance = 3;
      return true;
    }
    if (code == 'i') glyph->advance = 2;
    glyph->bitmap = bitmap_.data();
    glyph->width = kWidth;
    glyph->height = kHeight;
    glyph->pitch = kWidth + 2;  // rows with padding, as a rasteriser may give them
    glyph->x_offset = 1;
    glyph->y_offset = -kHeight;
    return true;
  }
  void CloseFont(platform::Handle) override {}

 private:
  static std::array<std::uint8_t, (kWidth + 2) * kHeight> MakeBitmap() {
    std::array<std::uint8_t, (kWidth + 2) * kHeight> bitmap{};
    for (int row = 0; row < kHeight; ++row) {
      for (int col = 0; col < kWidth; ++col)
        bitmap[row * (kWidth + 2) + col] = row == 0 ? 128 : 255;
    }
    return bitmap;
  }
  std::array<std::uint8_t, (kWidth + 2)* kHeight> bitmap_ = MakeBitmap();
};

}  // namespace testing_support
