#pragma once

// The table of the toolkit's windows: every window's rectangle, flags, stacking layer, title,
// callbacks and control list, and the operations on it — hit testing, stacking, placement,
// opening, closing, activating and minimizing. All windows share the one screen and are
// repainted from this table; nothing is saved under a window.

#include <array>
#include <cstdint>
#include <memory>

#include "base/rect.h"
#include "base/str255.h"

namespace gui {

using WindowId = std::uint16_t;  // 1..128; 0 = none
inline constexpr int kMaxWindows = 128;
inline constexpr int kTitleLength = 32;
inline constexpr std::int32_t kRolledUpHeight =
    21;  // a rolled-up window ends this far below its top

using CloseProc = void (*)();
using QuerySizeProc = void (*)(WindowId id, std::int32_t& width, std::int32_t& height);

struct WindowRecord {
  std::uint8_t inUse = 0;
  std::uint8_t minimized = 0;
  std::uint8_t rolledUp = 0;
  base::Rect rect;
  std::int32_t savedHeight = 0;
  std::int16_t minWidth = 0;
  std::int16_t minHeight = 0;
  std::int16_t maxWidth = 0;
  std::int16_t maxHeight = 0;
  std::int32_t flags = 0;
  std::uint8_t layer = 0;
  base::Str255 title;
  std::uint16_t listSize = 0;
  std::unique_ptr<std::uint8_t[]> list;  // the finished control list, owned by the window
  CloseProc onClose = nullptr;
  QuerySizeProc onQuerySize = nullptr;
};

struct WindowTableState {
  std::array<WindowRecord, kMaxWindows + 1> records;  // record 0 is the "none" slot
  base::Rect Desktop;                                 // set by the application
  WindowId ActiveWindow = 0;
  std::int16_t new_window_cursor = 0;
  bool restore_placement = false;  // set by the maximize box for one PlaceWindow
  // Records held by something that is no window (an open pop-up list): taken so that other
  // windows' repaints keep off the screen there, but never painted themselves.
  std::array<bool, kMaxWindows + 1> reserved{};
};

WindowTableState& Windows();
// Whether the record is held rather than being a window.
bool IsReservedRecord(WindowId id);
// Tool windows stay in front of all others and roll up instead of minimizing.
bool IsTool(const WindowRecord& w);
// The record of an id; ids outside 1..128 give the free "none" record.
WindowRecord& Window(WindowId id);
// In use and not minimized.
bool IsVisible(WindowId id);

WindowId NewWindowId();
std::uint8_t TopLayer();
WindowId TopmostWindow();
WindowId WindowAt(std::int32_t x, std::int32_t y);
bool AreaIsFree(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void PlaceWindow(std::int32_t width, std::int32_t height, std::int32_t& x1, std::int32_t& y1,
                 std::int32_t& x2, std::int32_t& y2);
void ClampWindowRect(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);
// Whether `other` is drawn in front of `w`: tool windows in front of every normal window, then
// the higher layer.
bool IsInFront(const WindowRecord& other, const WindowRecord& w);
// The raise rule: the window takes the top layer and the windows at or above its old layer
// move down by one.
void RaiseWindow(WindowId id);

}  // namespace gui
