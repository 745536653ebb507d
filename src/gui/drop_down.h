#pragma once

// The drop-down field's behaviour: its choice list opened below it, as wide as the field.

#include "gui/control_walker.h"
#include "gui/window_table.h"

namespace gui {

// Opens the field's choice list below it (after the arrow box's press feedback, when pressed
// there) and keeps a choice.
void OpenDropDown(const ControlView& drop_down, WindowId id);

}  // namespace gui
