#include "gui/blend_colour.h"

namespace gui {

// Applies MixComponent to red, green and blue in turn with the same weight w, writing the three
// results through r, g and b.
void BlendColour(std::uint8_t bg_r, std::uint8_t bg_g, std::uint8_t bg_b, std::uint8_t text_r,
                 std::uint8_t text_g, std::uint8_t text_b, std::uint8_t w, std::uint8_t* r,
                 std::uint8_t* g, std::uint8_t* b) {
  *r = MixComponent(bg_r, text_r, w);
  *g = MixComponent(bg_g, text_g, w);
  *b = MixComponent(bg_b, text_b, w);
}

}  // namespace gui
