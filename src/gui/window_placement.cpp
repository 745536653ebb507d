#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gui/window_flags.h"
#include "gui/window_table.h"

namespace gui {
namespace {

constexpr std::int32_t kGrowStep = 10;
constexpr std::int32_t kMinExtent = 50;  // x2 - x1 of the smallest window: 51 pixels

// Widens a too narrow extent to the minimum around its old centre.
void WidenToMinimum(std::int32_t& low, std::int32_t& high) {
  if (high - low >= kMinExtent) return;
  const std::int32_t start = low + std::abs(high - low + 1) / 2 - kMinExtent / 2;
  low = start;
  high = start + kMinExtent;
}

// Moves the extent inside [min_edge, max_edge]; one larger than that keeps its low edge there.
void ShiftInside(std::int32_t& low, std::int32_t& high, std::int32_t min_edge,
                 std::int32_t max_edge) {
  if (low < min_edge) {
    high += min_edge - low;
    low = min_edge;
  }
  if (high > max_edge) {
    low -= high - max_edge;
    high = max_edge;
  }
  low = std::max(low, min_edge);
}

// The largest area around the Desktop's centre, grown in steps, that no tool window touches.
base::Rect FreeAreaAroundCentre(std::int32_t width, std::int32_t height) {
  const base::Rect& d = Windows().Desktop;
  const std::int32_t cx = d.x1 + (d.x2 - d.x1 + 1) / 2;
  const std::int32_t cy = d.y1 + (d.y2 - d.y1 + 1) / 2;
  const WindowId under = WindowAt(cx, cy);
  if (under != 0 && (Window(under).flags & WIN_TOOL) != 0) {
    const std::int32_t x1 = cx - width / 2;
    const std::int32_t y1 = cy - height / 2;
    return {x1, y1, x1 + width - 1, y1 + height - 1};
  }
  base::Rect area = {cx, cy, cx, cy};
  while (AreaIsFree(area.x1 - kGrowStep, area.y1, area.x2, area.y2)) area.x1 -= kGrowStep;
  while (AreaIsFree(area.x1, area.y1, area.x2 + kGrowStep, area.y2)) area.x2 += kGrowStep;
  while (AreaIsFree(area.x1, area.y1 - kGrowStep, area.x2, area.y2)) area.y1 -= kGrowStep;
  while (AreaIsFree(area.x1, area.y1, area.x2, area.y2 + kGrowStep)) area.y2 += kGrowStep;
  return area;
}

}  // namespace

bool AreaIsFree(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const base::Rect& d = Windows().Desktop;
  if (x1 < d.x1 || y1 < d.y1 || x2 > d.x2 || y2 > d.y2) return false;
  const base::Rect area = {x1, y1, x2, y2};
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    const WindowRecord& w = Window(id);
    if (IsVisible(id) && (w.flags & WIN_TOOL) != 0 && area.overlaps(w.rect)) return false;
  }
  return true;
}

void PlaceWindow(std::int32_t width, std::int32_t height, std::int32_t& x1, std::int32_t& y1,
                 std::int32_t& x2, std::int32_t& y2) {
  auto& t = Windows();
  const base::Rect& d = t.Desktop;
  const base::Rect area = FreeAreaAroundCentre(width, height);
  x1 = std::max(area.x1 + (area.x2 - area.x1 + 1) / 2 - width / 2, d.x1);
  y1 = std::max(area.y1 + (area.y2 - area.y1 + 1) / 2 - height / 2, d.y1);
  x2 = x1 + width - 1;
  y2 = y1 + height - 1;
  ShiftInside(x1, x2, d.x1, d.x2);
  ShiftInside(y1, y2, d.y1, d.y2);
  // Restoring from maximized: the window must not come back over the tool windows.
  if (std::exchange(t.restore_placement, false)) {
    x1 = std::max(x1, area.x1);
    y1 = std::max(y1, area.y1);
    x2 = std::min(x2, area.x2);
    y2 = std::min(y2, area.y2);
  }
  ClampWindowRect(x1, y1, x2, y2);
}

void ClampWindowRect(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) {
  const base::Rect& d = Windows().Desktop;
  WidenToMinimum(x1, x2);
  WidenToMinimum(y1, y2);
  ShiftInside(x1, x2, d.x1, d.x2);
  ShiftInside(y1, y2, d.y1, d.y2);
}

}  // namespace gui
