#include "gfx/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gfx {
namespace {

// Walks from (x1, y1) to (x2, y2), both ends included, calling plot at every pixel. Every
// intermediate result is cut back to Int, so a 16-bit Int steps exactly as 16-bit registers
// would. Ties (dx = dy) step along x.
template <typename Int, typename Plot>
void StepLine(Int x1, Int y1, Int x2, Int y2, Plot plot) {
  const auto magnitude = [](Int a, Int b) {
    const Int difference = static_cast<Int>(b - a);
    return static_cast<Int>(difference < 0 ? -difference : difference);
  };
  const Int dx = magnitude(x1, x2);
  const Int dy = magnitude(y1, y2);
  // The error term moves by `bend` and the position by (step_x, step_y) while d stays
  // negative; by `straight` and the diagonal step otherwise.
  Int count, d, bend, straight, step_x, step_y;
  if (dy <= dx) {
    count = static_cast<Int>(dx + 1);
    d = static_cast<Int>(2 * dy - dx);
    bend = static_cast<Int>(2 * dy);
    straight = static_cast<Int>(2 * (dy - dx));
    step_x = 1;
    step_y = 0;
  } else {
    count = static_cast<Int>(dy + 1);
    d = static_cast<Int>(2 * dx - dy);
    bend = static_cast<Int>(2 * dx);
    straight = static_cast<Int>(2 * (dx - dy));
    step_x = 0;
    step_y = 1;
  }
  const Int sign_x = x1 > x2 ? -1 : 1;
  const Int sign_y = y1 > y2 ? -1 : 1;
  Int x = x1;
  Int y = y1;
  for (std::int32_t i = 1; i <= count; ++i) {
    plot(i, x, y);
    if (d < 0) {
      d = static_cast<Int>(d + bend);
      x = static_cast<Int>(x + step_x * sign_x);
      y = static_cast<Int>(y + step_y * sign_y);
    } else {
      d = static_cast<Int>(d + straight);
      x = static_cast<Int>(x + sign_x);
      y = static_cast<Int>(y + sign_y);
    }
  }
}

// The same walk in 64-bit arithmetic over the pixels whose coordinate along the line's longer
// axis lies inside the clip: the walk's state at the first of them follows in closed form,
// because the error term of pixel k always lies in [2 * minor - 2 * major, 2 * minor) (major,
// minor: the extents along the longer and shorter axis). So a line of any length costs at most
// the clip's extent, and every pixel it draws is the pixel StepLine would draw there.
template <typename Plot>
void StepClippedLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     Plot plot) {
  const bool along_x = std::abs(y2 - y1) <= std::abs(x2 - x1);
  // In (major, minor) coordinates; the clip's range along the major axis bounds the walk.
  const std::int64_t major_from = along_x ? x1 : y1;
  const std::int64_t major_to = along_x ? x2 : y2;
  const std::int64_t minor_from = along_x ? y1 : x1;
  const std::int64_t minor_to = along_x ? y2 : x2;
  const base::Rect& c = Engine().Clip;
  const std::int64_t clip_lo = along_x ? c.x1 : c.y1;
  const std::int64_t clip_hi = along_x ? c.x2 : c.y2;
  const std::int64_t major = std::abs(major_to - major_from);
  const std::int64_t minor = std::abs(minor_to - minor_from);
  const std::int64_t major_sign = major_from > major_to ? -1 : 1;
  const std::int64_t minor_sign = minor_from > minor_to ? -1 : 1;
  // Pixel k lies at major_from + k * major_sign; keep the k whose position is inside the clip.
  std::int64_t first = major_sign > 0 ? clip_lo - major_from : major_from - clip_hi;
  std::int64_t last = major_sign > 0 ? clip_hi - major_from : major_from - clip_lo;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, major);
  if (first > last) return;
  // Diagonal steps taken before pixel `first`, and the error term there: 2 * major * steps is
  // the one multiple of 2 * major in (a, a + 2 * major], a = d0 + 2 * minor * (first - 1).
  // The products need more than 64 bits for lines across the whole coordinate range.
  using Wide = __int128;
  const std::int64_t d0 = 2 * minor - major;
  std::int64_t steps = 0;
  std::int64_t d = d0;
  if (major != 0) {
    const Wide a = d0 + Wide{2} * minor * (first - 1);
    const Wide q = a + 2 * major;
    const Wide r = ((q % (2 * major)) + 2 * major) % (2 * major);
    steps = static_cast<std::int64_t>((q - r) / (2 * major));
    d = static_cast<std::int64_t>(r - 2 * major + 2 * minor);
  }
  for (std::int64_t k = first; k <= last; ++k) {
    // Both lie between the line's ends, so they fit 32 bits.
    const auto along = static_cast<std::int32_t>(major_from + k * major_sign);
    const auto across = static_cast<std::int32_t>(minor_from + steps * minor_sign);
    along_x ? plot(k + 1, along, across) : plot(k + 1, across, along);
    if (d >= 0) {
      d += 2 * (minor - major);
      ++steps;
    } else {
      d += 2 * minor;
    }
  }
}

