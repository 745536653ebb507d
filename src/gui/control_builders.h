#pragma once

// The builder's record writers: one call per control, in painting order, between
// BeginControlList and EndControlList. Coordinates are relative to the window's client area
// (negative ones count back from its far edges) and derived coordinates are computed on the raw
// 16-bit values, as the readers see them.
//
// Each answers whether it wrote its records. A call whose records do not fit the list's 16384
// bytes writes nothing at all (a control and its companion record are written together or not
// at all). A text longer than its kind allows is cut to fit, as every Str255 is.

#include <cstdint>
#include <vector>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_list.h"

namespace gui {

// The pointer shape a CursorArea of an entry field names.
inline constexpr std::int32_t kTextEntryPointerShape = 2;

bool AddLabel(std::int16_t x, std::int16_t y, const base::Str255& text, gfx::Colour colour,
              std::uint16_t flags);
bool AddResultButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const base::Str255& caption, std::uint16_t flags);
bool AddButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               const base::Str255& caption, ClickProc click, std::uint16_t flags);
// The variable's type is the one EditField type bit in flags. Unless FLAG_DISABLED is set, a
// CursorArea 2 pixels inside the field follows, naming the text-entry pointer shape.
bool AddEditField(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  void* variable, std::uint16_t flags);
// Width and height come from the ImageBlock (none for a null image).
bool AddImage(std::int16_t x, std::int16_t y, const std::uint8_t* image, gfx::Colour key,
              std::uint16_t flags);
bool AddGroupBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 const base::Str255& caption);
bool AddSeparator(std::int16_t x1, std::int16_t x2, std::int16_t y);
// Its rectangle spans the 14-pixel box and the text, measured now in the current font.
bool AddCheckBox(std::int16_t x, std::int16_t y, std::uint8_t* variable, const base::Str255& text,
                 std::uint16_t flags);
// The view, then its 14-pixel-wide ScrollBar at the right edge running over 0..*scroll_limit.
bool AddTextView(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 const std::uint8_t* text_block, std::int32_t* scroll_offset,
                 std::int32_t* scroll_limit, std::uint16_t flags);
bool AddHint(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             const base::Str255& text);
bool AddCursorArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   const std::int32_t* shape);
bool AddPage(const base::Str255& caption, std::int16_t* page_variable);
bool AddPaintArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  PaintAreaProc paint);

}  // namespace gui
