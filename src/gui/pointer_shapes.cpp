#include "gui/pointer_shapes.h"

#include <type_traits>

#include "base/rect.h"
#include "gui/control_list.h"
#include "gui/control_walker.h"
#include "gui/painting_state.h"
#include "gui/window_flags.h"
#include "input/pointer.h"
#include "platform/system_services.h"

namespace gui {
namespace {

// Which shape a sizeable window's border gives at the point; 0 off the border. The zones are
// tested in this order and a later one wins, so the corners take over from the edges.
std::int32_t BorderShape(const base::Rect& r, std::int32_t x, std::int32_t y) {
  struct Zone {
    base::Rect first;
    base::Rect second;
    std::int32_t shape;
  };
  const Zone zones[] = {
      {{r.x2 - 2, r.y1 + 3, r.x2, r.y2 - 3},
       {r.x1, r.y1 + 3, r.x1 + 3, r.y2 - 3},
       kResizeHorizontalShape},
      {{r.x1 + 3, r.y2 - 2, r.x2 - 3, r.y2},
       {r.x1 + 3, r.y1, r.x2 - 3, r.y1 + 3},
       kResizeVerticalShape},
      {{r.x2 - 2, r.y2 - 2, r.x2, r.y2},
       {r.x1, r.y1, r.x1 + 2, r.y1 + 2},
       kResizeDownDiagonalShape},
      {{r.x1, r.y2 - 2, r.x1 + 2, r.y2}, {r.x2 - 2, r.y1, r.x2, r.y1 + 2}, kResizeUpDiagonalShape},
  };
  std::int32_t shape = 0;
  for (const Zone& zone : zones) {
    if (zone.first.contains(x, y) || zone.second.contains(x, y)) shape = zone.shape;
  }
  return shape;
}

// The shape the window's controls give at the point: later records override earlier ones.
std::int32_t ControlShape(WindowId id, std::int32_t x, std::int32_t y) {
  const WindowRecord& w = Window(id);
  std::int32_t shape = 0;
  ControlWalk walk = StartWalk(w, ClientArea(w.rect, w.flags));
  ControlView c;
  while (NextControl(walk, c)) {
    if (c.kind == ControlKind::CursorArea && c.rect.contains(x, y)) {
      const std::int32_t* code = ReadPointer<const std::int32_t>(c, payload::kProcedure);
      if (code != nullptr) shape = *code;
    } else if (c.kind == ControlKind::CursorHook) {
      // A hook decides for itself where it applies, so it is asked wherever the pointer is.
      const auto hook = ReadPointer<std::remove_pointer_t<CursorHookProc>>(c, payload::kProcedure);
      if (hook != nullptr) {
        Painting().CallbackWindow = id;
        hook(x, y, shape);
      }
    }
  }
  return shape;
}

}  // namespace

WindowId WindowUnderPoint(std::int32_t x, std::int32_t y) {
  WindowId found = 0;
  for (const bool tools : {false, true}) {
    WindowId in_group = 0;
    for (WindowId id = 1; id <= kMaxWindows; ++id) {
      const WindowRecord& w = Window(id);
      if (!IsVisible(id) || IsTool(w) != tools || !w.rect.contains(x, y)) continue;
      if (in_group == 0 || w.layer >= Window(in_group).layer) in_group = id;
    }
    if (in_group != 0) found = in_group;
  }
  return found;
}

void TrackPointerShape() {
  std::int32_t x = 0;
  std::int32_t y = 0;
  input::GetPointerPos(&x, &y);
  const WindowId id = WindowUnderPoint(x, y);
  const WindowRecord& w = Window(id);
  if (id == 0 || w.list == nullptr || w.rolledUp != 0) {
    platform::SetPointerShape(kArrowShape);
    return;
  }
  std::int32_t shape = ControlShape(id, x, y);
  if ((w.flags & WIN_SIZEABLE) != 0) {
    if (const std::int32_t border = BorderShape(w.rect, x, y); border != 0) shape = border;
  }
  platform::SetPointerShape(shape != 0 ? shape : kArrowShape);
}

}  // namespace gui