void SaveEdge(std::vector<std::uint8_t>& block, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
  block.resize(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, block.data());
}

}  // namespace

void DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   Colour colour) {
  HLine(x1, x2, y1, colour);
  HLine(x1, x2, y2, colour);
  VLine(x1, y1, y2, colour);
  VLine(x2, y1, y2, colour);
}

void DrawRectangleClipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          Colour colour) {
  if (!ReachesClip(x1, y1, x2, y2)) return;
  HLineClipped(x1, x2, y1, colour);
  HLineClipped(x1, x2, y2, colour);
  FillRectClipped(x1, y1, x1, y2, colour);
  FillRectClipped(x2, y1, x2, y2, colour);
}

void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour colour) {
  const auto to16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
  StepLine<std::int16_t>(
      to16(x1), to16(y1), to16(x2), to16(y2),
      [colour](std::int32_t, std::int16_t x, std::int16_t y) { PutPixelClipped(x, y, colour); });
}

void DrawDashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t left = std::min(x1, x2);
  const std::int32_t right = std::max(x1, x2);
  const std::int32_t top = std::min(y1, y2);
  const std::int32_t bottom = std::max(y1, y2);
  if (!ReachesClip(left, top, right, bottom)) return;
  const Colour white = Engine().MaxColor;
  StepClippedLine(x1, y1, x2, y2, [white](std::int64_t i, std::int32_t x, std::int32_t y) {
    PutPixelClipped(x, y, (i & 7) < 4 ? 0 : white);
  });
  PresentRect(std::max(left, 0), std::max(top, 0), std::min(right, Engine().MaxX),
              std::min(bottom, Engine().MaxY));
}

void SaveFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  auto& f = Frames();
  f = FrameState{};
  base::Rect r{x1, y1, x2, y2};
  if (!ClipToCurrent(r)) return;
  SaveEdge(f.top, r.x1, r.y1, r.x2, r.y1);
  SaveEdge(f.bottom, r.x1, r.y2, r.x2, r.y2);
  SaveEdge(f.left, r.x1, r.y1, r.x1, r.y2);
  SaveEdge(f.right, r.x2, r.y1, r.x2, r.y2);
  f.rect = r;
}

void DrawFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!ReachesClip(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return;
  DrawDashedLine(x1, y1, x2, y1);
  DrawDashedLine(x1, y2, x2, y2);
  DrawDashedLine(x1, y1, x1, y2);
  DrawDashedLine(x2, y1, x2, y2);
}

void RestoreFrame() {
  auto& f = Frames();
  if (f.top.empty()) return;  // nothing was saved: the frame lay outside the clip
  PutImageClipped(f.rect.x1, f.rect.y1, f.top.data());
  PutImageClipped(f.rect.x1, f.rect.y2, f.bottom.data());
  PutImageClipped(f.rect.x1, f.rect.y1, f.left.data());
  PutImageClipped(f.rect.x2, f.rect.y1, f.right.data());
  PresentRect(f.rect.x1, f.rect.y1, f.rect.x2, f.rect.y1);
  PresentRect(f.rect.x1, f.rect.y2, f.rect.x2, f.rect.y2);
  PresentRect(f.rect.x1, f.rect.y1, f.rect.x1, f.rect.y2);
  PresentRect(f.rect.x2, f.rect.y1, f.rect.x2, f.rect.y2);
  Frames() = FrameState{};
}

}  // namespace gfx
