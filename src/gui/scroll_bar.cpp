#include <algorithm>
#include <cmath>

#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/painter_basics.h"
#include "gui/painting_state.h"
#include "gui/scroll_bar.h"
#include "gui/shading.h"
#include "input/pointer.h"

namespace gui {
namespace {

constexpr std::int32_t kArrowBoxLength = 14;  // each arrow box, along the bar
constexpr std::int32_t kTrackInset = 15;      // from either end to the track
// The track is shaded with fixed amounts, whatever the shade settings say.
constexpr std::int16_t kTrackEdgeDark = 75;
constexpr std::int16_t kTrackFillDark = 50;
constexpr std::int16_t kTrackEdgeLight = 25;

std::int32_t Nearest(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

bool IsHorizontal(const base::Rect& r) {
  return r.y2 - r.y1 < r.x2 - r.x1;
}

// The two arrow boxes: before the track (up or left) and after it (down or right).
base::Rect FirstArrowBox(const base::Rect& r) {
  return IsHorizontal(r) ? base::Rect{r.x1, r.y1, r.x1 + kArrowBoxLength - 1, r.y2}
                         : base::Rect{r.x1, r.y1, r.x2, r.y1 + kArrowBoxLength - 1};
}
base::Rect LastArrowBox(const base::Rect& r) {
  return IsHorizontal(r) ? base::Rect{r.x2 - kArrowBoxLength + 1, r.y1, r.x2, r.y2}
                         : base::Rect{r.x1, r.y2 - kArrowBoxLength + 1, r.x2, r.y2};
}

// Raised boxes with black triangles, four lines each, pointing away from the track.
void DrawArrowBoxes(const base::Rect& r) {
  const base::Rect first = FirstArrowBox(r);
  const base::Rect last = LastArrowBox(r);
  DrawRaisedFrame(first.x1, first.y1, first.x2, first.y2);
  DrawRaisedFrame(last.x1, last.y1, last.x2, last.y2);
  for (std::int32_t k = 0; k < 4; ++k) {
    const std::int32_t tip = 6 - k;  // the triangle's inset across the bar, at each step
    if (IsHorizontal(r)) {
      gfx::FillRectClipped(r.x1 + 5 + k, r.y1 + tip, r.x1 + 5 + k, r.y2 - tip, kBlack);
      gfx::FillRectClipped(r.x2 - 5 - k, r.y1 + tip, r.x2 - 5 - k, r.y2 - tip, kBlack);
    } else {
      gfx::HLineClipped(r.x1 + tip, r.x2 - tip, r.y1 + 5 + k, kBlack);
      gfx::HLineClipped(r.x1 + tip, r.x2 - tip, r.y2 - 5 - k, kBlack);
    }
  }
}

void DrawVerticalTrack(const base::Rect& r, std::int32_t s, std::int32_t length) {
  const std::int32_t e = s + length;  // first row after the thumb
  DarkenVLine(r.x1, r.y1 + 14, s - 1, kTrackEdgeDark);
  DarkenRect(r.x1 + 1, r.y1 + 14, r.x2 - 1, s - 1, kTrackFillDark);
  LightenVLine(r.x2, r.y1 + 14, s - 1, kTrackEdgeLight);
  DrawRaisedFrame(r.x1, s, r.x2, e - 1);
  DarkenVLine(r.x1, e, r.y2 - 14, kTrackEdgeDark);
  DarkenRect(r.x1 + 1, e, r.x2 - 1, r.y2 - 14, kTrackFillDark);
  LightenVLine(r.x2, e, r.y2 - 14, kTrackEdgeLight);
}

// The bottom row is lightened over the whole track first and again before the thumb, so a
// horizontal track shows a brighter lower edge than a vertical one's right edge.
void DrawHorizontalTrack(const base::Rect& r, std::int32_t s, std::int32_t length) {
  const std::int32_t e = s + length;  // first column after the thumb
  DarkenHLine(r.x1 + 14, s - 1, r.y1, kTrackEdgeDark);
  DarkenRect(r.x1 + 14, r.y1 + 1, s - 1, r.y2 - 1, kTrackFillDark);
  LightenHLine(r.x1 + 14, r.x2 - 14, r.y2, kTrackEdgeLight);
  LightenHLine(r.x1 + 14, s - 1, r.y2, kTrackEdgeLight);
  DrawRaisedFrame(s, r.y1, e - 1, r.y2);
  DarkenHLine(e, r.x2 - 14, r.y1, kTrackEdgeDark);
  DarkenRect(e, r.y1 + 1, r.x2 - 14, r.y2 - 1, kTrackFillDark);
  LightenHLine(e, r.x2 - 14, r.y2, kTrackEdgeLight);
}

}  // namespace

ScrollThumb ScrollThumbMetrics(std::int32_t extent, std::int32_t position, std::int32_t minimum,
                               std::int32_t maximum) {
  ScrollThumb thumb;
  thumb.track = extent - 29;
  const double track = thumb.track;
  // A bar too short for a track (no pixels between the boxes) gets the smallest ratio.
  // In floating point throughout: a range may span all of 32 bits.
  double ratio = thumb.track != 0 ? (double{1} * maximum - minimum + 1) / track : 0.1;
  if (ratio < 0.1) ratio = 0.1;
  thumb.length = std::max(Nearest(track / ratio), 10);
  thumb.length = std::min(thumb.length, Nearest(track / 1.5));
  const std::int32_t span = thumb.track - thumb.length != 0 ? thumb.track - thumb.length : 1;
  const double range = double{1} * maximum - minimum;
  thumb.units_per_pixel = range != 0 ? range / span : 0.5;
  thumb.offset = Nearest((double{1} * position - minimum) / thumb.units_per_pixel);
  return thumb;
}

base::Rect ScrollThumbRect(const base::Rect& bar, std::int32_t position, std::int32_t minimum,
                           std::int32_t maximum) {
  const bool horizontal = IsHorizontal(bar);
  if (position > maximum || minimum == maximum) {
    return horizontal ? base::Rect{bar.x1 + kTrackInset, bar.y1, bar.x2 - kTrackInset, bar.y2}
                      : base::Rect{bar.x1, bar.y1 + kTrackInset, bar.x2, bar.y2 - kTrackInset};
  }
  const ScrollThumb thumb = ScrollThumbMetrics(horizontal ? bar.x2 - bar.x1 : bar.y2 - bar.y1,
                                               position, minimum, maximum);
  if (horizontal) {
    const std::int32_t s = bar.x1 + kTrackInset + thumb.offset;
    return {s, bar.y1, s + thumb.length - 1, bar.y2};
  }
  const std::int32_t s = bar.y1 + kTrackInset + thumb.offset;
  return {bar.x1, s, bar.x2, s + thumb.length - 1};
}

void DrawScrollBar(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t position, std::int32_t minimum, std::int32_t maximum) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  const base::Rect bar{x1, y1, x2, y2};
  const bool horizontal = IsHorizontal(bar);
  DrawArrowBoxes(bar);
  const base::Rect thumb = ScrollThumbRect(bar, position, minimum, maximum);
  // Nothing to scroll: the whole track is one raised frame.
  if (position > maximum || minimum == maximum) {
    DrawRaisedFrame(thumb.x1, thumb.y1, thumb.x2, thumb.y2);
  } else if (horizontal) {
    DrawHorizontalTrack(bar, thumb.x1, thumb.width());
  } else {
    DrawVerticalTrack(bar, thumb.y1, thumb.height());
  }
}

void DrawPressedArrow(const base::Rect& bar, const PaintTarget& target) {
  if (!Painting().arrow_held || !input::ButtonDown(input::kLeftButton)) return;
  std::int32_t x = 0;
  std::int32_t y = 0;
  input::GetPointerPos(&x, &y);
  x -= target.screen_dx;
  y -= target.screen_dy;
  for (const base::Rect& box : {FirstArrowBox(bar), LastArrowBox(bar)}) {
    if (box.contains(x, y)) DrawSunkenBevel(box.x1, box.y1, box.x2, box.y2);
  }
}

}  // namespace gui
