/*
 * Small accessors over the shared window table; Window sends any id outside 1..128, 0 included, to
 * record 0, so a lookup never indexes out of the array.
 */
#include "gui/window_table.h"

#include "gui/window_flags.h"

namespace gui {

bool IsReservedRecord(WindowId id) {
  return id >= 1 && id <= kMaxWindows && Windows().reserved[id];
}

bool IsTool(const WindowRecord& w) {
  return (w.flags & WIN_TOOL) != 0;
}

WindowRecord& Window(WindowId id) {
  auto& records = Windows().records;
  return id >= 1 && id <= kMaxWindows ? records[id] : records[0];
}

bool IsVisible(WindowId id) {
  const WindowRecord& w = Window(id);
  return w.inUse != 0 && w.minimized == 0;
}

}  // namespace gui
