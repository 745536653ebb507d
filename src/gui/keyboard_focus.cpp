#include "gui/keyboard_focus.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gui/control_list.h"
#include "gui/dispatch.h"
#include "gui/painter_basics.h"
#include "gui/redraw.h"
#include "gui/scroll_bar.h"
#include "gui/text.h"
#include "gui/text_entry.h"
#include "input/pointer.h"
#include "platform/key_codes.h"

namespace gui {
namespace {

constexpr std::int32_t kWheelLines = 3;
// A scroll bar beside a text view is as tall as the view, whose frame takes this many rows.
constexpr std::int32_t kViewFrameRows = 6;

// [SECTION] The order

template <class Proc>
Proc ReadProcedure(const ControlView& control, std::int32_t offset) {
  return ReadPointer<std::remove_pointer_t<Proc>>(control, offset);
}

}  // namespace

bool Focusable(const ControlView& c) {
  if ((c.flags & FLAG_DISABLED) != 0) return false;
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::EditField:
    case ControlKind::CheckBox:
    case ControlKind::ScrollBar:
      return true;
    case ControlKind::StateButton: {
      // Its procedure says, each time, whether it can be pressed.
      const auto state = ReadProcedure<StateProc>(c, AfterText(c, payload::kButtonCaption));
      std::uint16_t flags = c.flags;
      if (state != nullptr) state(flags);
      return (flags & FLAG_DISABLED) == 0;
    }
    default:
      return false;
  }
}

namespace {

// The controls of the shown page that take the focus, in reading order.
std::vector<ControlView> FocusOrder(WindowId id) {
  const WindowRecord& w = Window(id);
  ControlWalk walk = StartWalk(w, ClientArea(w.rect, w.flags));
  std::vector<ControlView> order;
  ControlView c;
  while (NextControl(walk, c)) {
    if (c.kind != ControlKind::Page && Focusable(c)) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](const ControlView& a, const ControlView& b) {
    return std::pair(a.rect.y1, a.rect.x1) < std::pair(b.rect.y1, b.rect.x1);
  });
  return order;
}

// The focused control's index in the order; -1 when none of them has the focus.
std::int32_t FocusIndex(WindowId id, const std::vector<ControlView>& order) {
  const FocusState& f = Focus();
  if (f.window != id) return -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i].position == f.position) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// [SECTION] Moving the focus

// The next control (the previous one backwards), or the first (last) when none has the focus.
// False when the page has nothing to focus.
bool StepFocus(WindowId id, bool backwards, ControlView& focused) {
  const std::vector<ControlView> order = FocusOrder(id);
  if (order.empty()) return false;
  const auto count = static_cast<std::int32_t>(order.size());
  const std::int32_t at = FocusIndex(id, order);
  std::int32_t next = backwards ? count - 1 : 0;
  if (at >= 0) next = (at + (backwards ? count - 1 : 1)) % count;
  focused = order[static_cast<std::size_t>(next)];
  Focus() = {id, focused.position};
  RepaintWindow(id);
  return true;
}

// A focused field edits until its edit ends: Tab and Shift+Tab go on to the next control
// (another field edits in turn); any other end leaves the field without the focus.
FocusKeyAnswer EditWhileFocused(WindowId id, ControlView field) {
  while (field.kind == ControlKind::EditField) {
    const FocusMove move = EditFieldVariable(field);
    RepaintWindow(id);
    if (move != FocusMove::kNext && move != FocusMove::kPrevious) {
      DropFocus();
      RepaintWindow(id);
      return move == FocusMove::kDefaultButton ? FocusKeyAnswer::kDefaultButton
                                               : FocusKeyAnswer::kTaken;
    }
    if (!StepFocus(id, move == FocusMove::kPrevious, field)) break;
  }
  return FocusKeyAnswer::kTaken;
}

FocusKeyAnswer MoveFocus(WindowId id, bool backwards) {
  ControlView focused;
  if (!StepFocus(id, backwards, focused)) return FocusKeyAnswer::kTaken;
  return EditWhileFocused(id, focused);
}

// [SECTION] Space

// A button's procedure may ask for a field of its window to take the keyboard: it is focused.
FocusKeyAnswer PressButton(WindowId id, const ControlView& button) {
  const auto click = ReadProcedure<ClickProc>(button, payload::kButtonClick);
  if (click == nullptr) return FocusKeyAnswer::kTaken;
  click();
  const void* wanted = std::exchange(Dispatch().focus_request, nullptr);
  if (wanted == nullptr || Window(id).inUse == 0) return FocusKeyAnswer::kTaken;
  for (const ControlView& c : FocusOrder(id)) {
    if (c.kind == ControlKind::EditField &&
        ReadPointer<const void>(c, payload::kFieldVariable) == wanted) {
      Focus() = {id, c.position};
      RepaintWindow(id);
      return EditWhileFocused(id, c);
    }
  }
  return FocusKeyAnswer::kTaken;
}

