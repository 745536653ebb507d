#include "gui/window_table.h"

namespace gui {

WindowTableState& Windows() {
  static WindowTableState state;
  return state;
}

void InitWindowTable() { Windows() = WindowTableState{}; }

}  // namespace gui
