#include "gui/control_behaviours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/rect.h"
#include "gfx/display.h"
#include "gui/control_list.h"
#include "gui/control_painters.h"
#include "gui/painting_state.h"
#include "gui/redraw.h"
#include "gui/scroll_bar.h"
#include "gui/text.h"
#include "gui/text_entry.h"
#include "gui/track_press.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "input/waiting.h"

namespace gui {
namespace {

using input::Point;

bool Held() {
  return input::ButtonDown(input::kLeftButton);
}

// Halves go to the even neighbour: the default rounding mode.
std::int32_t Nearest(long double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

std::int16_t Clamp(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return static_cast<std::int16_t>(value);
}

// One step of a tracking loop reaches the screen once: the whole window is painted held back
// and then presented together.
void ShowStep(WindowId id) {
  RepaintWindow(id, Presenting::kHold);
  const base::Rect& r = Window(id).rect;
  gfx::PresentRect(r.x1, r.y1, r.x2, r.y2);
}

// [SECTION] SpinField

constexpr std::int32_t kSpinArrowLeft = 8;  // the arrow column: right - 8 .. right - 2
constexpr std::int32_t kSpinUpperBottom = 8;

}  // namespace

FocusMove TrackSpinField(const ControlView& field, WindowId id) {
  const base::Rect& r = field.rect;
  std::int16_t& value = *ReadPointer<std::int16_t>(field, payload::kFieldVariable);
  const std::int16_t minimum = ReadI16(field, payload::kRangeMinimum);
  const std::int16_t maximum = ReadI16(field, payload::kRangeMaximum);
  std::int32_t v = value;
  FocusMove move = FocusMove::kStay;
  const Point at = input::PointerNow();
  const base::Rect arrows = {r.x2 - kSpinArrowLeft, r.y1 + 2, r.x2 - 2, r.y2 - 2};
  if (arrows.contains(at.x, at.y)) {
    const bool up = at.y <= r.y1 + kSpinUpperBottom;
    const base::Rect box =
        up ? base::Rect{arrows.x1, arrows.y1, arrows.x2, r.y1 + kSpinUpperBottom}
           : base::Rect{arrows.x1, r.y1 + kSpinUpperBottom + 1, arrows.x2, arrows.y2};
    if (TrackPress(box.x1, box.y1, box.x2, box.y2, id)) v += up ? 1 : -1;
  } else {
    // Typed in the field's own font, black on white as the field is painted.
    Text().CurrentFont = (field.flags & kSpinBold) ? kFontBold : kFontRegular;
    move = EditInteger(static_cast<std::int16_t>(r.x1 + 5), static_cast<std::int16_t>(r.x2 - 10),
                       static_cast<std::int16_t>(r.y1 + 2), static_cast<std::int16_t>(r.y2 - 2), v,
                       kBlack, gfx::Engine().MaxColor);
  }
  value = Clamp(v, minimum, maximum);
  return move;
}

// [SECTION] Slider

namespace {

constexpr std::int32_t kThumbReach = 3;  // a press this close to the thumb drags it

struct SliderRange {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int16_t minimum = 0;
  std::int16_t maximum = 0;

  std::int32_t ThumbX(std::int16_t v) const {
    return left + SliderThumbOffset(left, right, v, minimum, maximum);
  }
  std::int16_t ValueAt(std::int32_t x) const {
    const long double v =
        static_cast<long double>(x - left) * (maximum - minimum) / (right - left + 1) + minimum;
    return Clamp(Nearest(v), minimum, maximum);
  }
};

// The thumb follows every move of the pointer until the release.
void DragThumb(const SliderRange& range, std::int16_t& value, WindowId id) {
  std::int32_t last_x = input::PointerNow().x;
  while (Held()) {
    const std::int32_t x = input::PointerNow().x;
    if (x != last_x) {
      value = range.ValueAt(x);
      ShowStep(id);
      last_x = x;
    }
    input::WaitForInput();
  }
}

}  // namespace

void TrackSlider(const ControlView& slider, WindowId id) {
  const base::Rect& r = slider.rect;
  const SliderRange range = {r.x1, r.x2, ReadI16(slider, payload::kRangeMinimum),
                             ReadI16(slider, payload::kRangeMaximum)};
  std::int16_t& value = *ReadPointer<std::int16_t>(slider, payload::kFieldVariable);
  // A press away from the thumb makes it jump under the pointer, and keeps it jumping there
  // while the button is held inside; once it is close enough, it is dragged.
  for (;;) {
    const Point at = input::PointerNow();
    if (std::abs(at.x - range.ThumbX(value)) <= kThumbReach) {
      DragThumb(range, value, id);
      return;
    }
    value = range.ValueAt(at.x);
    ShowStep(id);
    if (std::abs(at.x - range.ThumbX(value)) <= kThumbReach) continue;
    // A coarse range may leave the thumb out of reach: wait for the pointer to go on.
    input::WaitForInput();
    const Point now = input::PointerNow();
    if (!Held() || !r.contains(now.x, now.y)) return;
  }
}

// [SECTION] ScrollBar

namespace {

constexpr std::int32_t kArrowBox = 14;    // each arrow box, along the bar
constexpr std::int32_t kTrackInset = 15;  // from either end to the track
constexpr std::int32_t kPageStep = 15;
constexpr std::int32_t kFirstRepeatMs = 150;

struct ScrollTarget {
  std::int32_t& position;
  std::int32_t minimum;
  std::int32_t& maximum;
  WindowId id;
  ScrollRepaintProc repaint;

