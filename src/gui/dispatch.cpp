#include "gui/dispatch.h"

#include <type_traits>
#include <utility>

#include "base/rect.h"
#include "gui/control_behaviours.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/control_walker.h"
#include "gui/drop_down.h"
#include "gui/keyboard_focus.h"
#include "gui/redraw.h"
#include "gui/text_entry.h"
#include "gui/track_press.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_moves.h"
#include "input/pointer.h"
#include "platform/system_services.h"

namespace gui {
namespace {

using input::Point;

// The press has been handled: holding the button on does not repeat it.
void ConsumePress() {
  input::ClearButtonState();
}

template <class Proc>
Proc ReadProcedure(const ControlView& control, std::int32_t offset) {
  return ReadPointer<std::remove_pointer_t<Proc>>(control, offset);
}

// [SECTION] The frame: title-bar boxes, title bar, border

constexpr std::int32_t kBoxInset = 5;  // the rightmost box ends this far left of x2
constexpr std::int32_t kBoxSide = 12;
constexpr std::int32_t kBoxPitch = 13;
constexpr std::int32_t kBorderZone = 2;  // the outer 3 pixels of a sizeable window's edges

void CloseByBox(WindowId id) {
  Dispatch().PressResult = kClosedByCloseBox;
  const CloseProc on_close = Window(id).onClose;
  if (on_close != nullptr) {
    on_close();
  } else {
    WindowId closing = id;
    CloseWindow(closing);
  }
}

// A window as large as the Desktop goes back to the size its owner asks for (its minimum size
// when it has no say), placed clear of the tool windows; any other fills the Desktop.
void MaximizeOrRestore(WindowId id) {
  WindowTableState& t = Windows();
  WindowRecord& w = Window(id);
  if (w.rect == t.Desktop) {
    std::int32_t width = w.minWidth;
    std::int32_t height = w.minHeight;
    if (w.onQuerySize != nullptr) w.onQuerySize(id, width, height);
    t.restore_placement = true;
    PlaceWindow(width, height, w.rect.x1, w.rect.y1, w.rect.x2, w.rect.y2);
    RedrawDesktop();
  } else {
    w.rect = t.Desktop;
    RepaintWindow(id);
  }
}

struct TitleBarBox {
  std::int32_t flag;
  void (*action)(WindowId id);
};
constexpr TitleBarBox kTitleBarBoxes[] = {
    {WIN_CLOSE_BOX, CloseByBox},
    {WIN_MAXIMIZE_BOX, MaximizeOrRestore},
    {WIN_MINIMIZE_BOX, MinimizeWindow},
};

// The boxes sit at the right of the title bar, from the right in this order; a box the window
// lacks takes no room. `title_right` is left at the last column of the title bar beside them.
bool PressTitleBarBox(WindowId id, Point at, std::int32_t& title_right) {
  const base::Rect& r = Window(id).rect;
  title_right = r.x2 - kBoxInset;
  for (const TitleBarBox& box : kTitleBarBoxes) {
    if ((Window(id).flags & box.flag) == 0) continue;
    const base::Rect square = {title_right - kBoxSide + 1, r.y1 + 5, title_right, r.y1 + 16};
    if (square.contains(at.x, at.y)) {
      if (TrackPress(square.x1, square.y1, square.x2, square.y2, id)) box.action(id);
      return true;
    }
    title_right -= kBoxPitch;
  }
  return false;
}

// Corners move two edges; an edge that moves is passed as "does not stay".
void ResizeFromBorder(WindowId id, Point at) {
  const base::Rect& r = Window(id).rect;
  const bool left = at.x <= r.x1 + kBorderZone;
  const bool right = !left && at.x >= r.x2 - kBorderZone;
  const bool top = at.y <= r.y1 + kBorderZone;
  const bool bottom = !top && at.y >= r.y2 - kBorderZone;
  if (top || bottom) {
    ResizeWindow(id, !left, !top, !right, !bottom);
  } else {
    ResizeWindow(id, !left, true, left, true);
  }
}

bool OnBorder(const base::Rect& r, Point at) {
  return at.x <= r.x1 + kBorderZone || at.x >= r.x2 - kBorderZone || at.y <= r.y1 + kBorderZone ||
         at.y >= r.y2 - kBorderZone;
}

// Title-bar boxes, title bar and border. True when the press went to one of them.
bool PressFrame(WindowId id, Point at) {
  std::int32_t title_right = 0;
  if (PressTitleBarBox(id, at, title_right)) return true;
  const WindowRecord& w = Window(id);
  const base::Rect title_bar = {w.rect.x1 + 4, w.rect.y1 + 4, title_right, w.rect.y1 + 17};
  if (title_bar.contains(at.x, at.y)) {
    DragWindow(id);
    return true;
  }
  if ((w.flags & WIN_SIZEABLE) != 0 && OnBorder(w.rect, at)) {
    ResizeFromBorder(id, at);
    return true;
  }
  return false;
}

// [SECTION] The control pass

enum class AfterHit { kWalkOn, kEndPass, kRestart };

// The field that is to take the keyboard in the next pass: by its number among the window's
// fields (after Tab), or by its variable (asked for by a button's procedure).
struct PendingField {
  std::int32_t number = 0;
  const void* variable = nullptr;

