#pragma once

// The one rectangle of the program: inclusive on all four edges, so (x1, y1) and (x2, y2) both
// lie inside it and a rectangle with x1 > x2 or y1 > y2 is empty. Clips, window rectangles,
// control rectangles and redraw regions are all this.

#include <algorithm>
#include <cstdint>

namespace base {

struct Rect {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;

  constexpr std::int32_t width() const { return x2 - x1 + 1; }
  constexpr std::int32_t height() const { return y2 - y1 + 1; }
  constexpr bool empty() const { return x1 > x2 || y1 > y2; }
  constexpr bool contains(std::int32_t x, std::int32_t y) const {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
  }
  constexpr bool contains(const Rect& r) const {
    return r.x1 >= x1 && r.y1 >= y1 && r.x2 <= x2 && r.y2 <= y2;
  }
  // Empty (and then possibly inverted) when they do not overlap.
  constexpr Rect intersect(const Rect& r) const {
    return {std::max(x1, r.x1), std::max(y1, r.y1), std::min(x2, r.x2), std::min(y2, r.y2)};
  }
  // Edges are inclusive, so rectangles that share only an edge overlap; an empty one overlaps
  // nothing.
  constexpr bool overlaps(const Rect& r) const { return !intersect(r).empty(); }
  bool operator==(const Rect&) const = default;
};

}  // namespace base
