#include "gfx/shapes.h"

#include <algorithm>
#include <vector>

namespace gfx {
namespace {

// The pixels under the four edges of the frame on show, each an ImageBlock.
struct FrameState {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::vector<std::uint8_t> top;
  std::vector<std::uint8_t> bottom;
  std::vector<std::uint8_t> left;
  std::vector<std::uint8_t> right;
};

FrameState frame_state;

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

void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour colour) {
  const auto to16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
  StepLine<std::int16_t>(
      to16(x1), to16(y1), to16(x2), to16(y2),
      [colour](std::int32_t, std::int16_t x, std::int16_t y) { PutPixelClipped(x, y, colour); });
}

void DrawDashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const Colour white = Engine().MaxColor;
  StepLine<std::int32_t>(x1, y1, x2, y2, [white](std::int32_t i, std::int32_t x, std::int32_t y) {
    PutPixelClipped(x, y, (i & 7) < 4 ? 0 : white);
  });
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  PresentRect(std::max(x1, 0), std::max(y1, 0), std::min(x2, Engine().MaxX),
              std::min(y2, Engine().MaxY));
}

void SaveFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const ClipRect& clip = Engine().Clip;
  x1 = std::max(x1, clip.x1);
  y1 = std::max(y1, clip.y1);
  x2 = std::min(x2, clip.x2);
  y2 = std::min(y2, clip.y2);
  auto& f = frame_state;
  SaveEdge(f.top, x1, y1, x2, y1);
  SaveEdge(f.bottom, x1, y2, x2, y2);
  SaveEdge(f.left, x1, y1, x1, y2);
  SaveEdge(f.right, x2, y1, x2, y2);
  f.x1 = x1;
  f.y1 = y1;
  f.x2 = x2;
  f.y2 = y2;
}

void DrawFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  DrawDashedLine(x1, y1, x2, y1);
  DrawDashedLine(x1, y2, x2, y2);
  DrawDashedLine(x1, y1, x1, y2);
  DrawDashedLine(x2, y1, x2, y2);
}

void RestoreFrame() {
  auto& f = frame_state;
  PutImage(f.x1, f.y1, f.top.data());
  PutImage(f.x1, f.y2, f.bottom.data());
  PutImage(f.x1, f.y1, f.left.data());
  PutImage(f.x2, f.y1, f.right.data());
  PresentRect(f.x1, f.y1, f.x2, f.y1);
  PresentRect(f.x1, f.y2, f.x2, f.y2);
  PresentRect(f.x1, f.y1, f.x1, f.y2);
  PresentRect(f.x2, f.y1, f.x2, f.y2);
  frame_state = FrameState{};
}

}  // namespace gfx
