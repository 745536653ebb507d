/*
 * One shared colour record for the toolkit; InitGuiColours puts every field back to its declared
 * start value.
 */
#include "gui/gui_colours.h"

namespace gui {

namespace {

GuiColours gui_colours;

}  // namespace

GuiColours& Colours() {
  return gui_colours;
}

void InitGuiColours() {
  Colours() = GuiColours{};
}

}  // namespace gui
