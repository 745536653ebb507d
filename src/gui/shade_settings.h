#pragma once

// How strongly the toolkit's bevels, grooves and shadows shade what lies beneath. The toolkit
// starts with these values; the application may change them before painting (it raises the
// general trio at 8 bits per pixel, where small steps vanish in the colour cube).

#include <array>
#include <cstdint>

namespace gui {

// Outer, middle and inner line of a 3-pixel edge.
using EdgeShades = std::array<std::int16_t, 3>;

struct ShadeSettings {
  std::int16_t general_strong = 60;  // sunken fields, tabs
  std::int16_t general_medium = 30;  // grooves, separators, shadows of images, hints and lists
  std::int16_t general_weak = 15;    // the shown tab
  EdgeShades window_light = {60, 30, 15};  // top and left edges of window frames
  EdgeShades window_dark = {60, 30, 15};   // bottom and right edges of window frames
  EdgeShades box_light = {60, 30, 15};     // raised boxes top-left, sunken bevels bottom-right
  EdgeShades box_dark = {60, 30, 15};      // raised boxes bottom-right, sunken bevels top-left
  std::int16_t drop_shadow = 16;
  std::int16_t title_inset = 15;  // the one-pixel sunken outline around a title bar
};

ShadeSettings& Shades();

}  // namespace gui
