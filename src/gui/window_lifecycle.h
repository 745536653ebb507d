#pragma once

// Opening, closing, activating and minimizing windows: the table operations that also repaint
// what they change.

#include <cstdint>

#include "base/str255.h"
#include "gui/window_table.h"

namespace gui {

// 0 when every record is in use (reported on standard error; nothing is opened).
WindowId OpenWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    const base::Str255& title, std::uint16_t flags);
void CloseWindow(WindowId& id);
void ActivateWindow(WindowId id);
void MinimizeWindow(WindowId id);

}  // namespace gui