FocusKeyAnswer PressFocused(WindowId id) {
  const std::vector<ControlView> order = FocusOrder(id);
  const std::int32_t at = FocusIndex(id, order);
  if (at < 0) return FocusKeyAnswer::kTaken;
  const ControlView& c = order[static_cast<std::size_t>(at)];
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::StateButton:
      return PressButton(id, c);
    case ControlKind::CheckBox: {
      std::uint8_t& checked = *ReadPointer<std::uint8_t>(c, payload::kCheckVariable);
      checked = checked == 1 ? 0 : 1;
      RepaintWindow(id);
      return FocusKeyAnswer::kTaken;
    }
    default:
      return FocusKeyAnswer::kTaken;
  }
}

// [SECTION] Scrolling

// The focused scroll bar, else the page's first one.
bool ScrollTarget(WindowId id, ControlView& bar) {
  const std::vector<ControlView> order = FocusOrder(id);
  const std::int32_t at = FocusIndex(id, order);
  if (at >= 0 && order[static_cast<std::size_t>(at)].kind == ControlKind::ScrollBar) {
    bar = order[static_cast<std::size_t>(at)];
    return true;
  }
  const auto first = std::find_if(order.begin(), order.end(), [](const ControlView& c) {
    return c.kind == ControlKind::ScrollBar;
  });
  if (first == order.end()) return false;
  bar = *first;
  return true;
}

// Moves the bar's position by `by` (in 64 bits: a step past the range must not wrap), or to an
// end; nothing when the range is empty.
void ScrollBy(WindowId id, std::int64_t by) {
  ControlView bar;
  if (!ScrollTarget(id, bar)) return;
  std::int32_t& position = *ReadPointer<std::int32_t>(bar, payload::kScrollPosition);
  const std::int32_t minimum = ReadI16(bar, payload::kScrollMinimum);
  const std::int32_t maximum = *ReadPointer<const std::int32_t>(bar, payload::kScrollMaximum);
  if (maximum <= minimum) return;
  position = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{std::clamp(position, minimum, maximum)} + by, minimum, maximum));
  RepaintWindow(id);
}

// A page is the whole lines the view beside the bar shows.
std::int64_t PageStep(WindowId id) {
  ControlView bar;
  if (!ScrollTarget(id, bar)) return 0;
  const std::int32_t rows = bar.rect.y2 - bar.rect.y1 - kViewFrameRows;
  return std::max(rows / kLinePitch, 1) * kLinePitch;
}

// [SECTION] The mark

// Every other pixel, so the rectangle reads as dotted on any background.
void DrawDottedRect(const base::Rect& r) {
  for (std::int32_t x = r.x1; x <= r.x2; ++x) {
    if (((x - r.x1) & 1) != 0) continue;
    gfx::PutPixelClipped(x, r.y1, kBlack);
    gfx::PutPixelClipped(x, r.y2, kBlack);
  }
  for (std::int32_t y = r.y1; y <= r.y2; ++y) {
    if (((y - r.y1) & 1) != 0) continue;
    gfx::PutPixelClipped(r.x1, y, kBlack);
    gfx::PutPixelClipped(r.x2, y, kBlack);
  }
}

}  // namespace

void DropFocus() {
  Focus() = {};
}

FocusKeyAnswer HandleFocusKey(WindowId id, std::uint32_t key) {
  switch (key) {
    case platform::kKeyTab:
      return MoveFocus(id, input::ShiftDown());
    case platform::kKeySpace:
      return PressFocused(id);
    case platform::kKeyUp:
      ScrollBy(id, -kLinePitch);
      return FocusKeyAnswer::kTaken;
    case platform::kKeyDown:
      ScrollBy(id, kLinePitch);
      return FocusKeyAnswer::kTaken;
    case platform::kKeyPageUp:
      ScrollBy(id, -PageStep(id));
      return FocusKeyAnswer::kTaken;
    case platform::kKeyPageDown:
      ScrollBy(id, PageStep(id));
      return FocusKeyAnswer::kTaken;
    case platform::kKeyHome:
      ScrollBy(id, INT32_MIN);
      return FocusKeyAnswer::kTaken;
    case platform::kKeyEnd:
      ScrollBy(id, INT32_MAX);
      return FocusKeyAnswer::kTaken;
    default:
      return FocusKeyAnswer::kIgnored;
  }
}

void ScrollByWheel(WindowId id, std::int32_t notches) {
  ScrollBy(id, -std::int64_t{notches} * kWheelLines * kLinePitch);
}

void DrawFocusMark(WindowId id, const ControlView& c) {
  const FocusState& f = Focus();
  if (f.window != id || f.position != c.position) return;
  const base::Rect& r = c.rect;
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::StateButton:
      DrawDottedRect({r.x1 + 3, r.y1 + 3, r.x2 - 3, r.y2 - 3});
      break;
    case ControlKind::CheckBox:
      // Around the text, beside the box.
      DrawDottedRect({r.x1 + kTickBoxWidth - 2, r.y1 - 2, r.x2 + 1, r.y1 + 13});
      break;
    case ControlKind::ScrollBar: {
      const base::Rect thumb =
          ScrollThumbRect(r, *ReadPointer<const std::int32_t>(c, payload::kScrollPosition),
                          ReadI16(c, payload::kScrollMinimum),
                          *ReadPointer<const std::int32_t>(c, payload::kScrollMaximum));
      DrawDottedRect({thumb.x1 + 3, thumb.y1 + 3, thumb.x2 - 3, thumb.y2 - 3});
      break;
    }
    default:
      // A field shows its focus by its caret.
      break;
  }
}

}  // namespace gui