  bool waiting() const { return number != 0 || variable != nullptr; }
};

struct ControlPass {
  WindowId id = 0;
  Point at;  // the working position
  std::int32_t field_counter = 0;
  PendingField* pending_field = nullptr;  // kept across restarts
};

AfterHit PressPushButton(ControlPass& pass, const ControlView& c, ClickProc click) {
  const base::Rect& r = c.rect;
  if (!TrackPress(r.x1, r.y1, r.x2, r.y2, pass.id) || click == nullptr) return AfterHit::kWalkOn;
  click();
  if (const void* field = std::exchange(Dispatch().focus_request, nullptr)) {
    pass.pending_field->variable = field;
    return AfterHit::kRestart;
  }
  return AfterHit::kEndPass;
}

// After an edit: a press that ended it is handled at once by a new pass; Tab and Shift+Tab
// move the edit to the next or previous field (never wrapping round) by a new pass.
AfterHit AfterEdit(ControlPass& pass, bool press_waiting, FocusMove move) {
  RepaintWindow(pass.id);
  if (press_waiting) return AfterHit::kRestart;
  if (move == FocusMove::kNext) {
    pass.pending_field->number = pass.field_counter + 1;
    return AfterHit::kRestart;
  }
  if (move == FocusMove::kPrevious && pass.field_counter > 1) {
    pass.pending_field->number = pass.field_counter - 1;
    return AfterHit::kRestart;
  }
  return AfterHit::kWalkOn;
}

AfterHit HandleHit(ControlPass& pass, const ControlView& c) {
  const base::Rect& r = c.rect;
  switch (c.kind) {
    case ControlKind::ResultButton:
      if (TrackPress(r.x1, r.y1, r.x2, r.y2, pass.id)) {
        Dispatch().PressResult = static_cast<std::uint16_t>(c.position);
      }
      return AfterHit::kEndPass;
    case ControlKind::Button:
      return PressPushButton(pass, c, ReadProcedure<ClickProc>(c, payload::kButtonClick));
    case ControlKind::StateButton: {
      const auto state = ReadProcedure<StateProc>(c, AfterText(c, payload::kButtonCaption));
      std::uint16_t flags = c.flags;
      if (state != nullptr) state(flags);
      if (flags & FLAG_DISABLED) return AfterHit::kWalkOn;
      return PressPushButton(pass, c, ReadProcedure<ClickProc>(c, payload::kButtonClick));
    }
    case ControlKind::EditField: {
      const FocusMove move = EditFieldVariable(c);
      return AfterEdit(pass, input::ButtonDown(input::kLeftButton), move);
    }
    case ControlKind::SpinField: {
      const FocusMove move = TrackSpinField(c, pass.id);
      return AfterEdit(pass, input::ButtonClicked(input::kLeftButton), move);
    }
    case ControlKind::Slider:
      TrackSlider(c, pass.id);
      RepaintWindow(pass.id);
      return AfterHit::kWalkOn;
    case ControlKind::DropDown:
      OpenDropDown(c, pass.id);
      return AfterHit::kWalkOn;
    case ControlKind::RadioButton:
      *ReadPointer<std::int16_t>(c, payload::kRadioVariable) = ReadI16(c, payload::kRadioValue);
      ConsumePress();
      RepaintWindow(pass.id);
      return AfterHit::kWalkOn;
    case ControlKind::CheckBox: {
      std::uint8_t& checked = *ReadPointer<std::uint8_t>(c, payload::kCheckVariable);
      checked = checked == 1 ? 0 : 1;
      RepaintWindow(pass.id);
      return AfterHit::kWalkOn;
    }
    case ControlKind::ScrollBar:
      ScrollBarTrack(r.x1, r.y1, r.x2, r.y2,
                     *ReadPointer<std::int32_t>(c, payload::kScrollPosition),
                     ReadI16(c, payload::kScrollMinimum),
                     *ReadPointer<std::int32_t>(c, payload::kScrollMaximum), pass.id, nullptr);
      return AfterHit::kWalkOn;
    case ControlKind::ClickArea: {
      const auto click = ReadProcedure<ClickAreaProc>(c, payload::kProcedure);
      if (click != nullptr) click(pass.at.x - r.x1, pass.at.y - r.y1);
      return AfterHit::kEndPass;
    }
    default:
      return AfterHit::kWalkOn;
  }
}

// While a field is to receive the focus, only that field can be hit: the working position
// moves inside it and away from every other field.
void AimAtPendingField(ControlPass& pass, const ControlView& field) {
  ++pass.field_counter;
  PendingField& pending = *pass.pending_field;
  if (!pending.waiting()) return;
  if (pending.number == pass.field_counter ||
      (pending.variable != nullptr &&
       ReadPointer<const void>(field, payload::kFieldVariable) == pending.variable)) {
    pass.at = {field.rect.x2 - 10, field.rect.y1 + 2};
    pending = {};
  } else {
    pass.at = {-1, -1};
  }
}

// Walks the list once. kEndPass or kRestart; a walk that reaches the end raises the window.
AfterHit RunControlPass(WindowId id, Point at, PendingField& pending_field) {
  const WindowRecord& w = Window(id);
  const base::Rect client = ClientArea(w.rect, w.flags);
  const bool tabs_clickable = (w.flags & (WIN_PAGES_HIDDEN | WIN_PAGE_TITLE_ONLY)) == 0;
  std::int32_t tab_left = client.x1 + 2;
  ControlPass pass{id, at, 0, &pending_field};
  ControlWalk walk = StartWalk(w, client);
  ControlView c;
  while (NextControl(walk, c)) {
    if (c.kind == ControlKind::Page) {
      const std::int32_t tab_right = PageTabRight(tab_left, ReadText(c, payload::kPageCaption));
      const base::Rect tab = {tab_left, client.y1 + 2, tab_right, client.y1 + 16};
      if (tabs_clickable && tab.contains(pass.at.x, pass.at.y)) {
        *ReadPointer<std::int16_t>(c, payload::kPageVariable) = static_cast<std::int16_t>(c.page);
        DropFocus();  // a page opens with no control focused
        ConsumePress();
        RepaintWindow(id);
        return AfterHit::kEndPass;
      }
      tab_left = tab_right + 1;
      continue;
    }
    if (c.kind == ControlKind::EditField || c.kind == ControlKind::SpinField) {
      AimAtPendingField(pass, c);
    }
    if ((c.flags & FLAG_DISABLED) != 0 || !c.rect.contains(pass.at.x, pass.at.y)) continue;
    const AfterHit next = HandleHit(pass, c);
    if (next != AfterHit::kWalkOn) return next;
  }
  // A press that hit nothing that ends the pass brings the window to the front.
  RaiseWindow(id);
  RepaintWindow(id);
  return AfterHit::kEndPass;
}

}  // namespace

void BeepIfSoundOn() {
  if (Dispatch().SoundOn) platform::Beep();
}

void DispatchClick(WindowId id) {
  DispatchState& d = Dispatch();
  const WindowTableState& t = Windows();
  if (id != t.ActiveWindow && (Window(t.ActiveWindow).flags & WIN_MODAL) != 0) {
    BeepIfSoundOn();
    return;
  }
  PendingField pending_field;
  for (;;) {
    d.PressResult = 0;
    const Point at = input::PointerNow();
    // A pass that only hands the keyboard on is no press on the frame, wherever the pointer is.
    if ((!pending_field.waiting() && PressFrame(id, at)) || Window(id).list == nullptr) return;
    if (RunControlPass(id, at, pending_field) == AfterHit::kEndPass) break;
  }
  ConsumePress();
}

}  // namespace gui
