#include "gui/text_entry.h"

#include <algorithm>

#include "gui/control_list.h"
#include "gui/dispatch.h"

namespace gui {

void EditLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t, base::Str255&, gfx::Colour,
              gfx::Colour) {
  Dispatch().FocusRequest = 0;
}

void EditInteger(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int32_t&, gfx::Colour,
                 gfx::Colour) {
  Dispatch().FocusRequest = 0;
}

void EditReal(std::int16_t, std::int16_t, std::int16_t, std::int16_t, double&, gfx::Colour,
              gfx::Colour) {
  Dispatch().FocusRequest = 0;
}

void EditFieldVariable(const ControlView& field) {
  const base::Rect& r = field.rect;
  const auto x1 = static_cast<std::int16_t>(r.x1 + 5);
  const auto x2 = static_cast<std::int16_t>(r.x2 - 5);
  const auto y1 = static_cast<std::int16_t>(r.y1 + 2);
  const auto y2 = static_cast<std::int16_t>(r.y2 - 2);
  constexpr gfx::Colour kInk = 0;
  const gfx::Colour paper = gfx::Engine().MaxColor;
  // A field normally has one type bit; each bit that is set runs its editor on the variable.
  if (field.flags & kEditText) {
    auto* text = ReadPointer<base::Str255>(field, payload::kFieldVariable);
    base::Str255 working = *text;
    EditLine(x1, x2, y1, y2, working, kInk, paper);
    *text = working;
  }
  if (field.flags & kEditByte) {
    auto* byte = ReadPointer<std::uint8_t>(field, payload::kFieldVariable);
    std::int32_t value = *byte;
    EditInteger(x1, x2, y1, y2, value, kInk, paper);
    *byte = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  }
  if (field.flags & kEditInt16) {
    auto* word = ReadPointer<std::int16_t>(field, payload::kFieldVariable);
    std::int32_t value = *word;
    EditInteger(x1, x2, y1, y2, value, kInk, paper);
    *word = static_cast<std::int16_t>(value);  // the low 16 bits
  }
  if (field.flags & kEditInt32) {
    EditInteger(x1, x2, y1, y2, *ReadPointer<std::int32_t>(field, payload::kFieldVariable), kInk,
                paper);
  }
  if (field.flags & kEditReal1) {
    EditReal(x1, x2, y1, y2, *ReadPointer<double>(field, payload::kFieldVariable), kInk, paper);
  }
}

}  // namespace gui
