#include "gui/toolkit.h"

#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/dispatch.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/popup_list.h"
#include "gui/redraw.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/skin_images.h"
#include "gui/text.h"
#include "gui/text_entry.h"
#include "gui/window_moves.h"
#include "gui/window_table.h"

namespace gui {

void InitToolkit() {
  InitWindowTable();
  InitControlListBuilder();
  InitPainting();
  InitRedraw();
  InitText();
  InitShadeSettings();
  InitShading();
  InitSkinImages();
  InitGuiColours();
  InitGradients();
  InitDispatch();
  InitIdleHook();
  InitWindowMoves();
  InitPopupList();
  InitTextEntry();
}

}  // namespace gui
