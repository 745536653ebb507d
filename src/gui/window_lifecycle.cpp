/*
 * Opens, closes, activates and minimizes windows in the window table, keeping their layers a
 * gapless stack. Opening puts the window one layer above the rest, and closing lowers every layer
 * above it and hands the focus to the topmost window. Activating raises and repaints, while
 * minimizing minimizes an ordinary window but rolls a tool window up or down.
 */
#include "gui/window_lifecycle.h"

#include <utility>

#include "gfx/display.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"

namespace gui {
namespace {

constexpr std::int16_t kStartMinSize = 100;
constexpr std::int32_t kTitleStripBottom = 19;  // the title bar's last row below the window's top

void PresentTitleStrip(const WindowRecord& w) {
  gfx::PresentRect(w.rect.x1, w.rect.y1, w.rect.x2, w.rect.y1 + kTitleStripBottom);
}

}  // namespace

WindowId OpenWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    const base::Str255& title, std::uint16_t flags) {
  const WindowId id = NewWindowId();
  if (id == 0) return 0;
  auto& t = Windows();
  WindowRecord& w = Window(id);
  // One above the current top layer, so the new window opens in front.
  const std::uint8_t layer = TopLayer() + 1;
  // onQuerySize is left as it is: whoever gives the window a maximize box sets it.
  const QuerySizeProc on_query_size = w.onQuerySize;
  // Clears every other field, so nothing of a window that used this slot before survives.
  w = WindowRecord{};
  w.inUse = 1;
  w.rect = {x1, y1, x2, y2};
  w.minWidth = kStartMinSize;
  w.minHeight = kStartMinSize;
  w.maxWidth = static_cast<std::int16_t>(t.Desktop.width());
  w.maxHeight = static_cast<std::int16_t>(t.Desktop.height());
  w.title = title.view().substr(0, kTitleLength);
  w.flags = flags;
  w.layer = layer;
  w.onQuerySize = on_query_size;
  // Tool windows never take ActiveWindow; opening one keeps the focus where it is.
  if (IsTool(w)) return id;

  // The window that loses the focus shows it at once; the new window is painted by its opener
  // once its controls are built.
  const WindowId previous = std::exchange(t.ActiveWindow, id);
  if (previous != 0) {
    RepaintWindow(previous, Presenting::kHold);
    // Only the title strip, y1 to y1 + 19, is shown at once.
    PresentTitleStrip(Window(previous));
  }
  return id;
}

void CloseWindow(WindowId& id) {
  if (id == 0) return;
  auto& t = Windows();
  WindowRecord& closed = Window(id);
  closed.list.reset();
  closed.listSize = 0;
  closed.inUse = 0;
  for (WindowId other = 1; other <= kMaxWindows; ++other) {
    WindowRecord& w = Window(other);
    // With layers 1 to 4 and layer 2 closed, 3 and 4 become 2 and 3.
    if (w.inUse != 0 && w.layer > closed.layer) --w.layer;
  }
  closed.layer = 0;
  // This is 0 when no window is left.
  t.ActiveWindow = TopmostWindow();
  RedrawRegion(closed.rect.x1, closed.rect.y1, closed.rect.x2, closed.rect.y2);
  RepaintWindow(t.ActiveWindow);
  // The caller's handle is zeroed, so closing it again returns at once.
  id = 0;
}

void ActivateWindow(WindowId id) {
  auto& t = Windows();
  // A modal active window keeps the focus until it closes.
  if (IsTool(Window(id)) || (Window(t.ActiveWindow).flags & WIN_MODAL) != 0) return;
  const WindowId previous = std::exchange(t.ActiveWindow, id);
  RaiseWindow(id);
  if (previous != 0) RepaintWindow(previous, Presenting::kHold);
  RepaintWindow(id, Presenting::kHold);
  // Both repaints were held; the window losing focus shows only its title strip, the new one its
  // whole rectangle.
  if (previous != 0) PresentTitleStrip(Window(previous));
  const WindowRecord& w = Window(id);
  gfx::PresentRect(w.rect.x1, w.rect.y1, w.rect.x2, w.rect.y2);
}

void MinimizeWindow(WindowId id) {
  auto& t = Windows();
  WindowRecord& w = Window(id);
  // This stays the old bottom on roll-up, so the strip the window no longer covers is repainted.
  std::int32_t redraw_bottom = w.rect.y2;
  if (!IsTool(w)) {
    w.minimized = 1;
  } else if (w.rolledUp != 0) {
    w.rolledUp = 0;
    w.rect.y2 = w.rect.y1 + w.savedHeight;
    ClampWindowRect(w.rect.x1, w.rect.y1, w.rect.x2, w.rect.y2);
    redraw_bottom = w.rect.y2;
  } else {
    w.rolledUp = 1;
    w.savedHeight = w.rect.y2 - w.rect.y1;
    w.rect.y2 = w.rect.y1 + kRolledUpHeight;
  }
  // Cleared first, so this window's flags no longer decide whether the topmost window may take the
  // focus.
  t.ActiveWindow = 0;
  if (const WindowId top = TopmostWindow(); top != 0) ActivateWindow(top);
  RedrawRegion(w.rect.x1, w.rect.y1, w.rect.x2, redraw_bottom);
}

}  // namespace gui
