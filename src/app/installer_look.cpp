#include "app/installer_look.h"

#include "gfx/display.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/skin_images.h"

namespace app {

// Grey faces and windows, dark blue text, no fill images; stronger shading where the 8-bit
// palette would swallow the fine steps; a flat dark blue active title bar; the six built-in
// pictures.
void UseInstallerLook() {
  gui::GuiColours& c = gui::Colours();
  const gfx::Colour grey = gfx::PackColor(191, 191, 191);
  const gfx::Colour text = gfx::PackColor(0, 0, 63);
  c.GreyColour = c.FaceColour = c.WindowColour = c.PopupColour = grey;
  c.TextColour = c.LabelColourOverride = c.ButtonTextColour = c.PopupTextColour = text;
  c.WindowTile = c.FaceTile = c.DesktopTile = c.PopupTile = nullptr;
  gui::ShadeSettings& s = gui::Shades();
  const bool palette = gfx::Engine().BitsPerPixel == 8;
  s.general_strong = palette ? 80 : 60;
  s.general_medium = palette ? 40 : 30;
  s.general_weak = palette ? 20 : 15;
  c.ToolTitleColour = {0, 0, 96};
  // The active title bar is one flat dark blue; the other ramps keep the toolkit's colours.
  gui::Gradients().ends[gui::kActiveTitleGradient] = {{0, 0, 96}, {0, 0, 96}};
  gui::BuildGradients();
  gui::LoadSkinImages();
}

}  // namespace app
