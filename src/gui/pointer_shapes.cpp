#include "gui/pointer_shapes.h"

#include <optional>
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

using platform::PointerShape;

// Which shape a sizeable window's border gives at the point; none off the border. The zones are
// tested in this order and a later one wins, so the corners take over from the edges.
std::optional<PointerShape> BorderShape(const base::Rect& r, std::int32_t x, std::int32_t y) {
  struct Zone {
    base::Rect first;
    base::Rect second;
    PointerShape shape;
  };
  const Zone zones[] = {
      {{r.x2 - 2, r.y1 + 3, r.x2, r.y2 - 3},
       {r.x1, r.y1 + 3, r.x1 + 3, r.y2 - 3},
       PointerShape::kSizeWE},
      {{r.x1 + 3, r.y2 - 2, r.x2 - 3, r.y2},
       {r.x1 + 3, r.y1, r.x2 - 3, r.y1 + 3},
       PointerShape::kSizeNS},
      {{r.x2 - 2, r.y2 - 2, r.x2, r.y2}, {r.x1, r.y1, r.x1 + 2, r.y1 + 2}, PointerShape::kSizeNWSE},
      {{r.x1, r.y2 - 2, r.x1 + 2, r.y2}, {r.x2 - 2, r.y1, r.x2, r.y1 + 2}, PointerShape::kSizeNESW},
  };
  std::optional<PointerShape> shape;
  for (const Zone& zone : zones) {
    if (zone.first.contains(x, y) || zone.second.contains(x, y)) shape = zone.shape;
  }
  return shape;
}

// The shape number the window's controls give at the point, 0 for none: later records override
// earlier ones.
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
    platform::SetPointerShape(PointerShape::kArrow);
    return;
  }
  // Where no control names a shape the pointer is the arrow; a number that names none leaves the
  // pointer as it is.
  const std::int32_t number = ControlShape(id, x, y);
  std::optional<PointerShape> shape =
      number == 0 ? PointerShape::kArrow : platform::PointerShapeForNumber(number);
  if ((w.flags & WIN_SIZEABLE) != 0) {
    if (const auto border = BorderShape(w.rect, x, y)) shape = border;
  }
  if (shape) platform::SetPointerShape(*shape);
}

}  // namespace gui
