#include "gui/blend_colour.h"

namespace gui {
namespace {

std::uint8_t Mix(std::uint8_t background, std::uint8_t text, std::uint8_t w) {
  const int step = (text - background) * (255 - w);
  const int rounded = step >= 0 ? (step + 127) / 255 : -((-step + 127) / 255);
  return static_cast<std::uint8_t>(background + rounded);
}

}  // namespace

void BlendColour(std::uint8_t bg_r, std::uint8_t bg_g, std::uint8_t bg_b, std::uint8_t text_r,
                 std::uint8_t text_g, std::uint8_t text_b, std::uint8_t w, std::uint8_t* r,
                 std::uint8_t* g, std::uint8_t* b) {
  *r = Mix(bg_r, text_r, w);
  *g = Mix(bg_g, text_g, w);
  *b = Mix(bg_b, text_b, w);
}

}  // namespace gui
