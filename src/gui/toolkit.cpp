/*
 * Keeps one ToolkitState that every toolkit module reaches through its accessor below, each
 * returning a reference to one of its members. StartToolkit destroys and rebuilds that object in
 * the same storage, so a reference taken before a restart reads the fresh start-up values
 * afterwards.
 */
#include "gui/toolkit.h"

#include <memory>

namespace gui {
namespace {

ToolkitState toolkit;

}  // namespace

void StartToolkit() {
  // Rebuilt in place: the window table alone is too large for a temporary on the stack.
  std::destroy_at(&toolkit);
  // The destroy runs every part's destructor first, so whatever a part holds is released before
  // the new start-up values are built.
  std::construct_at(&toolkit);
}

WindowTableState& Windows() {
  return toolkit.windows;
}
ControlListBuilder& Builder() {
  return toolkit.control_list_builder;
}
PaintingState& Painting() {
  return toolkit.painting;
}
RedrawState& Redraw() {
  return toolkit.redraw;
}
TextState& Text() {
  return toolkit.text;
}
ShadeSettings& Shades() {
  return toolkit.shades;
}
ShadingState& Shading() {
  return toolkit.shading;
}
SkinImagesState& SkinImages() {
  return toolkit.skin_images;
}
GuiColours& Colours() {
  return toolkit.colours;
}
GradientState& Gradients() {
  return toolkit.gradients;
}
DispatchState& Dispatch() {
  return toolkit.dispatch;
}
IdleHookState& IdleHooks() {
  return toolkit.idle_hooks;
}
WindowMovesState& WindowMoves() {
  return toolkit.window_moves;
}
PopupState& Popup() {
  return toolkit.popup;
}
FocusState& Focus() {
  return toolkit.focus;
}
StatusBarState& StatusBar() {
  return toolkit.status_bar;
}

}  // namespace gui
