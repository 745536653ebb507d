#pragma once

// The table of the toolkit's windows and the area they live in.

#include <cstdint>

namespace gui {

struct Rect {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  bool operator==(const Rect&) const = default;
};

struct WindowTableState {
  Rect Desktop;                    // windows are placed, clamped and maximized within it
  std::uint16_t ActiveWindow = 0;  // 0 = none
};

WindowTableState& Windows();
void InitWindowTable();

}  // namespace gui
