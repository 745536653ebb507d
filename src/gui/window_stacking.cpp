/*
 * Answers the stacking questions about the shared window table: which window is under a point,
 * which normal window is topmost, which layer is highest, which of two records is drawn in front,
 * and raising a window; it also hands out free ids. Each record holds a small layer number, and
 * tool windows rank ahead of normal ones whatever their layer. Every function scans ids 1..128 in
 * order through Windows() or Window().
 */
#include <cstdio>

#include "gui/window_flags.h"
#include "gui/window_table.h"

namespace gui {
namespace {

// The visible window of the wanted kind under the point on the highest layer; on equal layers
// the lowest id.
WindowId HighestAt(std::int32_t x, std::int32_t y, bool tool) {
  const auto& records = Windows().records;
  WindowId found = 0;
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    const WindowRecord& w = records[id];
    if (!IsVisible(id) || IsTool(w) != tool) continue;
    if (!w.rect.contains(x, y)) continue;
    // A strictly higher layer is needed to replace the match, so on a tie the lower id found first
    // stays.
    if (found == 0 || w.layer > records[found].layer) found = id;
  }
  return found;
}

}  // namespace

WindowId NewWindowId() {
  auto& t = Windows();
  // Ids go round so that a closed window's id is not handed out again at once.
  for (int tries = 0; tries < kMaxWindows; ++tries) {
    // cursor % 128 + 1 stays within 1..128 and wraps, e.g. cursor 128 gives 1, so 128 tries look
    // at each id once.
    t.new_window_cursor = static_cast<std::int16_t>(t.new_window_cursor % kMaxWindows + 1);
    if (t.records[t.new_window_cursor].inUse == 0) return t.new_window_cursor;
  }
  std::fprintf(stderr, "No free window record: all %d are in use.\n", kMaxWindows);
  return 0;
}

std::uint8_t TopLayer() {
  std::uint8_t top = 0;
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    const WindowRecord& w = Window(id);
    // Minimized and tool records count too, so the result is the highest layer of any record in
    // use; 0 when none is.
    if (w.inUse != 0 && w.layer > top) top = w.layer;
  }
  return top;
}

WindowId TopmostWindow() {
  WindowId found = 0;
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    if (!IsVisible(id) || IsTool(Window(id))) continue;
    if (found == 0 || Window(id).layer > Window(found).layer) found = id;
  }
  return found;
}

WindowId WindowAt(std::int32_t x, std::int32_t y) {
  // Tool windows are searched first, so one under the point wins over any normal window whatever
  // the layers.
  const WindowId tool = HighestAt(x, y, true);
  return tool != 0 ? tool : HighestAt(x, y, false);
}

bool IsInFront(const WindowRecord& other, const WindowRecord& w) {
  if (IsTool(w)) return IsTool(other) && other.layer > w.layer;
  return IsTool(other) || other.layer > w.layer;
}

void RaiseWindow(WindowId id) {
  WindowRecord& raised = Window(id);
  // Read before the lowering below. E.g. layers A=1, B=2, C=3, raising A: top is 3, B and C drop
  // to 1 and 2, and A takes 3.
  const std::uint8_t top = TopLayer();
  for (WindowId other = 1; other <= kMaxWindows; ++other) {
    WindowRecord& w = Window(other);
    if (other != id && w.inUse != 0 && w.layer >= raised.layer) --w.layer;
  }
  raised.layer = top;
}

}  // namespace gui
