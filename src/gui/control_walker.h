#pragma once

// The one walk over a window's control list that painting, dispatch, pointer shapes and hints
// share. It resolves every record's coordinates against a client area each time (a negative
// value counts back from the far edge, so -1 is the last column or row), keeps the page counter
// and the hidden switch, and skips the records of pages that are not shown. Page records are
// always visited, since they draw and take the tabs whether their page is shown or not.
//
//   ControlWalk walk = StartWalk(window, ClientArea(window.rect, window.flags));
//   ControlView control;
//   while (NextControl(walk, control)) { ... }

#include <cstdint>
#include <cstring>

#include "base/str255.h"
#include "gui/control_list.h"
#include "gui/window_table.h"

namespace gui {

// One visited record.
struct ControlView {
  ControlKind kind = ControlKind::EndOfList;
  base::Rect rect;  // resolved, inclusive
  std::uint16_t flags = 0;
  const std::uint8_t* payload = nullptr;  // payload_length bytes
  std::uint8_t payload_length = 0;
  std::int32_t position = 0;  // 1-based among all records, hidden ones and Pages included
  std::int32_t page = 0;      // the page counter: 0 before the first Page record
  bool page_shown = true;     // for a Page record: its page variable names it
};

struct ControlWalk {
  const std::uint8_t* next = nullptr;  // null once the walk has ended
  const std::uint8_t* end = nullptr;   // one past the list block
  base::Rect client;
  std::int32_t position = 0;
  std::int32_t page = 0;
  bool hidden = false;
};

// The area control coordinates refer to: the window's rectangle inside its frame (3 pixels
// left, right and bottom, the 19-pixel title bar at the top), or all of it when frameless.
base::Rect ClientArea(const base::Rect& window, std::int32_t window_flags);
// v >= 0 counts from the near edge, v < 0 back from the far one (-1 = the far edge itself).
inline std::int32_t ResolveCoordinate(std::int16_t v, std::int32_t near_edge,
                                      std::int32_t far_edge) {
  return v >= 0 ? near_edge + v : far_edge + v + 1;
}
base::Rect ResolveRect(const std::uint8_t* record, const base::Rect& client);

// A walk over a list block of `size` bytes; a null list gives an empty walk.
ControlWalk StartWalk(const std::uint8_t* list, std::uint16_t size, const base::Rect& client);
inline ControlWalk StartWalk(const WindowRecord& window, const base::Rect& client) {
  return StartWalk(window.list.get(), window.listSize, client);
}
// Fills `control` with the next record that is shown (or a Page record); false at the end.
bool NextControl(ControlWalk& walk, ControlView& control);

// Payload readers; offsets are those of payload:: in control_list.h.
template <class T>
T* ReadPointer(const ControlView& control, std::int32_t offset) {
  T* pointer = nullptr;
  static_assert(sizeof pointer == kPointerBytes, "pointer fields have the native width");
  std::memcpy(&pointer, control.payload + offset, sizeof pointer);
  return pointer;
}
inline std::int16_t ReadI16(const ControlView& control, std::int32_t offset) {
  std::int16_t value = 0;
  std::memcpy(&value, control.payload + offset, sizeof value);
  return value;
}
inline std::uint32_t ReadU32(const ControlView& control, std::int32_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, control.payload + offset, sizeof value);
  return value;
}
base::Str255 ReadText(const ControlView& control, std::int32_t offset);
// Where the field behind the text at `offset` starts.
inline std::int32_t AfterText(const ControlView& control, std::int32_t offset) {
  return offset + 1 + control.payload[offset];
}

}  // namespace gui
