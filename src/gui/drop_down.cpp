/*
 * Opens a drop-down field's choice list below it, stores the picked choice in the field's variable
 * and repaints the window.
 */
#include "gui/drop_down.h"

#include "base/rect.h"
#include "gui/control_list.h"
#include "gui/popup_list.h"
#include "gui/redraw.h"
#include "gui/track_press.h"
#include "input/pointer.h"

namespace gui {

void OpenDropDown(const ControlView& drop_down, WindowId id) {
  const base::Rect& r = drop_down.rect;
  const input::Point at = input::PointerNow();
  const base::Rect arrow = {r.x2 - 15, r.y1 + 2, r.x2 - 2, r.y2 - 2};
  // A press on the arrow box must be released inside it; a press anywhere else on the field opens
  // the list at once.
  if (arrow.contains(at.x, at.y) && !TrackPress(arrow.x1, arrow.y1, arrow.x2, arrow.y2, id)) return;
  const auto* choices = ReadPointer<const std::uint8_t>(drop_down, payload::kDropDownChoices);
  std::int16_t& selected = *ReadPointer<std::int16_t>(drop_down, payload::kDropDownSelected);
  std::int16_t choice = 0;
  // The list is as wide as the field inside its border.
  PopupList(r.x1, r.y2 + 1, choices, choice, static_cast<std::int16_t>(r.x2 - r.x1 - 2));
  // Choice 0 means nothing was picked.
  if (choice == 0) return;
  selected = choice;
  input::ClearButtonState();
  RepaintWindow(id);
}

}  // namespace gui
