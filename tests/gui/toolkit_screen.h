#pragma once

// A 640x480 headless display at a chosen depth, fonts loaded from the given backend, and the
// toolkit's look set up as the installer sets it.

#include <cstdint>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "gui/window_table.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"
#include "platform/system_services.h"

namespace gui::test {

// The look the installer gives the toolkit: grey faces and windows, dark blue text, a flat dark
// blue active title bar, and the whole screen as the Desktop.
struct InstallerLook {
  gfx::Colour grey = 0;
  gfx::Colour text = 0;
};

inline InstallerLook UseInstallerLook() {
  Gradients().ends[kActiveTitleGradient] = {{0, 0, 96}, {0, 0, 96}};
  BuildGradients();
  Windows().Desktop = {0, 0, gfx::Engine().MaxX, gfx::Engine().MaxY};
  GuiColours& c = Colours();
  InstallerLook look{gfx::PackColor(191, 191, 191), gfx::PackColor(0, 0, 63)};
  c.GreyColour = c.FaceColour = c.WindowColour = look.grey;
  c.TextColour = c.LabelColourOverride = c.ButtonTextColour = look.text;
  c.ToolTitleColour = {0, 0, 96};
  return look;
}

class ToolkitScreen {
 public:
  explicit ToolkitScreen(platform::headless::HeadlessBackend& backend) {
    platform::UseBackend(&backend, &backend);
    platform::InitSystemServices();
    platform::InitDisplayBridge();
    gfx::InitGraphics();
    gfx::InitDisplay("toolkit", 640, 480);
    gfx::AttachSurface();
    InitToolkit();
    Text().face_name = "default";
    LoadFonts();
    const InstallerLook look = UseInstallerLook();
    grey = look.grey;
    text = look.text;
  }
  ~ToolkitScreen() { platform::UseBackend(nullptr, nullptr); }
  ToolkitScreen(const ToolkitScreen&) = delete;
  ToolkitScreen& operator=(const ToolkitScreen&) = delete;

  gfx::Colour grey = 0;
  gfx::Colour text = 0;
};

}  // namespace gui::test
