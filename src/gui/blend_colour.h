#pragma once

#include <cstdint>

namespace gui {

// One component of BlendColour: the background moved towards the text by (255 - w) / 255,
// rounded to nearest. Text drawing inlines it.
inline std::uint8_t MixComponent(std::uint8_t background, std::uint8_t text, std::uint8_t w) {
  const int step = (text - background) * (255 - w);
  const int magnitude = ((step < 0 ? -step : step) + 127) / 255;
  return static_cast<std::uint8_t>(step < 0 ? background - magnitude : background + magnitude);
}

// Mixes a text colour into a background: each component moves from the background towards the
// text by (255 - w) / 255, rounded to nearest, so w = 255 keeps the background and w = 0 gives
// the text colour.
void BlendColour(std::uint8_t bg_r, std::uint8_t bg_g, std::uint8_t bg_b, std::uint8_t text_r,
                 std::uint8_t text_g, std::uint8_t text_b, std::uint8_t w, std::uint8_t* r,
                 std::uint8_t* g, std::uint8_t* b);

}  // namespace gui
