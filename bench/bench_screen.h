#pragma once

// The start-up of the benchmarks that paint like the program: a 640x480 headless display at a
// given depth, the toolkit reset with the installer's colours and the system's fonts loaded.

#include <cstdint>
#include <memory>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gui/gui_colours.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"
#include "platform/system_services.h"

namespace bench {

inline constexpr std::int32_t kScreenWidth = 640;
inline constexpr std::int32_t kScreenHeight = 480;

struct Screen {
  explicit Screen(int bits_per_pixel)
      : backend(std::make_unique<platform::headless::HeadlessBackend>(platform::headless::Script{},
                                                                      bits_per_pixel)) {
    platform::UseBackend(backend.get(), backend.get());
    platform::InitSystemServices();
    platform::InitDisplayBridge();
    gfx::InitGraphics();
    gfx::InitDisplay("bench", kScreenWidth, kScreenHeight);
    gfx::AttachSurface();
    gui::InitToolkit();
    gui::Text().face_name = "default";
    gui::LoadFonts();
    input::InitPointer();
    gui::Windows().Desktop = {0, 0, kScreenWidth - 1, kScreenHeight - 1};

    const gfx::Colour grey = gfx::PackColor(191, 191, 191);
    const gfx::Colour ink = gfx::PackColor(0, 0, 63);
    gui::GuiColours& c = gui::Colours();
    c.FaceColour = grey;
    c.WindowColour = grey;
    c.GreyColour = grey;
    c.TextColour = ink;
    c.ButtonTextColour = ink;
    c.SkinKeyColour = gfx::PackColor(0, 255, 0);
    c.DesktopColour = gfx::PackColor(38, 62, 92);
    gfx::ClearSurface(0);
  }
  ~Screen() { platform::UseBackend(nullptr, nullptr); }

  std::unique_ptr<platform::headless::HeadlessBackend> backend;
};

}  // namespace bench
