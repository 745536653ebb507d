#include "gui/window_table.h"

#include "gui/window_flags.h"

namespace gui {

namespace {

WindowTableState window_table_state;

}  // namespace

WindowTableState& Windows() {
  return window_table_state;
}

void InitWindowTable() {
  auto& t = Windows();
  for (auto& record : t.records) record = WindowRecord{};
  t.Desktop = base::Rect{};
  t.ActiveWindow = 0;
  t.new_window_cursor = 0;
  t.restore_placement = false;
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