  // In 64 bits: a range may reach the 32-bit limit, and a step past it must not wrap.
  void Move(std::int64_t by) {
    position = static_cast<std::int32_t>(std::clamp<std::int64_t>(position + by, minimum, maximum));
  }
  void Show() const {
    if (repaint != nullptr) {
      repaint(id);
    } else {
      ShowStep(id);
    }
  }
};

// Held arrow: one unit, a pause, then 1, 2, 3, ... units, one step per tick until the release.
// While the arrow is held the painter draws it pressed.
void RepeatArrow(ScrollTarget& bar, std::int32_t sign) {
  Painting().arrow_held = true;
  std::int32_t step = sign;
  bool first = true;
  while (Held()) {
    const std::int32_t before = bar.position;
    bar.Move(step);
    if (!first) step += sign;
    bar.Show();
    std::int32_t deadline = input::Ticks() + 1;
    if (first) {
      input::Delay(kFirstRepeatMs);
      deadline = input::Ticks();
      first = false;
    } else if (bar.position == before) {
      deadline = input::kNoDeadline;  // at the end of the range only the release matters
    }
    do {
      input::WaitForInput(deadline);
    } while (Held() && input::Ticks() < deadline && deadline != input::kNoDeadline);
  }
  Painting().arrow_held = false;
  bar.Show();
}

// Each move of the pointer along the bar moves the position by its own distance in units,
// taken to the nearest whole unit and never less than one.
void DragScrollThumb(ScrollTarget& bar, bool horizontal, double units_per_pixel) {
  const auto along = [horizontal] {
    const Point p = input::PointerNow();
    return horizontal ? p.x : p.y;
  };
  std::int32_t previous = along();
  while (Held()) {
    const std::int32_t current = along();
    if (current != previous) {
      const std::int32_t d = previous - current;
      auto r =
          static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(units_per_pixel) * d));
      if (r == 0) r = d;
      bar.Move(-r);
      bar.Show();
      previous = current;
    }
    input::WaitForInput();
  }
}

}  // namespace

void ScrollBarTrack(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t& position, std::int32_t minimum, std::int32_t& maximum,
                    WindowId id, ScrollRepaintProc repaint) {
  if (position > maximum || minimum >= maximum) return;
  const bool horizontal = bottom - top < right - left;
  const Point at = input::PointerNow();
  const std::int32_t a = horizontal ? at.x : at.y;
  const std::int32_t first = horizontal ? left : top;
  const std::int32_t last = horizontal ? right : bottom;
  ScrollTarget bar{position, minimum, maximum, id, repaint};

  if (a >= last - (kArrowBox - 1) && a <= last) {
    RepeatArrow(bar, +1);
    return;
  }
  if (a >= first && a <= first + kArrowBox - 1) {
    RepeatArrow(bar, -1);
    return;
  }
  if (a < first + kTrackInset || a > last - kTrackInset) return;

  const ScrollThumb thumb = ScrollThumbMetrics(last - first, position, minimum, maximum);
  const std::int32_t thumb_start = first + kTrackInset + thumb.offset;
  const std::int32_t thumb_end = thumb_start + thumb.length - 1;
  if (a < thumb_start || a > thumb_end) {
    bar.Move(a < thumb_start ? -kPageStep : kPageStep);
    bar.Show();
    return;
  }
  DragScrollThumb(bar, horizontal, thumb.units_per_pixel);
}

}  // namespace gui
