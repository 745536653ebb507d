#include "gui/gradients.h"

#include <algorithm>
#include <cmath>

#include "gui/text.h"

namespace gui {
namespace {

// The default floating-point rounding mode takes halves to the even neighbour.
std::int32_t NearestEven(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

GradientTable MakeGradient(const GradientEnds& ends) {
  GradientTable table;
  // Steps of 1/256 are exact in binary, so adding them up drifts nowhere.
  double r = ends.from.r;
  double g = ends.from.g;
  double b = ends.from.b;
  const double step_r = (ends.to.r - ends.from.r) / 256.0;
  const double step_g = (ends.to.g - ends.from.g) / 256.0;
  const double step_b = (ends.to.b - ends.from.b) / 256.0;
  for (GradientEntry& entry : table) {
    entry.r = static_cast<std::uint8_t>(NearestEven(r));
    entry.g = static_cast<std::uint8_t>(NearestEven(g));
    entry.b = static_cast<std::uint8_t>(NearestEven(b));
    r += step_r;
    g += step_g;
    b += step_b;
  }
  return table;
}

}  // namespace

std::array<GradientTable, kGradientCount> MakeGradientTables(const GradientEndsTable& ends) {
  std::array<GradientTable, kGradientCount> tables;
  for (int i = 0; i < kGradientCount; ++i) tables[i] = MakeGradient(ends[i]);
  return tables;
}

void BuildGradient(int table, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2,
                   std::uint8_t g2, std::uint8_t b2) {
  Gradients().tables[table] = MakeGradient({{r1, g1, b1}, {r2, g2, b2}});
}

void BuildGradients() {
  auto& state = Gradients();
  for (int table = kActiveTitleGradient; table <= kHintGradient; ++table) {
    state.tables[table] = MakeGradient(state.ends[table]);
  }
}

void DrawGradient(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int table) {
  base::Rect shown{x1, y1, x2, y2};
  if (!gfx::ClipToCurrent(shown)) return;
  const GradientTable& entries = Gradients().tables[table];
  const BlendPackerProc pack = Text().blend_packer;
  const double step = 256.0 / (static_cast<double>(x2) - x1 + 1);
  // Columns left of the clip are passed over at once; a ramp drawn whole keeps its sum taken
  // column by column.
  double s = (static_cast<double>(shown.x1) - x1) * step;
  // Each column is one colour, dithered by its column and the rectangle's top row, so a ramp
  // looks the same however and whenever it is repainted.
  for (std::int32_t x = shown.x1; x <= shown.x2; ++x, s += step) {
    const GradientEntry& entry = entries[std::min(NearestEven(s), kGradientEntries - 1)];
    gfx::VLine(x, shown.y1, shown.y2, pack(x, y1, entry.r, entry.g, entry.b));
  }
}

}  // namespace gui
