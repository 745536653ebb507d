#include "gui/gui_colours.h"

namespace gui {

GuiColours& Colours() {
  static GuiColours colours;
  return colours;
}

void InitGuiColours() {
  Colours() = GuiColours{};
}

}  // namespace gui
