#pragma once

// Everything the toolkit keeps between calls, in one place: each module's part, with the
// start-up values in its member initialisers. The session starts it anew as a whole.

#include "gui/control_list.h"
#include "gui/dispatch.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/keyboard_focus.h"
#include "gui/painting_state.h"
#include "gui/popup_list.h"
#include "gui/redraw.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/skin_images.h"
#include "gui/status_bar.h"
#include "gui/text.h"
#include "gui/window_moves.h"
#include "gui/window_table.h"

namespace gui {

struct ToolkitState {
  WindowTableState windows;
  ControlListBuilder control_list_builder;
  PaintingState painting;
  RedrawState redraw;
  TextState text;
  ShadeSettings shades;
  ShadingState shading;
  // Before the colours, which point at its pictures: the pointers go first at the end.
  SkinImagesState skin_images;
  GuiColours colours;
  GradientState gradients;
  DispatchState dispatch;
  IdleHookState idle_hooks;
  WindowMovesState window_moves;
  PopupState popup;
  StatusBarState status_bar;
  FocusState focus;
};

// Every part back to its start-up values.
void StartToolkit();

}  // namespace gui
