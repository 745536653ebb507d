#pragma once

// Colour ramps for title bars and hint boxes: four tables of 256 colours, drawn across a
// rectangle column by column. Table 1 lights the active window's title bar, table 2 those of
// inactive windows, table 3 the background of hint boxes; table 0 is spare.

#include <array>
#include <cstdint>

#include "gui/gui_colours.h"

namespace gui {

inline constexpr int kGradientCount = 4;
inline constexpr int kGradientEntries = 256;
inline constexpr int kActiveTitleGradient = 1;
inline constexpr int kInactiveTitleGradient = 2;
inline constexpr int kHintGradient = 3;

struct GradientEntry {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t unused = 0;
};
using GradientTable = std::array<GradientEntry, kGradientEntries>;

struct GradientEnds {
  Rgb from;
  Rgb to;
};
using GradientEndsTable = std::array<GradientEnds, kGradientCount>;

// Every table built from its ends.
std::array<GradientTable, kGradientCount> MakeGradientTables(const GradientEndsTable& ends);

struct GradientState {
  // The ramps BuildGradients makes; the application may change them first.
  GradientEndsTable ends = {{
      {},
      {{0, 0, 96}, {0, 79, 90}},
      {{70, 70, 70}, {127, 127, 127}},
      {{255, 255, 191}, {191, 191, 127}},
  }};
  std::array<GradientTable, kGradientCount> tables = MakeGradientTables(ends);
};

GradientState& Gradients();

// Entry i is the start plus i/256 of the difference, each component rounded to the nearest
// integer (halves to even); so the last entry stops short of the end colour.
void BuildGradient(int table, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2,
                   std::uint8_t g2, std::uint8_t b2);
// Tables 1 to 3 rebuilt from their ends.
void BuildGradients();
// The rectangle filled column by column, the table spread evenly across its width; each column
// is packed with the text's blend packer, dithered by its x. Only the part inside the clip.
void DrawGradient(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int table);

}  // namespace gui
